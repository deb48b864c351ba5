/*
 * Applies arithmetic and comparisons to two values. calculate tries 64-bit integers first and
 * falls back to exact decimals, while compare brings a text and a value of another kind to one
 * type before it orders them. Failed arithmetic comes back as null, and its reason goes to the
 * string that the innermost live FaultNote on this thread points at.
 */
#include "platform/expr/operators.h"

#include <stdexcept>
#include <utility>

namespace expr {
namespace {

// Null while no FaultNote is alive; noteFault then does nothing.
thread_local QString *faultNote = nullptr;

// Nothing when the result needs a decimal.
std::optional<qint64> calculateWhole(Arithmetic operation, qint64 a, qint64 b)
{
    qint64 result = 0;
    switch (operation) {
    case Arithmetic::Add:
        return __builtin_add_overflow(a, b, &result) ? std::nullopt : std::optional(result);
    case Arithmetic::Subtract:
        return __builtin_sub_overflow(a, b, &result) ? std::nullopt : std::optional(result);
    case Arithmetic::Multiply:
        return __builtin_mul_overflow(a, b, &result) ? std::nullopt : std::optional(result);
    case Arithmetic::Divide:
        // 7 / 2 leaves a remainder and goes on to decimals. Requiring b > 0 keeps out zero, and
        // also the lowest integer divided by -1, which overflows.
        return b > 0 && a % b == 0 ? std::optional(a / b) : std::nullopt;
    case Arithmetic::Remainder:
        return b > 0 ? std::optional(a % b) : std::nullopt;
    }
    return std::nullopt;
}

// An empty quotient or remainder breaks out of the switch to the note about a zero divisor; an
// overflow in Decimal lands in the handler.
Value calculateExact(Arithmetic operation, const Decimal &a, const Decimal &b)
try {
    switch (operation) {
    case Arithmetic::Add:
        return a + b;
    case Arithmetic::Subtract:
        return a - b;
    case Arithmetic::Multiply:
        return a * b;
    case Arithmetic::Divide:
        if (const auto quotient = a.dividedBy(b))
            return *quotient; // without trailing zeros
        break;
    case Arithmetic::Remainder:
        if (const auto remainder = a.remainder(b))
            return *remainder;
        break;
    }
    noteFault("除数为零");
    return {};
} catch (const std::overflow_error &) {
    noteFault("数值太大");
    return {};
}

Value readLike(const Value &text, const Value &other)
{
    // A text that meets an integer is read as a decimal too, so that "1.5" is not forced into a
    // whole number before it is compared with 1.
    if (other.isNumber())
        return text.convertedTo(Value::Type::Decimal);
    return text.convertedTo(other.type() == Value::Type::Date ? Value::Type::DateTime : other.type());
}

} // namespace

void noteFault(const char *why)
{
    // A string that already has text is left alone, so the caller must hand in an empty one to
    // learn the reason.
    if (faultNote && faultNote->isEmpty())
        *faultNote = QString::fromUtf8(why);
}

// Notes nest: each remembers the one before it, so they must end in the reverse order of their
// creation, as locals do.
FaultNote::FaultNote(QString *note) : m_previous(std::exchange(faultNote, note)) {}

FaultNote::~FaultNote()
{
    faultNote = m_previous;
}

Truth truthOf(const Value &value)
{
    // -1 counts as true like any other number but 0; a text or a date is Unknown, as null is.
    return value.isNumber() ? toTruth(value != Value(0)) : Truth::Unknown;
}

std::optional<Decimal> exactNumber(const Value &value)
{
    if (const Decimal *number = value.getIf<Decimal>())
        return *number;
    if (const qint64 *whole = value.getIf<qint64>())
        return Decimal(*whole);
    if (const double *number = value.getIf<double>())
        return Decimal::fromDouble(*number);
    return std::nullopt;
}

Value calculate(Arithmetic operation, const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull())
        return {};
    // One text is enough to join: "1" + 2 gives "12", not 3. Nulls are sorted out before this, so
    // a text plus null is null.
    if (operation == Arithmetic::Add && (a.isText() || b.isText()))
        return QString(a.toText() + b.toText());
    if (a.type() == Value::Type::Integer && b.type() == Value::Type::Integer) {
        if (const auto whole = calculateWhole(operation, a.toInteger(), b.toInteger()))
            return *whole;
    }
    const auto left = exactNumber(a);
    const auto right = exactNumber(b);
    if (left && right)
        return calculateExact(operation, *left, *right);
    noteFault("有不是数字的值");
    return {};
}

Truth compare(Relation relation, const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull())
        return Truth::Unknown;
    if (a.isText() == b.isText())
        return satisfies(relation, a <=> b);
    const Value read = a.isText() ? readLike(a, b) : readLike(b, a);
    if (read.isNull())
        return Truth::Unknown;
    // The converted text stays on its own side, or "5" < 7 would be tested as 7 < 5.
    return satisfies(relation, a.isText() ? read <=> b : a <=> read);
}

Truth satisfies(Relation relation, std::partial_ordering order)
{
    // Without this, NotEqual would hold for values that have no order, since unordered != 0 is
    // true.
    if (order == std::partial_ordering::unordered)
        return Truth::Unknown;
    switch (relation) {
    case Relation::Equal:
        return toTruth(order == 0);
    case Relation::NotEqual:
        return toTruth(order != 0);
    case Relation::Less:
        return toTruth(order < 0);
    case Relation::LessOrEqual:
        return toTruth(order <= 0);
    case Relation::Greater:
        return toTruth(order > 0);
    case Relation::GreaterOrEqual:
        return toTruth(order >= 0);
    }
    return Truth::Unknown;
}

} // namespace expr
