#include "platform/data/column_values.h"

#include "platform/core/clock.h"

#include <stdexcept>

namespace column_values {
namespace {

std::optional<Value> converted(const Column &column, const Value &value)
{
    const std::optional<Value> result = value.convertedTo(column.valueType());
    if (!result || result->isNull() || column.type != ColumnType::Decimal)
        return result;
    try {
        return Value(result->toDecimal().rounded(column.size));
    } catch (const std::overflow_error &) {
        return std::nullopt;
    }
}

bool isTooLong(const Column &column, const QString &text)
{
    // The database counts a character outside the basic plane once.
    return column.size > 0 && text.size() > column.size && text.toUcs4().size() > column.size;
}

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
    std::optional<Value> result = converted(column, value);
    if (result && result->isText() && isTooLong(column, result->toText()))
        result.reset();
    return result;
}

std::optional<Value> fromDatabase(const Column &column, const Value &value)
{
    const std::optional<Value> decoded = coded(column, value, &ColumnCodec::decode);
    if (decoded && decoded->isNumber() && column.type == ColumnType::Long)
        return Value(decoded->toInteger());
    return decoded ? converted(column, *decoded) : std::nullopt;
}

std::optional<Value> toDatabase(const Column &column, const Value &value)
{
    return coded(column, value, &ColumnCodec::encode);
}

Value initial(const Column &column)
{
    return converted(column, column.initialToday ? Value(wallclock::today()) : column.initial)
        .value_or(Value());
}

} // namespace column_values
