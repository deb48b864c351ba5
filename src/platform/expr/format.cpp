#include "platform/expr/format.h"

#include "platform/expr/operators.h"

#include <algorithm>

namespace {

// One character of a mask. One that was quoted or escaped has no meaning of its own.
struct Mark {
    QChar character;
    bool literal = false;

    bool is(char16_t code) const { return !literal && character.toLower() == code; }
    bool isDigit() const { return is(u'0') || is(u'#'); }
};
using Mask = QList<Mark>;

// The sections between semicolons, without the words in square brackets.
QList<Mask> sectionsOf(const QString &format)
{
    QList<Mask> sections(1);
    for (qsizetype at = 0; at < format.size(); ++at) {
        const QChar c = format[at];
        if (c == u';') {
            sections.emplace_back();
        } else if (c == u'\\' && at + 1 < format.size()) {
            sections.last().append({format[++at], true});
        } else if (c == u'\'' || c == u'"') {
            while (++at < format.size() && format[at] != c)
                sections.last().append({format[at], true});
        } else if (c == u'[') {
            while (at < format.size() && format[at] != u']')
                ++at;
        } else {
            sections.last().append({c});
        }
    }
    return sections;
}

bool has(const Mask &mask, char16_t code)
{
    return std::ranges::any_of(mask, [code](const Mark &mark) { return mark.is(code); });
}

bool hasDigits(const Mask &mask)
{
    return std::ranges::any_of(mask, &Mark::isDigit);
}

// Fills the places from the right. The leftmost place takes all the digits that are left.
QString wholePart(QString digits, const Mask &mask)
{
    const auto firstPlace = std::ranges::find_if(mask, &Mark::isDigit) - mask.begin();
    const bool grouped = has(mask.mid(firstPlace), u',');
    QString text;
    int written = 0;
    const auto writeDigit = [&] {
        if (grouped && written > 0 && written % 3 == 0)
            text.prepend(u',');
        text.prepend(digits.isEmpty() ? u'0' : digits.back());
        digits.chop(1);
        ++written;
    };
    for (qsizetype at = mask.size(); at >= 0; --at) {
        const bool inMask = at < mask.size();
        if (inMask && mask[at].isDigit()) {
            if (mask[at].is(u'0') || !digits.isEmpty())
                writeDigit();
        } else if (inMask && !(at > firstPlace && mask[at].is(u','))) {
            text.prepend(mask[at].character);
        }
        while (at == firstPlace && !digits.isEmpty())
            writeDigit();
    }
    return text;
}

// With its point, when any digit is shown.
QString fractionPart(const QString &digits, const Mask &mask)
{
    qsizetype shown = 0;
    qsizetype place = 0;
    for (const Mark &mark : mask) {
        if (mark.isDigit() && (digits[place++] != u'0' || mark.is(u'0')))
            shown = place;
    }
    QString text = shown > 0 ? "." : "";
    place = 0;
    for (const Mark &mark : mask) {
        if (!mark.isDigit())
            text += mark.character;
        else if (place < shown)
            text += digits[place++];
    }
    return text;
}

// Nothing when the number is too large for the mask's percentage.
std::optional<QString> applyNumberMask(const Decimal &number, const Mask &mask, bool withSign)
{
    const auto scaled = has(mask, u'%')
                            ? expr::exactNumber(expr::calculate(expr::Arithmetic::Multiply, number, 100))
                            : number;
    if (!scaled)
        return std::nullopt;
    const auto point = std::ranges::find_if(mask, [](const Mark &m) { return m.is(u'.'); }) - mask.begin();
    const Mask fractionMask = mask.mid(point + 1);
    const int places = std::ranges::count_if(fractionMask, &Mark::isDigit);
    const Decimal shown = scaled->scale() > places ? scaled->rounded(places) : *scaled;

    const QString digits = shown.abs().toString();
    const qsizetype decimalPoint = digits.indexOf(u'.');
    const QString whole = digits.first(decimalPoint < 0 ? digits.size() : decimalPoint);
    const QString sign = withSign && shown.isNegative() ? "-" : "";
    // "#" shows nothing for zero, but a lone per cent sign would look like a fault.
    const bool dropsZero = whole == u"0" && !(has(mask, u'%') && shown.isZero());
    return sign + wholePart(dropsZero ? QString() : whole, mask.first(point)) +
           fractionPart(
               (decimalPoint < 0 ? QString() : digits.mid(decimalPoint + 1)).leftJustified(places, u'0'),
               fractionMask);
}

// The sections are for positive numbers, negative numbers and zero.
std::optional<QString> formatNumber(const Decimal &number, const QList<Mask> &sections)
{
    if (number.isZero() && sections.size() > 2)
        return applyNumberMask(number, sections[2], false);
    if (number.isNegative() && sections.size() > 1 && hasDigits(sections[1]))
        return applyNumberMask(number, sections[1], false);
    return hasDigits(sections[0]) ? applyNumberMask(number, sections[0], true) : std::nullopt;
}

bool isMomentCode(const Mark &mark)
{
    return !mark.literal && QStringView(u"ymdhsf").contains(mark.character.toLower());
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
        while (end < mask.size() && mask[end].is(mask[start].character.toLower().unicode()))
            ++end;
        text += momentPart(date, time, mask, start, end);
    }
    return text;
}

// A formula over a document's lines formats every line's result with one format, which is read once.
const QList<Mask> &sectionsOfLast(const QString &format)
{
    thread_local QString read;
    thread_local QList<Mask> sections = sectionsOf(read);
    if (format != read) {
        sections = sectionsOf(format);
        read = format;
    }
    return sections;
}

// Nothing when the format is not one for this kind of value.
std::optional<QString> applyFormat(const Value &value, const QString &format)
{
    const QList<Mask> &sections = sectionsOfLast(format);
    if (const auto number = expr::exactNumber(value))
        return formatNumber(*number, sections);
    if (const auto *date = value.getIf<QDate>())
        return formatMoment(*date, QTime(0, 0), sections.first());
    if (const auto *time = value.getIf<QTime>())
        return formatMoment({}, *time, sections.first());
    if (const auto *moment = value.getIf<QDateTime>())
        return formatMoment(moment->date(), moment->time(), sections.first());
    return std::nullopt;
}

} // namespace

QString formatValue(const Value &value, const QString &format)
{
    const auto text = format.isEmpty() ? std::nullopt : applyFormat(value, format);
    return text ? *text : value.toText();
}
