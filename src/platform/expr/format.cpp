#include "platform/expr/format.h"

#include "platform/expr/operators.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// One character of a mask. One that was quoted or escaped has no meaning of its own.
struct Mark {
    QChar character;
    bool literal = false;
    char16_t code = literal ? 0 : character.toLower().unicode(); // what it means; 0 for a literal

    bool is(char16_t meaning) const { return code == meaning; }
    bool isDigit() const { return is(u'0') || is(u'#'); }
};
using Mask = QList<Mark>;

bool has(const Mask &mask, char16_t code)
{
    return std::ranges::any_of(mask, [code](const Mark &mark) { return mark.is(code); });
}

bool hasDigits(const Mask &mask)
{
    return std::ranges::any_of(mask, &Mark::isDigit);
}

// A section of a format, with what its number mask needs read once.
struct Section {
    explicit Section(Mask mask) : marks(std::move(mask))
    {
        const qsizetype point =
            std::ranges::find_if(marks, [](const Mark &m) { return m.is(u'.'); }) - marks.begin();
        whole = marks.first(point);
        fraction = marks.mid(point + 1);
        places = int(std::ranges::count_if(fraction, &Mark::isDigit));
        digits = hasDigits(marks);
        percent = has(marks, u'%');
        firstPlace = std::ranges::find_if(whole, &Mark::isDigit) - whole.begin();
        grouped = has(whole.mid(firstPlace), u',');
    }

    Mask marks;
    Mask whole;    // before the point
    Mask fraction; // after it
    int places = 0;
    bool digits = false;
    bool percent = false;
    qsizetype firstPlace = 0; // in `whole`
    bool grouped = false;
};

// The sections between semicolons, without the words in square brackets.
QList<Section> sectionsOf(const QString &format)
{
    QList<Mask> masks(1);
    for (qsizetype at = 0; at < format.size(); ++at) {
        const QChar c = format[at];
        if (c == u';') {
            masks.emplace_back();
        } else if (c == u'\\' && at + 1 < format.size()) {
            masks.last().append({format[++at], true});
        } else if (c == u'\'' || c == u'"') {
            while (++at < format.size() && format[at] != c)
                masks.last().append({format[at], true});
        } else if (c == u'[') {
            while (at < format.size() && format[at] != u']')
                ++at;
        } else {
            masks.last().append({c});
        }
    }
    QList<Section> sections;
    for (Mask &mask : masks)
        sections.emplace_back(std::move(mask));
    return sections;
}

// Fills the places from the right. The leftmost place takes all the digits that are left. Written from
// the right into `text`, which is turned round at the end.
void writeWholePart(QStringView digits, const Section &section, QString &text)
{
    const Mask &mask = section.whole;
    const qsizetype start = text.size();
    int written = 0;
    const auto writeDigit = [&] {
        if (section.grouped && written > 0 && written % 3 == 0)
            text += u',';
        if (digits.isEmpty()) {
            text += u'0';
        } else {
            text += digits.back();
            digits.chop(1);
        }
        ++written;
    };
    for (qsizetype at = mask.size(); at >= 0; --at) {
        const bool inMask = at < mask.size();
        if (inMask && mask[at].isDigit()) {
            if (mask[at].is(u'0') || !digits.isEmpty())
                writeDigit();
        } else if (inMask && !(at > section.firstPlace && mask[at].is(u','))) {
            text += mask[at].character;
        }
        while (at == section.firstPlace && !digits.isEmpty())
            writeDigit();
    }
    std::reverse(text.begin() + start, text.end());
}

// With its point, when any digit is shown. The digits are as many as the mask has places.
void writeFractionPart(QStringView digits, const Mask &mask, QString &text)
{
    qsizetype shown = 0;
    qsizetype place = 0;
    for (const Mark &mark : mask) {
        if (mark.isDigit() && (digits[place++] != u'0' || mark.is(u'0')))
            shown = place;
    }
    if (shown > 0)
        text += u'.';
    place = 0;
    for (const Mark &mark : mask) {
        if (!mark.isDigit())
            text += mark.character;
        else if (place < shown)
            text += digits[place++];
    }
}

// Nothing when the number is too large for the mask's percentage.
std::optional<QString> applyNumberMask(const Decimal &number, const Section &section, bool withSign)
{
    const auto scaled = section.percent
                            ? expr::exactNumber(expr::calculate(expr::Arithmetic::Multiply, number, 100))
                            : number;
    if (!scaled)
        return std::nullopt;
    const int places = section.places;
    const Decimal shown = scaled->scale() > places ? scaled->rounded(places) : *scaled;

    const QString digits = shown.abs().toString();
    const qsizetype decimalPoint = digits.indexOf(u'.');
    const QStringView whole = QStringView(digits).first(decimalPoint < 0 ? digits.size() : decimalPoint);
    // "#" shows nothing for zero, but a lone per cent sign would look like a fault.
    const bool dropsZero = whole == u"0" && !(section.percent && shown.isZero());
    QString text;
    text.reserve(digits.size() + section.marks.size() + digits.size() / 3 + 2);
    if (withSign && shown.isNegative())
        text += u'-';
    writeWholePart(dropsZero ? QStringView() : whole, section, text);
    // The fraction's digits, filled with zeros up to the places.
    QVarLengthArray<char16_t, 40> fraction;
    if (decimalPoint >= 0)
        fraction.append(reinterpret_cast<const char16_t *>(digits.constData()) + decimalPoint + 1,
                        digits.size() - decimalPoint - 1);
    while (fraction.size() < places)
        fraction.append(u'0');
    writeFractionPart(QStringView(fraction.constData(), fraction.size()), section.fraction, text);
    return text;
}

// The sections are for positive numbers, negative numbers and zero.
std::optional<QString> formatNumber(const Decimal &number, const QList<Section> &sections)
{
    if (number.isZero() && sections.size() > 2)
        return applyNumberMask(number, sections[2], false);
    if (number.isNegative() && sections.size() > 1 && sections[1].digits)
        return applyNumberMask(number, sections[1], false);
    return sections[0].digits ? applyNumberMask(number, sections[0], true) : std::nullopt;
}

bool isMomentCode(const Mark &mark)
{
    return mark.code != 0 && QStringView(u"ymdhsf").contains(QChar(mark.code));
}

// The run of m from `start` to `end` means minutes after hours and before seconds.
bool meansMinutes(const Mask &mask, qsizetype start, qsizetype end)
{
    const auto before = std::find_if(mask.rend() - start, mask.rend(), isMomentCode);
    const auto after = std::find_if(mask.begin() + end, mask.end(), isMomentCode);
    return (before != mask.rend() && before->is(u'h')) || (after != mask.end() && after->is(u's'));
}

QString momentPart(QDate date, QTime time, const Mask &mask, qsizetype start, qsizetype end)
{
    const qsizetype length = end - start;
    const auto padded = [](int number, qsizetype width) {
        return QString::number(number).rightJustified(width, u'0');
    };
    const qsizetype width = std::min<qsizetype>(length, 2);
    const Mark &code = mask[start];
    if (code.is(u'h'))
        return padded(time.hour(), width);
    if (code.is(u's'))
        return padded(time.second(), width);
    if (code.is(u'f'))
        return padded(time.msec(), 3).leftJustified(length, u'0', true);
    if (code.is(u'm') && meansMinutes(mask, start, end))
        return padded(time.minute(), width);
    if (!date.isValid())
        return {};
    if (code.is(u'y'))
        return length > 2 ? padded(date.year(), 4) : padded(date.year() % 100, 2);
    return padded(code.is(u'm') ? date.month() : date.day(), width);
}

std::optional<QString> formatMoment(QDate date, QTime time, const Mask &mask)
{
    if (std::ranges::none_of(mask, isMomentCode))
        return std::nullopt;
    QString text;
    for (qsizetype start = 0, end = 0; start < mask.size(); start = end) {
        end = start + 1;
        if (!isMomentCode(mask[start])) {
            text += mask[start].character;
            continue;
        }
        while (end < mask.size() && mask[end].is(mask[start].code))
            ++end;
        text += momentPart(date, time, mask, start, end);
    }
    return text;
}

// A formula over a document's lines formats every line's result with one format, which is read once.
const QList<Section> &sectionsOfLast(const QString &format)
{
    struct Read {
        QString format;
        QList<Section> sections = sectionsOf(format);
    };
    thread_local Read last;
    if (format != last.format) {
        last.sections = sectionsOf(format);
        last.format = format;
    }
    return last.sections;
}

// Nothing when the format is not one for this kind of value.
std::optional<QString> applyFormat(const Value &value, const QString &format)
{
    const QList<Section> &sections = sectionsOfLast(format);
    if (const auto number = expr::exactNumber(value))
        return formatNumber(*number, sections);
    if (const auto *date = value.getIf<QDate>())
        return formatMoment(*date, QTime(0, 0), sections.first().marks);
    if (const auto *time = value.getIf<QTime>())
        return formatMoment({}, *time, sections.first().marks);
    if (const auto *moment = value.getIf<QDateTime>())
        return formatMoment(moment->date(), moment->time(), sections.first().marks);
    return std::nullopt;
}

} // namespace

QString formatValue(const Value &value, const QString &format)
{
    const auto text = format.isEmpty() ? std::nullopt : applyFormat(value, format);
    return text ? *text : value.toText();
}
