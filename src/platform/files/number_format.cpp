/*
 * Writes numbers and moments as a spreadsheet's format code would show them. Both ways cut the
 * code into sections, turn one section into pieces and fill the pieces: formattedNumber() through
 * piecesOf() and shown(), formattedMoment() through momentPieces() and its own loop. A code with
 * something that cannot be shown gives nothing, not a wrong text. Numbers are handled as strings
 * of 15 decimal digits, so rounding follows the digits a user sees and not the binary value. The
 * built-in formats are codes looked up by id, to be passed to these two functions.
 */
#include "platform/files/number_format.h"

#include <QHash>
#include <QList>

#include <cmath>

namespace files {
namespace {

// The 15 significant digits that a spreadsheet keeps of a number, and the power of ten of the first.
struct Significant {
    // Fifteen digits without the point; the first is 0 only for the number zero.
    QString digits;
    // 1234.5 has the digits 123450000000000 and the exponent 3.
    int exponent = 0;

    // The magnitude must not be negative: a minus sign would shift the places that the digits are
    // taken from.
    explicit Significant(double magnitude)
    {
        const QString text = QString::number(magnitude, 'e', 14);
        digits = text.left(1) + text.mid(2, 14);
        exponent = text.mid(text.indexOf('e') + 1).toInt();
        if (magnitude == 0)
            exponent = 0;
    }
};

// A number written out with a given count of whole digits, rounded to `places` decimals, halves away
// from zero. A whole part of zero is empty.
struct Digits {
    QString whole;
    QString fraction;
};

// wholeCount says how many of the digits stand before the point and may be negative. 0.05 has the
// exponent -2 and so a count of -1, which puts one zero in front of its digits in the fraction.
Digits rounded(const Significant &number, int wholeCount, int places)
{
    QString whole, fraction;
    if (wholeCount <= 0) {
        fraction = QString(-wholeCount, '0') + number.digits;
    } else if (wholeCount >= number.digits.size()) {
        // Beyond the 15 digits that are kept, zeros fill the whole part.
        whole = number.digits + QString(wholeCount - number.digits.size(), '0');
    } else {
        whole = number.digits.left(wholeCount);
        fraction = number.digits.mid(wholeCount);
    }
    // The first digit dropped decides alone. Since the digits are decimal, 1.005 becomes 1.01 at
    // two places, although the double lies slightly below 1.005.
    const bool roundsUp = fraction.size() > places && fraction[places] >= '5';
    fraction = fraction.left(places).leftJustified(places, '0');
    if (roundsUp) {
        // The carry runs through whole part and fraction as one string. 9.99 at one place is 99,
        // turns into 00, gets a 1 in front and is split again into 10 and 0. For 0.6 at no places
        // the string is empty, and the 1 is all of it.
        QString all = whole + fraction;
        qsizetype at = all.size() - 1;
        for (; at >= 0 && all[at] == '9'; --at)
            all[at] = '0';
        if (at < 0)
            all.prepend('1');
        else
            all[at] = QChar(all[at].unicode() + 1);
        whole = all.left(all.size() - places);
        fraction = all.right(places);
    }
    // Whether a zero shows before the point is left to the placeholders.
    while (!whole.isEmpty() && whole.front() == '0')
        whole.remove(0, 1);
    return {whole, fraction};
}

// A piece of a section of a format.
struct Piece {
    enum class Kind { Text, Digit, Point, Thousands, Percent, Exponent, General } kind = Kind::Text;
    QString text; // of a text; of a digit its placeholder 0, # or ?; of an exponent "E+" or "e-"
};
using Kind = Piece::Kind;

bool isColour(QStringView name)
{
    // Numbered colours such as Color12 count as well. Colours are recognised only so that they can
    // be passed over.
    static const QStringList colours = {"black",   "blue", "cyan",  "green",
                                        "magenta", "red",  "white", "yellow"};
    const QString lower = name.toString().toLower();
    return colours.contains(lower) || (lower.startsWith("color") && lower.size() > 5);
}

// Nothing where the section holds what we cannot show.
std::optional<QList<Piece>> piecesOf(QStringView code)
{
    // Whatever takes several characters moves the position to its last one, and the step of the
    // loop goes on from there.
    QList<Piece> pieces;
    const auto text = [&](const QString &shown) { pieces.append({Kind::Text, shown}); };
    bool inFraction = false;
    for (qsizetype at = 0; at < code.size(); ++at) {
        const QChar c = code[at];
        const QChar next = at + 1 < code.size() ? code[at + 1] : QChar();
        if (c == '"') {
            const qsizetype end = code.indexOf('"', at + 1);
            // A quote that is never closed runs to the end of the section.
            text(code.mid(at + 1, end < 0 ? -1 : end - at - 1).toString());
            at = end < 0 ? code.size() : end;
        } else if (c == '\\' || c == '_' || c == '*') {
            // A backslash shows the next character as it is. An underscore stands for a gap as
            // wide as the next character, for which one blank has to do. A star would fill the
            // cell with the next character and shows nothing here. In each case that character is
            // used up.
            if (c == '\\')
                text(QString(next));
            else if (c == '_')
                text(" ");
            ++at;
        } else if (c == '[') {
            const qsizetype end = code.indexOf(']', at);
            if (end < 0)
                return std::nullopt;
            const QStringView inner = code.mid(at + 1, end - at - 1);
            // [$¥-804] shows ¥, [$€] shows € and [$-804] shows nothing.
            if (inner.startsWith('$'))
                text(inner.mid(1, inner.indexOf('-') < 0 ? -1 : inner.indexOf('-') - 1).toString());
            else if (!isColour(inner))
                return std::nullopt; // a condition, or numerals of another script
            at = end;
        } else if (c == '0' || c == '#' || c == '?') {
            pieces.append({Kind::Digit, QString(c)});
        } else if (c == '.' && !inFraction) {
            // A second point falls through to plain text. After an exponent a point is a piece
            // again, which shown() writes without starting decimals.
            inFraction = true;
            pieces.append({Kind::Point, {}});
        } else if (c == ',') {
            pieces.append({Kind::Thousands, {}});
        } else if (c == '%') {
            pieces.append({Kind::Percent, {}});
        } else if ((c == 'E' || c == 'e') && (next == '+' || next == '-')) {
            // This has to come before the test for letters, which would refuse the E. The sign is
            // kept in the piece and skipped.
            pieces.append({Kind::Exponent, QString(c) + next});
            inFraction = false;
            ++at;
        } else if (code.mid(at, 7).compare(u"general", Qt::CaseInsensitive) == 0) {
            pieces.append({Kind::General, {}});
            at += 6;
        } else if (c == '@') {
            // The placeholder for texts shows a number as the general format does.
            pieces.append({Kind::General, {}});
        } else if ((c.isLetter() && c.unicode() < 0x80) || c == '/') {
            return std::nullopt; // a fraction, or a letter that means something to a spreadsheet
        } else {
            text(QString(c));
        }
    }
    return pieces;
}

// The sections of a format, split at the semicolons that stand outside quotes and brackets.
QList<QStringView> sectionsOf(QStringView code)
{
    // Quotes, brackets and skipped characters follow the same rules as in piecesOf() and
    // momentPieces(), or a semicolon within a text would split it. The views point into the
    // caller's code, which has to outlive them. Even an empty code gives one section, on which
    // callers that take the first rely.
    QList<QStringView> sections;
    qsizetype start = 0;
    for (qsizetype at = 0; at < code.size(); ++at) {
        const QChar c = code[at];
        if (c == '"') {
            const qsizetype end = code.indexOf('"', at + 1);
            at = end < 0 ? code.size() : end;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++at;
        } else if (c == '[') {
            const qsizetype end = code.indexOf(']', at);
            at = end < 0 ? code.size() : end;
        } else if (c == ';') {
            sections << code.mid(start, at - start);
            start = at + 1;
        }
    }
    return sections << code.mid(start);
}

// How spreadsheets write a number in their general format: whole digits, or beyond 15 of them, which is
// more than the number holds, a power of ten.
QString generalText(double magnitude)
{
    constexpr double fifteenDigits = 1e15;
    if (magnitude < fifteenDigits) {
        // Whole digits and decimals are 15 together: 1234.5 has the exponent 3, hence 4 and 11.
        // 999999999999999.9 is below the limit but rounds to the exponent 15, where max() keeps
        // the places from becoming -1.
        const Digits digits = rounded(Significant(magnitude), Significant(magnitude).exponent + 1,
                                      std::max(0, 14 - Significant(magnitude).exponent));
        QString fraction = digits.fraction;
        while (fraction.endsWith('0'))
            fraction.chop(1);
        const QString whole = digits.whole.isEmpty() ? "0" : digits.whole;
        return fraction.isEmpty() ? whole : whole + '.' + fraction;
    }
    const Significant number(magnitude);
    constexpr int mantissaPlaces = 5;
    Digits mantissa = rounded(number, 1, mantissaPlaces);
    int exponent = number.exponent;
    // Rounding can turn the mantissa into 10: 9.999996E+20 gives 10.00000 and is written as 1E+21.
    if (mantissa.whole.size() > 1) {
        mantissa = {"1", QString(mantissaPlaces, '0')};
        ++exponent;
    }
    while (mantissa.fraction.endsWith('0'))
        mantissa.fraction.chop(1);
    return mantissa.whole + (mantissa.fraction.isEmpty() ? "" : "." + mantissa.fraction) + "E+" +
           QString::number(exponent).rightJustified(2, '0');
}

// Fills the placeholders of whole digits from the right; digits beyond them go in front of the first.
QStringList filledFromRight(const QString &digits, const QStringList &placeholders)
{
    // The digits 1234 in the placeholders # and 0 become 123 and 4. The digit 7 in 000 becomes 0,
    // 0 and 7. A ? without a digit holds its place with a blank.
    QStringList filled(placeholders.size());
    qsizetype left = digits.size();
    for (qsizetype at = placeholders.size() - 1; at >= 0; --at) {
        if (left > 0)
            filled[at] = digits[--left];
        else
            filled[at] = placeholders[at] == "0" ? "0" : placeholders[at] == "?" ? " " : "";
    }
    if (!filled.isEmpty())
        filled[0].prepend(digits.left(left));
    return filled;
}

// Fills the placeholders of decimals from the left; zeros at the end go where their placeholder is "#".
QStringList filledFromLeft(const QString &digits, const QStringList &placeholders)
{
    // The digits have to be as many as the placeholders, which holds because rounded() is given
    // their count as its places. In 0.0# the fraction 50 becomes 5 and nothing, while 00 keeps its
    // first zero, as the placeholder there is 0.
    QStringList filled;
    for (qsizetype at = 0; at < placeholders.size(); ++at)
        filled << QString(digits[at]);
    for (qsizetype at = placeholders.size() - 1; at >= 0 && filled[at] == "0" && placeholders[at] != "0";
         --at)
        filled[at] = placeholders[at] == "?" ? " " : "";
    return filled;
}

// Goes over the pieces twice. The first pass sorts the placeholders into whole digits, decimals
// and exponent and counts what scales the number. Then the digits are shared out, one string for
// each placeholder, and the second pass puts these strings among the texts. The sign is left to
// formattedNumber().
QString shown(double magnitude, const QList<Piece> &pieces)
{
    // The parts of the number that the placeholders stand for: whole digits, decimals, exponent.
    QStringList whole, decimals, exponentDigits;
    bool thousands = false, afterPoint = false, afterExponent = false;
    int percents = 0, scaling = 0;
    QString exponentSign;
    for (qsizetype at = 0; at < pieces.size(); ++at) {
        const Piece &piece = pieces[at];
        if (piece.kind == Kind::General)
            return generalText(magnitude);
        if (piece.kind == Kind::Percent)
            ++percents;
        if (piece.kind == Kind::Point && !afterExponent)
            afterPoint = true;
        if (piece.kind == Kind::Exponent) {
            afterExponent = true;
            exponentSign = piece.text.mid(1);
        }
        if (piece.kind == Kind::Thousands && !afterExponent) {
            // Between whole placeholders it groups the digits; after the last whole one or after the
            // decimals it divides by a thousand. Among the decimals it does nothing.
            const auto later = std::find_if(pieces.begin() + at + 1, pieces.end(), [](const Piece &p) {
                return p.kind == Kind::Digit || p.kind == Kind::Point || p.kind == Kind::Exponent;
            });
            // In #,##0 a digit follows the comma, so it groups. In 0.0,, none follows, so both
            // commas divide, and 1234567 shows as 1.2.
            const bool beforeDigit = later != pieces.end() && later->kind == Kind::Digit;
            if (beforeDigit && !afterPoint)
                thousands = thousands || !whole.isEmpty();
            else if (!beforeDigit && (!whole.isEmpty() || !decimals.isEmpty()))
                ++scaling;
        }
        if (piece.kind == Kind::Digit)
            (afterExponent ? exponentDigits : afterPoint ? decimals : whole) << piece.text;
    }

    // Scaled before it is rounded, so that the decimals are those of the value shown: 0.125 in
    // 0.0% is 12.5%.
    double value = magnitude * std::pow(100.0, percents) / std::pow(1000.0, scaling);
    QStringList wholeShown, decimalsShown, exponentShown;
    if (!afterExponent) {
        const Significant number(value);
        // The exponent plus 1 is the count of whole digits: 4 for 1234.5 and 0 for 0.5.
        const Digits digits = rounded(number, number.exponent + 1, int(decimals.size()));
        QString wholeDigits = digits.whole;
        if (thousands) {
            // Each placeholder from the first 0 on demands a digit: one in #,##0 and four in
            // 0,000, where 7 becomes 0007 and then 0,007. Padding comes before the commas, so that
            // these zeros are grouped too.
            const qsizetype zeros = whole.size() - whole.indexOf("0");
            wholeDigits = wholeDigits.rightJustified(whole.contains("0") ? zeros : 0, '0');
            for (qsizetype at = wholeDigits.size() - 3; at > 0; at -= 3)
                wholeDigits.insert(at, ',');
            wholeShown = QStringList(whole.size());
            // The grouped number stands whole in the first placeholder and the others stay empty,
            // so the second pass has no commas to place.
            if (!whole.isEmpty())
                wholeShown[0] = wholeDigits;
        } else {
            wholeShown = filledFromRight(wholeDigits, whole);
        }
        decimalsShown = filledFromLeft(digits.fraction, decimals);
    } else {
        const Significant number(value);
        const int wholeCount = std::max<int>(1, int(whole.size()));
        // With "#" among the whole digits the power is a multiple of their count, as in "##0.0E+0".
        const bool engineering = whole.contains("#") && whole.size() > 1;
        // floor() and not a whole division, for the sake of negative exponents: in ##0.0E+0 the
        // number 0.012 has the exponent -2, which gives the power -3 and 12.0E-3. 12345 has the
        // exponent 4 and the power 3 and shows as 12.3E+3. Without "#" the mantissa fills all its
        // whole placeholders, so 0.00E+00 takes the exponent as it is.
        int power = engineering ? int(std::floor(double(number.exponent) / wholeCount)) * wholeCount
                                : number.exponent - (wholeCount - 1);
        // With two whole placeholders zero would otherwise get the power -1.
        if (value == 0)
            power = 0;
        Digits mantissa = rounded(number, number.exponent - power + 1, int(decimals.size()));
        // Rounding may add a digit: 9.996 in 0.00E+00 becomes 10.00. The power goes up by one and
        // the original digits are rounded again, which gives 1.00E+01.
        if (!engineering && value != 0 && mantissa.whole.size() > wholeCount) {
            ++power;
            mantissa = rounded(number, number.exponent - power + 1, int(decimals.size()));
        }
        wholeShown = filledFromRight(mantissa.whole, whole);
        decimalsShown = filledFromLeft(mantissa.fraction, decimals);
        // A minus shows with E+ and E- alike, a plus only with E+.
        const QString sign = power < 0 ? "-" : exponentSign == "+" ? "+" : "";
        exponentShown = filledFromRight(QString::number(std::abs(power)), exponentDigits);
        if (!exponentShown.isEmpty())
            exponentShown[0].prepend(sign);
    }

    QString text;
    // The second pass has to change from whole digits to decimals and exponent at the same pieces
    // as the first, or an index would run past its list.
    afterPoint = afterExponent = false;
    qsizetype wholeAt = 0, decimalAt = 0, exponentAt = 0;
    for (const Piece &piece : pieces) {
        switch (piece.kind) {
        case Kind::Text:
            text += piece.text;
            break;
        case Kind::Digit:
            text += afterExponent ? exponentShown[exponentAt++]
                    : afterPoint  ? decimalsShown[decimalAt++]
                                  : wholeShown[wholeAt++];
            break;
        case Kind::Point:
            if (!afterExponent)
                afterPoint = true;
            text += '.';
            break;
        case Kind::Percent:
            text += '%';
            break;
        case Kind::Exponent:
            afterExponent = true;
            // Only the letter, since the sign already stands before the first digit of the
            // exponent.
            text += piece.text.left(1);
            break;
        // The comma has had its effect on the digits, and a general piece has returned in the
        // first pass.
        case Kind::Thousands:
        case Kind::General:
            break;
        }
    }
    return text;
}

// A piece of a date or time format.
struct MomentPiece {
    enum class Kind { Text, Year, Month, Day, Weekday, ChineseWeekday, Hour, Minute, Second, Decimals, Half };
    Kind kind = Kind::Text;
    // How many letters the unit has, which chooses its form: m, mm or mmm. Of decimals it is the
    // count of zeros.
    int width = 0;
    QString text; // of a text; of a half, how it writes the morning and the afternoon: "AM/PM"
    // Set for each run of m, which starts as a month until momentPieces() has looked at its
    // neighbours.
    bool monthOrMinute = false;
};

// The names of a locale tag such as [$-804] or [$-zh-CN]: English, Chinese, or none that we know.
enum class Names { English, Chinese, Unknown };

Names namesOf(QStringView tag)
{
    const QString locale = tag.toString().toLower();
    if (locale.startsWith(u"en"))
        return Names::English;
    if (locale.startsWith(u"zh"))
        return Names::Chinese;
    bool isNumber = false;
    const uint lcid = locale.toUInt(&isNumber, 16);
    if (!isNumber || lcid > 0xFFFF)
        return Names::Unknown; // another calendar or numerals, or the system's own date
    // The lower ten bits of a Windows locale number are the language without its country:
    // hexadecimal 804 leaves 4, and 409 leaves 9.
    const uint language = lcid & 0x3FF;
    return language == 0x09 ? Names::English : language == 0x04 ? Names::Chinese : Names::Unknown;
}

// names keeps what the caller set unless a locale tag changes it, and of several tags the last one
// counts. Nothing comes back for a code that a date cannot follow.
std::optional<QList<MomentPiece>> momentPieces(QStringView code, Names &names)
{
    using Kind = MomentPiece::Kind;
    QList<MomentPiece> pieces;
    const auto text = [&](const QString &shown) { pieces.append({Kind::Text, 0, shown}); };
    for (qsizetype at = 0; at < code.size(); ++at) {
        const QChar c = code[at];
        const QChar lower = c.toLower();
        // Counts how often the letter stands here in a row, in either case.
        qsizetype run = 1;
        while (at + run < code.size() && code[at + run].toLower() == lower)
            ++run;
        if (c == '"') {
            const qsizetype end = code.indexOf('"', at + 1);
            text(code.mid(at + 1, end < 0 ? -1 : end - at - 1).toString());
            at = end < 0 ? code.size() : end;
            continue;
        }
        if (c == '\\' || c == '_' || c == '*') {
            if (c == '\\' && at + 1 < code.size())
                text(QString(code[at + 1]));
            else if (c == '_')
                text(" ");
            ++at;
            continue;
        }
        if (c == '[') {
            const qsizetype end = code.indexOf(']', at);
            if (end < 0)
                return std::nullopt;
            const QStringView inner = code.mid(at + 1, end - at - 1);
            if (inner.startsWith('$')) {
                const qsizetype dash = inner.indexOf('-');
                text(inner.mid(1, dash < 0 ? -1 : dash - 1).toString());
                if (dash >= 0 && (names = namesOf(inner.mid(dash + 1))) == Names::Unknown)
                    return std::nullopt;
            } else if (!isColour(inner)) {
                return std::nullopt; // elapsed time beside a date, a condition, numerals of another script
            }
            at = end;
            continue;
        }
        // Asked before the units, since a lone A is refused below. The piece keeps the spelling of
        // the code, so am/pm shows in small letters.
        for (const QString half : {"AM/PM", "A/P", "上午/下午"}) {
            if (code.mid(at, half.size()).compare(half, Qt::CaseInsensitive) == 0) {
                pieces.append({Kind::Half, 0, code.mid(at, half.size()).toString()});
                at += half.size() - 1;
                // Zero says that the characters are used up; a run is otherwise at least 1.
                run = 0;
                break;
            }
        }
        if (run == 0)
            continue;
        // Takes the whole run as one piece and stops at its last letter, as the step of the loop
        // follows.
        const auto unit = [&](Kind kind) {
            pieces.append({kind, int(run), {}, lower == 'm'});
            at += run - 1;
        };
        if (lower == 'y')
            unit(Kind::Year);
        else if (lower == 'm')
            unit(Kind::Month);
        else if (lower == 'd')
            unit(run >= 3 ? Kind::Weekday : Kind::Day);
        else if (lower == 'a' && run >= 3)
            unit(Kind::ChineseWeekday);
        else if (lower == 'h')
            unit(Kind::Hour);
        else if (lower == 's')
            unit(Kind::Second);
        else if (c == '.' && at + 1 < code.size() && code[at + 1] == '0' && !pieces.isEmpty() &&
                 pieces.last().kind == Kind::Second) {
            // Zeros count as a fraction only after a point that directly follows the seconds.
            qsizetype end = at + 1;
            while (end < code.size() && code[end] == '0')
                ++end;
            // formattedMoment() works in milliseconds and has no digits beyond the third.
            if (end - at - 1 > 3)
                return std::nullopt;
            pieces.append({Kind::Decimals, int(end - at - 1), {}});
            at = end - 1;
        } else if ((c.unicode() < 0x80 &&
                    (c.isLetterOrNumber() || c == '@' || c == '#' || c == '?' || c == '%' || c == ';')))
            return std::nullopt; // an era, another calendar, a digit or a text that a date has not
        else
            text(QString(c));
    }
    // An m just after the hours or just before the seconds counts minutes.
    for (qsizetype at = 0; at < pieces.size(); ++at) {
        if (!pieces[at].monthOrMinute)
            continue;
        // Looks past the separators, which are texts. In h:mm the hour comes before the m, in
        // mm:ss the seconds come after it, and in yyyy-mm-dd neither does, so there it stays a
        // month.
        const auto unitAt = [&](qsizetype from, int step) {
            for (qsizetype i = from; i >= 0 && i < pieces.size(); i += step) {
                if (pieces[i].kind != Kind::Text)
                    return pieces[i].kind;
            }
            return Kind::Text;
        };
        if (unitAt(at - 1, -1) == Kind::Hour || unitAt(at + 1, 1) == Kind::Second)
            pieces[at].kind = Kind::Minute;
    }
    return pieces;
}

QString twoDigits(qint64 number)
{
    return QString::number(number).rightJustified(2, '0');
}

} // namespace

std::optional<QString> formattedMoment(double days, const QString &formatCode)
{
    using Kind = MomentPiece::Kind;
    constexpr int year10000 = 2958466, falseLeapDay = 60;
    constexpr qint64 msPerDay = 86'400'000;
    // Day 2958465 is 31 December 9999, the last with a year of four digits.
    if (!std::isfinite(days) || days < 0 || days >= year10000 || formatCode.isEmpty())
        return std::nullopt;
    Names names = Names::English;
    // No negative number gets this far, so the first section is the one that applies.
    const auto pieces = momentPieces(sectionsOf(formatCode).first(), names);
    if (!pieces || std::ranges::none_of(*pieces, [](const MomentPiece &p) { return p.kind != Kind::Text; }))
        return std::nullopt;

    // Both are gathered ahead, because in h:mm AM/PM the hour is written before the piece that
    // changes it.
    int decimals = 0;
    bool twelveHours = false;
    for (const MomentPiece &piece : *pieces) {
        decimals = piece.kind == Kind::Decimals ? std::max(decimals, piece.width) : decimals;
        twelveHours = twelveHours || piece.kind == Kind::Half;
    }
    // Rounded to what the format shows of a second, which can make it the next day.
    const qint64 unit = decimals == 0 ? 1000 : decimals == 1 ? 100 : decimals == 2 ? 10 : 1;
    // In whole seconds, 1.999999 days are 172799.9136 seconds and round to 172800, which is day 2
    // at 0:00:00. Rounding after the split into day and time would lose that carry.
    const qint64 ms = std::llround(days * double(msPerDay) / double(unit)) * unit;
    const qint64 day = ms / msPerDay, inDay = ms % msPerDay;
    // Day 0, which a time without a date has, shows as 0 January 1900.
    int year = 1900, month = 1, dayOfMonth = 0;
    // Spreadsheets count a 29 February 1900, which QDate does not have.
    if (day == falseLeapDay) {
        month = 2;
        dayOfMonth = 29;
    } else if (day > 0) {
        // From day 61 on, 1 March 1900, the days count from 30 December 1899. Before the false
        // leap day they are one short, so day 1 adds 2 and gives 1 January 1900.
        const QDate date = QDate(1899, 12, 30).addDays(day < falseLeapDay ? day + 1 : day);
        year = date.year();
        month = date.month();
        dayOfMonth = date.day();
    }
    // Day 61 gives 67 % 7 = 4, the Thursday that 1 March 1900 was. Before the false leap day the
    // weekdays are therefore one off the calendar.
    const int weekday = int((day + 6) % 7); // 0 for Sunday: day 1 was a Sunday, as spreadsheets count
    const qint64 hour = inDay / 3'600'000, minute = inDay / 60'000 % 60, second = inDay / 1000 % 60;

    static const QStringList englishMonths = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
    static const QStringList englishDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    static const QStringList chineseNumbers = {"一", "二", "三", "四", "五",   "六",
                                               "七", "八", "九", "十", "十一", "十二"};
    static const QStringList chineseDays = {"日", "一", "二", "三", "四", "五", "六"};
    const bool chinese = names == Names::Chinese;

    QString shown;
    for (const MomentPiece &piece : *pieces) {
        switch (piece.kind) {
        case Kind::Text:
            shown += piece.text;
            break;
        case Kind::Year:
            shown += piece.width <= 2 ? twoDigits(year % 100) : QString::number(year);
            break;
        case Kind::Month:
            // Three, four and five letters give Jan, January and J in English. In Chinese three
            // give 1月, and more give 一月.
            if (piece.width <= 2)
                shown += piece.width == 1 ? QString::number(month) : twoDigits(month);
            else if (chinese)
                shown += piece.width == 3 ? QString::number(month) + "月" : chineseNumbers[month - 1] + "月";
            else
                shown += piece.width == 3   ? englishMonths[month - 1].left(3)
                         : piece.width == 4 ? englishMonths[month - 1]
                                            : englishMonths[month - 1].left(1);
            break;
        case Kind::Day:
            shown += piece.width == 1 ? QString::number(dayOfMonth) : twoDigits(dayOfMonth);
            break;
        case Kind::Weekday:
            shown += chinese ? (piece.width == 3 ? "周" : "星期") + chineseDays[weekday]
                             : (piece.width == 3 ? englishDays[weekday].left(3) : englishDays[weekday]);
            break;
        case Kind::ChineseWeekday:
            // aaa is the bare 一 and aaaa is 星期一, whichever names the locale tag asks for.
            shown += (piece.width == 3 ? "" : "星期") + chineseDays[weekday];
            break;
        case Kind::Hour: {
            // Midnight and noon both show as 12, and 13 as 1.
            const qint64 shownHour = twelveHours ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            shown += piece.width == 1 ? QString::number(shownHour) : twoDigits(shownHour);
            break;
        }
        case Kind::Minute:
            shown += piece.width == 1 ? QString::number(minute) : twoDigits(minute);
            break;
        case Kind::Second:
            shown += piece.width == 1 ? QString::number(second) : twoDigits(second);
            break;
        case Kind::Decimals:
            // The time is already rounded to the widest decimals in the code, so for these the cut
            // drops only zeros.
            shown += '.' + QString::number(inDay % 1000).rightJustified(3, '0').left(piece.width);
            break;
        case Kind::Half: {
            const QStringList halves = piece.text.split('/');
            const bool morning = hour < 12;
            // With Chinese names AM/PM is translated. Other spellings, such as A/P, show their own
            // halves.
            if (piece.text.compare(u"AM/PM", Qt::CaseInsensitive) == 0 && chinese)
                shown += morning ? "上午" : "下午";
            else
                shown += morning ? halves.first() : halves.last();
            break;
        }
        }
    }
    return shown;
}

// An id that is not in the table gives an empty code, for which formattedMoment() returns nothing.
QString builtInDateFormat(int id)
{
    const QString yearMonth = R"(yyyy"年"m"月")", monthDay = R"(m"月"d"日")";
    const QString hoursMinutes = R"(上午/下午h"时"mm"分")", withSeconds = R"(上午/下午h"时"mm"分"ss"秒")";
    static const QHash<int, QString> codes = {
        {14, "yyyy/m/d"},       {15, "d-mmm-yy"},
        {16, "d-mmm"},          {17, "mmm-yy"},
        {18, "h:mm AM/PM"},     {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},           {21, "h:mm:ss"},
        {22, "yyyy/m/d h:mm"},  {27, yearMonth},
        {28, monthDay},         {29, monthDay},
        {30, "m-d-yy"},         {31, R"(yyyy"年"m"月"d"日")"},
        {32, R"(h"时"mm"分")"}, {33, R"(h"时"mm"分"ss"秒")"},
        {34, hoursMinutes},     {35, withSeconds},
        {36, yearMonth},        {45, "mm:ss"},
        {47, "mm:ss.0"},        {50, yearMonth},
        {51, monthDay},         {52, yearMonth},
        {53, monthDay},         {54, monthDay},
        {55, hoursMinutes},     {56, withSeconds},
        {57, yearMonth},        {58, monthDay},
    };
    return codes.value(id);
}

std::optional<QString> formattedNumber(double number, const QString &formatCode)
{
    if (!std::isfinite(number) || formatCode.isEmpty())
        return std::nullopt;
    const QList<QStringView> sections = sectionsOf(formatCode);
    // One section is for every number; of two, the second is for negative ones; the third is for zero.
    qsizetype chosen = 0;
    if (number < 0 && sections.size() >= 2)
        chosen = 1;
    else if (number == 0 && sections.size() >= 3)
        chosen = 2;
    // Only the chosen section is parsed, so one that cannot be shown does no harm to numbers that
    // belong to another. A fourth section, which is for texts, is not chosen here.
    const auto pieces = piecesOf(sections[chosen]);
    if (!pieces)
        return std::nullopt;
    const QString text = shown(std::abs(number), *pieces);
    // A section for negative numbers brings its own sign: -5 shows as (5) in 0;(0) but as -5.00 in
    // 0.00.
    return number < 0 && chosen == 0 ? "-" + text : text;
}

QString builtInNumberFormat(int id)
{
    static const QHash<int, QString> codes = {
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {5, "¥#,##0;¥-#,##0"},
        {6, "¥#,##0;[Red]¥-#,##0"},
        {7, "¥#,##0.00;¥-#,##0.00"},
        {8, "¥#,##0.00;[Red]¥-#,##0.00"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/?\?"},
        {37, "#,##0 ;(#,##0)"},
        {38, "#,##0 ;[Red](#,##0)"},
        {39, "#,##0.00;(#,##0.00)"},
        {40, "#,##0.00;[Red](#,##0.00)"},
        {41, R"(_ * #,##0_ ;_ * -#,##0_ ;_ * "-"_ ;_ @_ )"},
        {42, R"(_ ¥* #,##0_ ;_ ¥* -#,##0_ ;_ ¥* "-"_ ;_ @_ )"},
        {43, R"(_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * "-"??_ ;_ @_ )"},
        {44, R"(_ ¥* #,##0.00_ ;_ ¥* -#,##0.00_ ;_ ¥* "-"??_ ;_ @_ )"},
        {48, "##0.0E+0"},
        {49, "@"},
    };
    return codes.value(id);
}

} // namespace files
