/*
 * Converts between typed values and the numbers, texts and format codes of spreadsheet cells, in
 * both directions. On the way out, a value becomes a number, a day count or text, with a number
 * format and a column width to go with it. On the way in, a format is first sorted into date,
 * time, elapsed span or plain number, and that choice decides how the raw number is read. The
 * value is stored first, then its displayed text where that differs. Both directions share the
 * 1900 day count with its false leap day, so they have to change together.
 */
#include "platform/files/sheet_cell.h"

#include "platform/core/encodings.h"
#include "platform/files/number_format.h"

#include <QRegularExpression>

#include <cmath>

namespace files {
namespace {

using Kind = SheetCell::Kind;

constexpr int secondsPerDay = 86400;
// The smallest whole number of sixteen digits. Below it a double holds whole numbers exactly.
constexpr qint64 sixteenDigits = 1'000'000'000'000'000;
// Spreadsheets count a 29 February 1900, so the days before it start one later.
constexpr int falseLeapDay = 60;
constexpr int afterFalseLeapDay = falseLeapDay + 1;
// Two days before 1 January 1900, so that from 1 March 1900 on, which is day 61, the plain
// distance from here is already the day number.
const QDate dayZero(1899, 12, 30);

SheetCell textCell(const Value &value)
{
    const QString text = value.toText().left(SheetCell::maxLength);
    return {text.isEmpty() ? Kind::Blank : Kind::Text, 0, text};
}

double dayFraction(QTime time)
{
    return time.msecsSinceStartOfDay() / 1000.0 / secondsPerDay;
}

SheetCell dateCell(const Value &value, Kind kind, QTime time)
{
    const qint64 days = dayZero.daysTo(value.toDate());
    // 1 January 1900 lies at distance 2. An earlier date has no day number in this count and is
    // kept as text.
    if (days < 2)
        return textCell(value);
    // Before the false leap day the distance is one too high: 28 February 1900 lies 60 days on and
    // becomes 59, while 1 March stays 61. The time adds its share of the day, so 18:00 adds 0.75.
    return {kind, double(days < afterFalseLeapDay ? days - 1 : days) + dayFraction(time)};
}

bool fitsDouble(const Value &number)
{
    const double size = std::abs(number.toDouble());
    // A value that is a double already loses nothing here and need just be finite. Other numbers
    // are held to fewer than sixteen digits before the point, as a double could change their last
    // digits.
    return number.type() == Value::Type::Double ? std::isfinite(size) : size < sixteenDigits;
}

} // namespace

SheetCell SheetCell::of(const Value &value)
{
    // A number that does not fit falls through to the default case and becomes text, so an
    // 18-digit number keeps its digits.
    if (value.isNumber() && fitsDouble(value))
        return {Kind::Number, value.toDouble()};
    switch (value.type()) {
    case Value::Type::Date:
        return dateCell(value, Kind::Date, QTime(0, 0));
    case Value::Type::DateTime:
        return dateCell(value, Kind::DateTime, value.toTime());
    case Value::Type::Time:
        return {Kind::Time, dayFraction(value.toTime())};
    default:
        return textCell(value);
    }
}

QString numberFormat(const Field &field, Kind kind)
{
    // The masks that mean the same to us and to a spreadsheet.
    static const QRegularExpression numberMask(R"(^[#0,]{1,30}(\.[#0]{1,30})?%?$)");
    static const QRegularExpression dateMask(R"(^[ymdhs][-/:. ymdhs]{1,30}$)");
    // The lower-case copy is both tested and returned, so YYYY-MM-DD comes out as yyyy-mm-dd. A
    // number mask that does not match gives an empty code, while dates and times fall back to a
    // fixed one.
    const QString mask = field.format.toLower();
    switch (kind) {
    case Kind::Blank:
    case Kind::Text:
        return "@";
    case Kind::Number:
        return numberMask.match(mask).hasMatch() ? mask : QString();
    default:
        if (dateMask.match(mask).hasMatch())
            return mask;
        return kind == Kind::Date ? "yyyy-mm-dd" : kind == Kind::Time ? "hh:mm:ss" : "yyyy-mm-dd hh:mm:ss";
    }
}

double columnWidth(const Table &table, int column)
{
    constexpr int sampleRows = 200, narrowest = 8, widest = 60, padding = 2, fullWidth = 255;
    const Field &field = table.fields[column];
    if (field.width > 0)
        return std::min<double>(field.width, fullWidth);
    int width = encodings::byteLength(field.title);
    for (qsizetype row = 0; row < std::min<qsizetype>(table.rows.size(), sampleRows); ++row) {
        const Value &value = table.rows[row][column];
        // The value's text lacks the separators that the mask may add, so half the mask's length
        // is allowed for them: "#,##0.00" has 8 characters and adds 4.
        const int separators = value.isNumber() ? field.format.size() / 2 : 0;
        width = std::max(width, encodings::byteLength(value.toText()) + separators);
    }
    // A measured width ends between 10 and 62, padding included. A width set on the field has
    // returned earlier, limited by 255 alone.
    return std::clamp(width, narrowest, widest) + padding;
}

QString booleanText(bool value)
{
    return value ? "TRUE" : "FALSE";
}

Value fromSheetNumber(double number)
{
    if (!std::isfinite(number))
        return Value(number).toText();
    if (std::abs(number) < sixteenDigits && number == std::trunc(number))
        return qint64(number);
    // Fifteen significant digits drop the noise of binary fractions: 0.30000000000000004 becomes
    // 0.3. What does not parse as a decimal stays a double.
    const auto decimal = Decimal::parse(QString::number(number, 'g', 15));
    return decimal ? Value(*decimal) : Value(number);
}

Value fromDayNumber(double days)
{
    constexpr int year10000 = 2958466;
    // Written as a negated range so that NaN, which fails both comparisons, is turned away too.
    if (!(days >= 0 && days < year10000))
        return {};
    // Rounding to seconds comes before the split into day and time, so that it can carry: 0.999999
    // gives 86400 seconds, which is day 1 at midnight and not a time of 24:00.
    const qint64 seconds = std::llround(days * secondsPerDay);
    const qint64 whole = seconds / secondsPerDay;
    const QTime time = QTime(0, 0).addSecs(int(seconds % secondsPerDay));
    // Day 0 has no date, so a number below one is a bare time of day: 0.5 is 12:00.
    if (whole == 0)
        return time;
    // No QDate can hold 29 February 1900, so this day is returned as text.
    if (whole == falseLeapDay)
        return time == QTime(0, 0) ? QString("1900-02-29") : "1900-02-29 " + time.toString("hh:mm:ss");
    // Reverses the shift in dateCell: day 59 goes 60 days on from dayZero, to 28 February, and day
    // 61 goes 61 days on, to 1 March.
    const QDate date = dayZero.addDays(whole < afterFalseLeapDay ? whole + 1 : whole);
    return time == QTime(0, 0) ? Value(date) : Value(QDateTime(date, time));
}

namespace {

DayParts dayPartsOf(int builtInFormat)
{
    const auto within = [&](int first, int last) { return builtInFormat >= first && builtInFormat <= last; };
    // 32 to 35, 55 and 56 are the times of Chinese workbooks, such as h"时"mm"分".
    if (within(18, 21) || within(32, 35) || builtInFormat == 45 || builtInFormat == 47 || within(55, 56))
        return DayParts::Time;
    // 55 and 56 also lie within 50 to 58, so the test for times has to come first.
    if (within(14, 17) || builtInFormat == 22 || within(27, 31) || builtInFormat == 36 || within(50, 58))
        return DayParts::Date;
    return DayParts::None;
}

// A piece of a span's format: a unit, the decimals of a second, or text written as it stands.
struct SpanPiece {
    enum class Kind { Text, Hours, Minutes, Seconds, Decimals } kind = Kind::Text;
    bool whole = false; // a bracketed unit, which counts the whole span
    // The number of letters in a unit, or of digits for decimals; text leaves it at 0.
    int width = 0;
    QString text;
};

SpanPiece::Kind unitOf(QChar letter)
{
    switch (letter.toLower().unicode()) {
    case 'h':
        return SpanPiece::Kind::Hours;
    case 'm':
        return SpanPiece::Kind::Minutes;
    case 's':
        return SpanPiece::Kind::Seconds;
    default:
        return SpanPiece::Kind::Text;
    }
}

// The first section of the format, which is the one for numbers of any sign when it is the only one.
QList<SpanPiece> spanPieces(const QString &code)
{
    QList<SpanPiece> pieces;
    const auto text = [&](const QString &part) { pieces.append({SpanPiece::Kind::Text, false, 0, part}); };
    for (qsizetype at = 0; at < code.size(); ++at) {
        const QChar c = code[at];
        if (c == ';')
            break;
        if (c == '"') {
            const qsizetype end = code.indexOf('"', at + 1);
            text(code.mid(at + 1, end < 0 ? -1 : end - at - 1));
            // An unclosed quote takes the rest of the code as text and ends the loop.
            at = end < 0 ? code.size() : end;
        } else if (c == '\\' || c == '_' || c == '*') {
            // A backslash shows the next character as it stands, an underscore becomes one space,
            // and an asterisk shows nothing. In each case the next character is used up and is not
            // read as a unit.
            if (at + 1 < code.size())
                text(c == '\\' ? QString(code[at + 1]) : c == '_' ? QString(' ') : QString());
            ++at;
        } else if (c == '[') {
            const qsizetype end = code.indexOf(']', at);
            const QString inner = code.mid(at + 1, end < 0 ? -1 : end - at - 1);
            // One letter repeated, as in [h] or [mm], is an elapsed unit. Other brackets, such as
            // [Red], add no piece.
            const bool unit = !inner.isEmpty() && unitOf(inner[0]) != SpanPiece::Kind::Text &&
                              inner.count(inner[0]) == inner.size();
            if (unit)
                pieces.append({unitOf(inner[0]), true, int(inner.size()), {}});
            at = end < 0 ? code.size() : end;
        } else if (unitOf(c) != SpanPiece::Kind::Text) {
            qsizetype end = at;
            while (end < code.size() && code[end].toLower() == c.toLower())
                ++end;
            pieces.append({unitOf(c), false, int(end - at), {}});
            // Stops on the last letter of the run, since the loop's own step moves past it.
            at = end - 1;
        } else if (c == '.' && at + 1 < code.size() && code[at + 1] == '0' && !pieces.isEmpty() &&
                   pieces.last().kind == SpanPiece::Kind::Seconds) {
            qsizetype end = at + 1;
            while (end < code.size() && code[end] == '0')
                ++end;
            // Takes in the whole run of zeros but keeps at most 3 of them, as spanText counts no
            // finer than milliseconds.
            pieces.append({SpanPiece::Kind::Decimals, false, int(std::min<qsizetype>(end - at - 1, 3)), {}});
            at = end - 1;
        } else {
            text(QString(c));
        }
    }
    return pieces;
}

} // namespace

CellFormat cellFormatOf(int builtInFormat)
{
    if (builtInFormat == 46)
        return {DayParts::Span, "[h]:mm:ss"};
    const DayParts parts = dayPartsOf(builtInFormat);
    return {parts,
            parts == DayParts::None ? builtInNumberFormat(builtInFormat) : builtInDateFormat(builtInFormat)};
}

CellFormat cellFormatOf(const QString &formatCode)
{
    static const QRegularExpression literals(R"("[^"]*"|[\\_*].)");
    static const QRegularExpression elapsed(R"(\[[hms]+\])", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression brackets(R"(\[[^\]]*\])");
    QString code = formatCode;
    code = code.remove(literals);
    const bool span = code.contains(elapsed);
    // Elapsed units turn into a plain h before the other brackets go, so "[mm]:ss" still counts as
    // a time and its m as minutes. The brackets have to go before the letters are searched, or the
    // d of [Red] would make a date.
    code = code.replace(elapsed, "h").remove(brackets).toLower();
    const bool time = code.contains('h') || code.contains('s');
    // "aaa" and "aaaa" are the Chinese weekday, which a date alone shows.
    if (code.contains('y') || code.contains('d') || code.contains("aaa") || (code.contains('m') && !time))
        return {DayParts::Date, formatCode};
    if (span)
        return {DayParts::Span, formatCode};
    return {time ? DayParts::Time : DayParts::None, formatCode};
}

QString spanText(double days, const QString &formatCode)
{
    using Kind = SpanPiece::Kind;
    const QList<SpanPiece> pieces = spanPieces(formatCode);
    int decimals = 0;
    for (const SpanPiece &piece : pieces) {
        if (piece.kind == Kind::Decimals)
            decimals = std::max(decimals, piece.width);
    }
    const qint64 scale = decimals == 0 ? 1 : decimals == 1 ? 10 : decimals == 2 ? 100 : 1000;
    // The span is rounded once, to the finest unit shown, and all pieces are cut from that total,
    // so a carry reaches seconds, minutes and hours alike. 1.5 days under "[h]:mm:ss" is 129600
    // seconds and shows 36:00:00.
    const qint64 units = std::llround(std::abs(days) * secondsPerDay * double(scale));
    const qint64 seconds = units / scale;
    constexpr int perMinute = 60, perHour = 3600, hoursPerDay = 24;
    // The sign is left out where the span rounds to zero, so "-0:00:00" does not appear.
    QString shown = days < 0 && units > 0 ? "-" : "";
    for (const SpanPiece &piece : pieces) {
        qint64 count = 0;
        switch (piece.kind) {
        case Kind::Text:
            shown += piece.text;
            continue;
        case Kind::Decimals:
            // Padded to the full number of decimals before the cut, so that 50 thousandths read
            // .050 and not .50.
            shown += '.' + QString::number(units % scale).rightJustified(decimals, '0').left(piece.width);
            continue;
        case Kind::Hours:
            // A bracketed unit counts the whole span, a plain one just the rest beyond the next
            // larger unit: 36 hours show as 36 under [h] and as 12 under h.
            count = piece.whole ? seconds / perHour : seconds / perHour % hoursPerDay;
            break;
        case Kind::Minutes:
            count = piece.whole ? seconds / perMinute : seconds / perMinute % perMinute;
            break;
        case Kind::Seconds:
            count = piece.whole ? seconds : seconds % perMinute;
            break;
        }
        shown +=
            QString::number(count).rightJustified(piece.whole ? piece.width : std::min(piece.width, 2), '0');
    }
    return shown;
}

Value fromCellNumber(double number, const CellFormat &format, bool from1904)
{
    constexpr int daysTo1904 = 1462;
    if (format.parts == DayParts::Span && std::isfinite(number))
        return spanText(number, format.code);
    // Day 0 of the 1904 count is day 1462 here. Dates are shifted by that whatever their size, but
    // under a time format a number below one stays as it is, since 0.5 means 12:00 and the shift
    // would give it a date.
    Value moment;
    if (format.parts == DayParts::Date && from1904)
        moment = fromDayNumber(number + daysTo1904);
    else if (format.parts != DayParts::None && format.parts != DayParts::Span)
        moment = fromDayNumber(from1904 && number >= 1 ? number + daysTo1904 : number);
    // A number outside the range of days, such as a negative one, comes back as the number itself,
    // as do numbers without a date or time format.
    return moment.isNull() ? fromSheetNumber(number) : moment;
}

void placeNumber(RowCollector &rows, qint64 row, qint64 column, double number, const CellFormat &format,
                 bool from1904)
{
    const Value value = fromCellNumber(number, format, from1904);
    // The value goes in before any setShown call, and what is shown is added only where it differs
    // from the value's own text or cannot be worked out.
    rows.set(row, column, value);
    if (format.parts == DayParts::Date || format.parts == DayParts::Time) {
        // Where it is no day that a sheet can show, it is the number.
        constexpr int daysTo1904 = 1462;
        // Has to follow the same shift as fromCellNumber, or the text shown and the stored value
        // would name different days.
        const bool shifted = from1904 && (format.parts == DayParts::Date || number >= 1);
        const auto shown = formattedMoment(shifted ? number + daysTo1904 : number, format.code);
        if (!shown && value.isNumber())
            return;
        if (!shown)
            rows.setShown(row, column,
                          {{},
                           format.code.isEmpty() ? "日期格式无法识别"
                                                 : "日期格式“" + format.code.left(40) + "”无法识别"});
        else if (*shown != value.toText())
            rows.setShown(row, column, {*shown, {}});
        return;
    }
    // Most cells are in the general format, which shows a number of up to 15 digits as its value's text.
    constexpr double fifteenDigits = 1e15;
    const bool general = format.code.compare(u"General", Qt::CaseInsensitive) == 0;
    // A span's value is already its displayed text, and a number that is not finite has been
    // stored as text, so neither needs formatting.
    if (format.parts == DayParts::Span || !std::isfinite(number) ||
        (general && std::abs(number) < fifteenDigits))
        return;
    const auto shown = formattedNumber(number, format.code);
    if (!shown)
        rows.setShown(
            row, column,
            {{},
             format.code.isEmpty() ? "数字格式无法识别" : "数字格式“" + format.code.left(40) + "”无法识别"});
    else if (*shown != value.toText())
        rows.setShown(row, column, {*shown, {}});
}

} // namespace files
