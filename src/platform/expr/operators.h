#pragma once

#include "platform/core/value.h"

// What the operators of the expression language do to values. None of these throws: a null operand, one
// of the wrong type, division by zero and overflow all give null, and the last three note why.
namespace expr {

enum class Truth { False, True, Unknown };
enum class Arithmetic { Add, Subtract, Multiply, Divide, Remainder };
enum class Relation { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

constexpr Truth toTruth(bool holds)
{
    return holds ? Truth::True : Truth::False;
}
Truth truthOf(const Value &value);

// Why an operation gave null although its operands had values, for the evaluation that a FaultNote
// watches; the first reason counts.
void noteFault(const char *why);
class FaultNote
{
public:
    explicit FaultNote(QString *note);
    FaultNote(const FaultNote &) = delete;
    ~FaultNote();

private:
    QString *m_previous;
};

// A number as an exact decimal; nothing for any other value.
std::optional<Decimal> exactNumber(const Value &value);
Value calculate(Arithmetic operation, const Value &a, const Value &b);

// A text that meets a number, date or time is read as one.
Truth compare(Relation relation, const Value &a, const Value &b);
Truth satisfies(Relation relation, std::partial_ordering order);

} // namespace expr
