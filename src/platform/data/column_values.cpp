/*
 * Decides which values a column takes, in what form, and which words explain a refusal. Input is
 * converted to the column's type, texts are settled and folded by a rule registered for the
 * column's name, and the result is then held to length, characters and range. accepted() and
 * refusal() run the same steps and tests, one giving the value and the other the reason. Values
 * from and to the database pass through the column's codec instead, without those limits.
 */
#include "platform/data/column_values.h"

#include "platform/core/characters.h"
#include "platform/core/clock.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace column_values {
namespace {

std::optional<Value> converted(const Column &column, const Value &value)
{
    // Most values come in the column's type already, and a decimal with the column's places.
    const Decimal *number = value.getIf<Decimal>();
    // Only a decimal has its scale compared; for other types the matching type is enough.
    if (value.type() == column.valueType() && (!number || number->scale() == column.size))
        return value;
    const std::optional<Value> result = value.convertedTo(column.valueType());
    if (!result || result->isNull() || column.type != ColumnType::Decimal)
        return result;
    try {
        // A Decimal column with two places gets 1.2 and 1.2345 here, both brought to its scale.
        // rounded() throws where the result would overflow, which counts as not convertible.
        return Value(result->toDecimal().rounded(column.size));
    } catch (const std::overflow_error &) {
        return std::nullopt;
    }
}

int wholeDigits(const Column &column)
{
    // A precision of 10 with 2 places leaves 8 whole digits. -1 stands for no such limit, and
    // callers test for it.
    return column.type == ColumnType::Decimal && column.precision > 0 ? column.precision - column.size : -1;
}

// A long of a table is an int. Elsewhere it takes what a Value does.
bool isStoredLong(const Column &column)
{
    return column.type == ColumnType::Long && column.updatable;
}

// As the column keeps it, rounded to its places; counted without a sign, up to the 38 digits of the largest
// units a Decimal has.
bool hasMoreWholeDigits(const Decimal &number, int places, int most)
{
    static const std::array<__int128, 38> powersOfTen = [] {
        std::array<__int128, 38> powers{1};
        for (size_t digits = 1; digits < powers.size(); ++digits)
            powers[digits] = powers[digits - 1] * 10;
        return powers;
    }();
    if (size_t(most) >= powersOfTen.size())
        return false;
    try {
        // The whole part has more than `most` digits where the units reach 10^(most + scale); a Decimal's
        // units stay below 10^36.
        const Decimal kept = number.rounded(places);
        // With 3 whole digits and 2 places the limit is 10^5: 1000.00 has 100000 units and is too
        // large, 999.99 has 99999 and fits. The scale is that of the rounded number, so rounding
        // up into a further digit is noticed.
        const size_t limit = size_t(most + kept.scale());
        return limit < powersOfTen.size() &&
               (kept.isNegative() ? -kept.units() : kept.units()) >= powersOfTen[limit];
    } catch (const std::overflow_error &) {
        return true;
    }
}

bool isTooLong(const Column &column, const QString &text)
{
    // The database counts a character outside the basic plane once.
    return column.size > 0 && text.size() > column.size && text.toUcs4().size() > column.size;
}

std::vector<std::pair<QString, TextRule>> &textRules()
{
    // Made on first use, so that a rule can be added during static initialization too.
    static std::vector<std::pair<QString, TextRule>> rules;
    return rules;
}

const TextRule *ruleOf(const Column &column)
{
    if (column.type != ColumnType::Char)
        return nullptr;
    // The first rule for a name wins, whatever its case. The pointer returned is good until
    // addTextRule() changes the list.
    for (const auto &[name, rule] : textRules()) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &rule;
    }
    return nullptr;
}

// Converted, and a text settled for the column and held to its rule.
std::optional<Value> taken(const Column &column, const Value &value)
{
    std::optional<Value> result = converted(column, value);
    if (!result || !result->isText() || column.type != ColumnType::Char)
        return result;
    // Settled first, so that a rule's fold() sees normalized text without tabs that a single line
    // cannot keep.
    const QString settled = settledText(column, result->toText());
    const TextRule *rule = ruleOf(column);
    return Value(rule ? rule->fold(settled) : settled);
}

bool holdsStray(const Column &column, const Value &value)
{
    return value.isText() && strayCharacter(column, value.toText());
}

// `direction` picks encode or decode. Null and columns without a codec pass unchanged; a codec
// name that find() does not know gives nothing.
std::optional<Value> coded(const Column &column, const Value &value, decltype(&ColumnCodec::encode) direction)
{
    if (column.codec.isEmpty() || value.isNull())
        return value;
    const ColumnCodec *codec = ColumnCodec::find(column.codec);
    return codec ? (codec->*direction)(value) : std::nullopt;
}

} // namespace

std::optional<Value> accepted(const Column &column, const Value &value)
{
    std::optional<Value> result = taken(column, value);
    // The limits are asked of the converted result, not of the input: a text may become shorter,
    // and a number is rounded, on the way.
    if (result && ((result->isText() && isTooLong(column, result->toText())) || holdsStray(column, *result) ||
                   !fits(column, *result)))
        result.reset();
    return result;
}

bool fits(const Column &column, const Value &value)
{
    using Int = std::numeric_limits<qint32>;
    const int digits = wholeDigits(column);
    // Past this line, negative digits mean a stored long, and other digits a decimal with a
    // precision.
    if ((digits < 0 && !isStoredLong(column)) || value.isNull())
        return true;
    if (const qint64 *whole = value.getIf<qint64>())
        return digits < 0 ? *whole >= Int::min() && *whole <= Int::max()
                          : !hasMoreWholeDigits(*whole, column.size, digits);
    if (const Decimal *number = value.getIf<Decimal>()) {
        // The upper bound is exclusive, one above the largest int, so 2147483647.5 counts as
        // within range. refusal() then calls it an invalid integer instead of one out of range.
        return digits < 0 ? *number >= Decimal(Int::min()) && *number < Decimal(qint64(Int::max()) + 1)
                          : !hasMoreWholeDigits(*number, column.size, digits);
    }
    bool isNumber = value.type() == Value::Type::Double;
    const double real = isNumber ? value.toDouble() : value.toText().trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(real)) // "NaN" and "inf" are no numbers, whatever a parser makes of them
        return true;
    if (digits < 0)
        return real >= Int::min() && real < double(Int::max()) + 1;
    // One that a Decimal cannot take is far too large, or too small to count.
    const std::optional<Decimal> exact = Decimal::fromDouble(real);
    // 1e300 thus does not fit, while 1e-300 does.
    return exact ? !hasMoreWholeDigits(*exact, column.size, digits) : std::abs(real) < 1;
}

QString range(const Column &column)
{
    using Int = std::numeric_limits<qint32>;
    // Precision and places may be equal, which leaves no whole digits: the part before the point
    // must then be 0.
    if (const int digits = wholeDigits(column); digits >= 0)
        return digits == 0 ? QString("整数部分须为 0") : QString("整数部分最多 %1 位").arg(digits);
    return isStoredLong(column) ? QString("须在 %1 与 %2 之间").arg(Int::min()).arg(Int::max()) : QString();
}

QString places(const Column &column)
{
    if (column.type != ColumnType::Decimal)
        return {};
    return column.size == 0 ? QString("须为整数") : QString("小数最多 %1 位").arg(column.size);
}

// True where a figure other than zero would be kept as zero, such as 0.001 in a column with two
// places.
bool vanishes(const Column &column, const Value &value)
{
    if (column.type != ColumnType::Decimal || value.isNull())
        return false;
    bool isNumber = value.type() == Value::Type::Double;
    const double real = isNumber ? value.toDouble() : value.toText().trimmed().toDouble(&isNumber);
    if (!isNumber || real == 0)
        return false;
    // A Decimal holds a figure that small as nothing, or not at all.
    const std::optional<Value> number = value.convertedTo(Value::Type::Decimal);
    // A failed conversion can also mean a number too large, so its size decides: 1e-300 vanishes,
    // 1e300 does not.
    if (!number || number->toDecimal().isZero())
        return std::abs(real) < 1;
    try {
        return number->toDecimal().rounded(column.size).isZero();
    } catch (const std::overflow_error &) {
        return false;
    }
}

QString length(const Column &column)
{
    return column.type == ColumnType::Char && column.size > 0 ? QString("最多 %1 个字符").arg(column.size)
                                                              : QString();
}

QString invalid(const Column &column)
{
    switch (column.type) {
    case ColumnType::Char:
        return "的格式不正确";
    case ColumnType::Long:
        return "不是有效的整数";
    case ColumnType::Number:
    case ColumnType::Decimal:
        return "不是有效的数字";
    default:
        return "不是有效的日期或时间";
    }
}

// Asked of a number's or a date's text too: a character that shows as nothing would otherwise stand in it
// unseen, and make a plain 7 look unreadable.
std::optional<StrayCharacter> strayCharacter(const Column &column, const QString &text)
{
    return characters::stray(text, {.tab = true, .lineBreaks = column.multiLine});
}

QString describe(const StrayCharacter &stray)
{
    return characters::describe(stray);
}

QString settledText(const Column &column, const QString &text)
{
    const QString kept = characters::normalized(text);
    // A column of one line gets a blank for each tab, whereas a multi-line one keeps its tabs.
    return column.multiLine || !kept.contains(u'\t') ? kept : QString(kept).replace(u'\t', u' ');
}

void addTextRule(const QString &columnName, TextRule rule)
{
    // Appended at the end, so an earlier rule for the same name stays in force.
    textRules().emplace_back(columnName, std::move(rule));
}

std::optional<QString> ruleRefusal(const Column &column, const QString &text)
{
    const TextRule *rule = ruleOf(column);
    const QString settled = rule ? settledText(column, text) : QString();
    // A rule signals refusal by folding a text that is not blank to an empty one. A blank text is
    // not refused. accepted() and refusal() do not look for this, so it has to be asked
    // separately.
    if (!rule || settled.trimmed().isEmpty() || !rule->fold(settled).isEmpty())
        return std::nullopt;
    return rule->refusal;
}

std::optional<QString> refusal(const Column &column, const Value &value)
{
    const std::optional<Value> result = taken(column, value);
    // The original value tells why conversion failed: "1e30" for a stored long is out of range,
    // while "abc" is no number, fits by definition and is called invalid. fits() fails only for
    // columns that range() has words for.
    if (!result)
        return fits(column, value) ? invalid(column) : "超出范围，" + range(column);
    if (result->isText() && isTooLong(column, result->toText()))
        return "的内容太长，" + length(column);
    if (const auto stray = result->isText() ? strayCharacter(column, result->toText()) : std::nullopt)
        return "含有" + characters::describe(*stray);
    if (!fits(column, *result))
        return "超出范围，" + range(column);
    return std::nullopt;
}

std::optional<Value> fromDatabase(const Column &column, const Value &value)
{
    const std::optional<Value> decoded = coded(column, value, &ColumnCodec::decode);
    // A stored number is cut toward zero, 3.7 to 3, where converted() would give nothing for a
    // fraction.
    if (decoded && decoded->isNumber() && column.type == ColumnType::Long)
        return Value(decoded->toInteger());
    return decoded ? converted(column, *decoded) : std::nullopt;
}

std::optional<Value> toDatabase(const Column &column, const Value &value)
{
    // Applies the codec alone; conversion and limits are the part of accepted().
    return coded(column, value, &ColumnCodec::encode);
}

Value initial(const Column &column)
{
    // A default that does not convert to the column's type becomes null.
    return converted(column, column.initialToday ? Value(wallclock::today()) : column.initial)
        .value_or(Value());
}

} // namespace column_values
