/*
 * Builds the nodes for function calls in expressions. A shared table maps lower-case names to
 * argument limits and a factory, which turns argument nodes into a result node; the formulas run
 * later, when that node is evaluated at a place. The wrappers decide how arguments are treated:
 * `pure` evaluates them first and may fold the call into a constant, `live` hands over the
 * unevaluated nodes, and `reading` takes none and asks the place or the clock. Registered
 * functions join the same table, so a lookup does not tell them from built-in ones.
 */
#include "platform/expr/functions.h"

#include "platform/core/clock.h"
#include "platform/core/colors.h"
#include "platform/core/encodings.h"
#include "platform/expr/format.h"

#include <QVarLengthArray>

#include <algorithm>
#include <span>
#include <stdexcept>

namespace expr {
namespace {

using Arguments = std::span<const Value>;
using Formula = Value (*)(Arguments);

// Evaluates from left to right and stops at the first null, so a formula never has to handle null
// and the arguments after it are not evaluated. `valueOf` either reads a constant or evaluates the
// node at a place.
template <class ValueOf>
Value applyFormula(Formula formula, const Nodes &arguments, const ValueOf &valueOf)
{
    QVarLengthArray<Value, 3> values;
    for (const NodePointer &argument : arguments) {
        values.append(valueOf(*argument));
        if (values.last().isNull())
            return {};
    }
    try {
        // The span points into the local array, so a formula must not keep it beyond the call.
        return formula({values.data(), values.data() + values.size()});
    } catch (const std::overflow_error &) {
        // An overflow turns into null plus a noted fault; other exceptions pass through to the
        // caller.
        noteFault("数值太大");
        return {};
    }
}

// Depends on its arguments alone, and gives null when one of them is null.
Function pure(int fewest, int most, Formula formula)
{
    return {fewest, most, [formula](const Nodes &arguments) {
                // With constant arguments alone, the formula runs while the node is built:
                // left("abc", 2) becomes the constant "ab". A null result is folded just when a
                // null argument explains it.
                if (std::ranges::all_of(arguments, &Expression::Node::constant)) {
                    Value folded =
                        applyFormula(formula, arguments, [](const auto &node) { return *node.constant(); });
                    // A fault is noted where it is met, so that one is left to the evaluation.
                    if (!folded.isNull() || std::ranges::any_of(arguments, [](const NodePointer &node) {
                            return node->constant()->isNull();
                        }))
                        return makeConstant(std::move(folded));
                }
                return makeComputed([formula, arguments](const Place &at) {
                    return applyFormula(formula, arguments, [&](const auto &node) { return node.value(at); });
                });
            }};
}

Function pure(int count, Formula formula)
{
    return pure(count, count, formula);
}

// Evaluated anew for each row, and evaluates its arguments itself.
Function live(int count, Value (*compute)(const Place &, const Nodes &))
{
    return {count, count, [compute](const Nodes &arguments) {
                return makeComputed([compute, arguments](const Place &at) { return compute(at, arguments); });
            }};
}

// The result depends on the place or the clock, so it is computed at each evaluation and not
// folded.
Function reading(Value (*read)(const Place &))
{
    return {0, 0, [read](const Nodes &) { return makeComputed(read); }};
}

// A negative count becomes 0, because QString's left, right and mid take a negative length to mean
// the whole rest of the text.
int lengthOf(const Value &count)
{
    return std::max(count.toInt(), 0);
}

// Positions count from 1: "hello" with start 2 and length 3 gives "ell". A start below 1 gives
// empty text, and without a length the text's own size is enough to reach its end.
Value middle(Arguments a)
{
    const QString text = a[0].toText();
    const int start = a[1].toInt();
    return start < 1 ? QString() : text.mid(start - 1, a.size() > 2 ? lengthOf(a[2]) : text.size());
}

// Text that is no number counts as 0.
Value asNumber(const Value &value)
{
    if (value.isText())
        return Decimal::parse(value.toText()).value_or(0);
    return exactNumber(value);
}

// Narrows to qint64 when the number survives the round trip; a whole number beyond that range
// stays a Decimal.
Value wholeNumber(const Decimal &whole)
{
    const qint64 narrow = whole.toInteger();
    return Decimal(narrow) == whole ? Value(narrow) : Value(whole);
}

// -2.7 gives -2 here, while `roundedDown` gives -3. Text goes through `asNumber`, so text that is
// no number gives 0.
Value towardZero(Arguments a)
{
    const auto number = exactNumber(asNumber(a[0]));
    return number ? wholeNumber(number->truncated(0)) : Value();
}

Value roundedDown(Arguments a)
{
    const auto number = exactNumber(a[0]);
    if (!number)
        return {};
    const Decimal whole = number->truncated(0);
    // Truncation moves towards zero, so a negative fraction ends up too high: -2.7 becomes -2,
    // which is greater, and 1 is taken off to reach -3. 2.7 and -3 need no correction.
    return wholeNumber(whole > *number ? whole - 1 : whole);
}

Value rounded(Arguments a)
{
    constexpr int mostPlaces = 18;
    const auto number = exactNumber(a[0]);
    // The places default to 0 and are held between -18 and 18, so a request for 50 places rounds
    // to 18.
    const int places = a.size() > 1 ? std::clamp(a[1].toInt(), -mostPlaces, mostPlaces) : 0;
    return number ? Value(number->rounded(places)) : Value();
}

Value absolute(Arguments a)
{
    return calculate(Arithmetic::Multiply, a[0], a[0] < Value(0) ? -1 : 1);
}

// The part is a template argument rather than a capture, so that each instance is a plain function
// and fits `Formula`. The parameter's type also selects the overload without a calendar. An
// invalid date gives null.
template <int (QDate::*part)() const>
Value datePart(Arguments a)
{
    const QDate date = a[0].toDate();
    return date.isValid() ? Value((date.*part)()) : Value();
}

template <int (QTime::*part)() const>
Value timePart(Arguments a)
{
    const QTime time = a[0].toTime();
    return time.isValid() ? Value((time.*part)()) : Value();
}

// Evaluates just the branch that is taken. An Unknown condition takes the third argument, as False
// does.
Value choose(const Place &at, const Nodes &a)
{
    return a[a[0]->test(at) == Truth::True ? 1 : 2]->value(at);
}

// Splits at the first dot and keeps later dots in the property: " Name.Column.Width " asks for
// "column.width" of "name".
Value objectProperty(const Place &at, const Nodes &a)
{
    const QString path = a[0]->value(at).toText().trimmed().toLower();
    return at.source.objectProperty(path.section(u'.', 0, 0), path.section(u'.', 1));
}

// Needs the field itself, not its value, so anything but a bare field is refused while the node is
// built.
NodePointer lookUpDisplay(const Nodes &a)
{
    const auto handle = a[0]->fieldHandle();
    if (!handle)
        return nullptr;
    return makeComputed([field = *handle](const Place &at) { return at.source.displayValue(field, at.row); });
}

// The table is a local static, so it exists as soon as it is first asked for, even by a
// registration that runs during static initialization.
QHash<QString, Function> &functions()
{
    using A = Arguments;
    // Lambdas without captures convert to `Formula`. In "pos", adding 1 makes positions count from
    // 1 and turns indexOf's -1 into 0 for text that is not found.
    static QHash<QString, Function> table{
        {"if", live(3, choose)},
        {"isnull",
         live(1, [](const Place &at, const Nodes &a) -> Value { return a[0]->value(at).isNull(); })},

        {"lower", pure(1, [](A a) -> Value { return a[0].toText().toLower(); })},
        {"upper", pure(1, [](A a) -> Value { return a[0].toText().toUpper(); })},
        {"trim", pure(1, [](A a) -> Value { return a[0].toText().trimmed(); })},
        {"left", pure(2, [](A a) -> Value { return a[0].toText().left(lengthOf(a[1])); })},
        {"right", pure(2, [](A a) -> Value { return a[0].toText().right(lengthOf(a[1])); })},
        {"mid", pure(2, 3, middle)},
        {"pos", pure(2, [](A a) -> Value { return a[0].toText().indexOf(a[1].toText()) + 1; })},
        {"len", pure(1, [](A a) -> Value { return a[0].toText().size(); })},
        {"lena", pure(1, [](A a) -> Value { return encodings::byteLength(a[0].toText()); })},
        {"string",
         pure(1, 2, [](A a) -> Value { return formatValue(a[0], a.size() > 1 ? a[1].toText() : ""); })},
        {"bitmap", pure(1, [](A a) -> Value { return a[0].toText(); })},

        {"number", pure(1, [](A a) { return asNumber(a[0]); })},
        {"long", pure(1, towardZero)},
        {"int", pure(1, roundedDown)},
        {"round", pure(1, 2, rounded)},
        {"abs", pure(1, absolute)},
        {"mod", pure(2, [](A a) { return calculate(Arithmetic::Remainder, a[0], a[1]); })},
        {"rgb", pure(3, [](A a) -> Value { return colors::rgb(a[0].toInt(), a[1].toInt(), a[2].toInt()); })},

        {"today", reading([](const Place &) -> Value { return wallclock::today(); })},
        {"now", reading([](const Place &) -> Value { return wallclock::now(); })},
        {"date", pure(1, [](A a) -> Value { return a[0].toDate(); })},
        {"year", pure(1, datePart<&QDate::year>)},
        {"month", pure(1, datePart<&QDate::month>)},
        {"day", pure(1, datePart<&QDate::day>)},
        {"hour", pure(1, timePart<&QTime::hour>)},
        {"minute", pure(1, timePart<&QTime::minute>)},
        {"second", pure(1, timePart<&QTime::second>)},

        {"getrow", reading([](const Place &at) -> Value { return at.row; })},
        {"currentrow", reading([](const Place &at) -> Value { return at.source.currentRow(); })},
        {"rowcount", reading([](const Place &at) -> Value { return at.source.rowCount(); })},
        {"page", reading([](const Place &at) -> Value { return at.source.page(at.row); })},
        {"pagecount", reading([](const Place &at) -> Value { return at.source.pageCount(); })},
        {"lookupdisplay", {1, 1, lookUpDisplay}},
        {"describe", live(1, objectProperty)},
    };
    return table;
}

// Unlike `pure`, passes nulls on to the function and folds nothing. The try covers the whole body,
// so a standard exception from evaluating an argument also ends as null.
Value callRegistered(const std::function<Value(const ValueList &)> &function, const Nodes &arguments,
                     const Place &at)
try {
    ValueList values;
    for (const NodePointer &argument : arguments)
        values.append(argument->value(at));
    return function(values);
} catch (const std::exception &) {
    return {};
}

} // namespace

// The pointer leads into the shared table, where a later insertion can move the entries; use it
// before anything else is registered.
const Function *findFunction(const QString &name)
{
    const auto found = functions().constFind(name);
    return found == functions().cend() ? nullptr : &*found;
}

} // namespace expr

void Expression::registerFunction(const QString &name, int argumentCount,
                                  std::function<Value(const ValueList &)> function)
{
    using namespace expr;
    const auto call = [function = std::move(function)](const Nodes &arguments) {
        // Each node holds its own copy of the function and the arguments, so replacing the table
        // entry later does not affect nodes already built.
        return makeComputed([=](const Place &at) { return callRegistered(function, arguments, at); });
    };
    // Replaces an entry of the same name, a built-in one included. The name is lowered because the
    // tokenizer gives names in lower case.
    functions().insert(name.toLower(), {argumentCount, argumentCount, call});
}
