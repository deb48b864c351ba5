/*
 * Builds the nodes that an expression is evaluated with. The factories fold constants and prepare
 * patterns once, then capture the operand nodes in lambdas that run for each place. Conditions
 * pass a three-valued Truth among themselves and turn it into a Value on request, with Unknown as
 * null. Bare fields get a shorter path: text conditions read the source's own text where it is
 * offered, and suitable "like" conditions also carry a description as text searches, which "or"
 * can join.
 */
#include "platform/expr/nodes.h"

#include "platform/expr/like_pattern.h"

namespace expr {
namespace {

class Constant final : public Expression::Node
{
public:
    explicit Constant(Value value) : m_value(std::move(value)) {}
    Value value(const Place &) const override { return m_value; }
    // Points into the node, so it is valid no longer than the node lives.
    const Value *constant() const override { return &m_value; }

private:
    Value m_value;
};

class Field final : public Expression::Node
{
public:
    explicit Field(int handle) : m_handle(handle) {}
    Value value(const Place &at) const override { return at.source.field(m_handle, at.row); }
    // Marks a bare field, which lets text conditions and display look-ups go to the source
    // directly.
    std::optional<int> fieldHandle() const override { return m_handle; }

private:
    int m_handle;
};

class Computed final : public Expression::Node
{
public:
    explicit Computed(std::function<Value(const Place &)> compute) : m_compute(std::move(compute)) {}
    Value value(const Place &at) const override { return m_compute(at); }

private:
    std::function<Value(const Place &)> m_compute;
};

// Conditions hand their outcome to each other without making a Value of it.
template <class Test>
class Condition final : public Expression::Node
{
public:
    explicit Condition(Test test) : m_test(std::move(test)) {}
    Truth test(const Place &at) const override { return m_test(at); }
    Value value(const Place &at) const override
    {
        const Truth truth = m_test(at);
        return truth == Truth::Unknown ? Value() : Value(truth == Truth::True);
    }

private:
    Test m_test;
};

// Deduces the lambda's type, so that `Condition` stores it directly and calls it without a
// std::function.
template <class Test>
NodePointer makeCondition(Test test)
{
    return std::make_shared<Condition<Test>>(std::move(test));
}

// A condition that can also be described as text searches.
class Searchable final : public Expression::Node
{
public:
    Searchable(NodePointer condition, QList<TextSearch> searches)
        : m_condition(std::move(condition)), m_searches(std::move(searches))
    {}
    Truth test(const Place &at) const override { return m_condition->test(at); }
    Value value(const Place &at) const override { return m_condition->value(at); }
    // The searches are alternatives: the condition holds where any one of them matches.
    QList<TextSearch> textSearches() const override { return m_searches; }

private:
    NodePointer m_condition;
    QList<TextSearch> m_searches;
};

// Three-valued "or" when `decisive` is True, "and" when it is False.
template <class Items, class Test>
Truth combine(Truth decisive, const Items &items, const Test &test)
{
    // Starts from the opposite of `decisive`, which is also the result for no items: True for
    // "and", False for "or".
    Truth outcome = toTruth(decisive == Truth::False);
    for (const auto &item : items) {
        const Truth truth = test(item);
        if (truth == decisive)
            return truth;
        // Unknown is only remembered, because a later decisive item still overrules it: Unknown
        // and False is False, in either order. A decisive item ends the loop, and the items after
        // it are not evaluated.
        if (truth == Truth::Unknown)
            outcome = truth;
    }
    return outcome;
}

NodePointer makeJunction(Truth decisive, Nodes operands)
{
    // A single operand is returned as it is, which keeps what a wrapper would hide, such as its
    // text searches.
    if (operands.size() == 1)
        return operands.front();
    return makeCondition([decisive, operands = std::move(operands)](const Place &at) {
        return combine(decisive, operands, [&](const NodePointer &operand) { return operand->test(at); });
    });
}

Truth meetsAny(const Value &subject, const std::vector<Criterion> &criteria, const Place &at)
{
    // An "or" of "and"s: each criterion is a list of comparisons that must all hold. A criterion
    // of >= 3 and <= 7 holds for 5; no criteria at all give False.
    return combine(Truth::True, criteria, [&](const Criterion &criterion) {
        return combine(Truth::False, criterion, [&](const auto &comparison) {
            return compare(comparison.first, subject, comparison.second->value(at));
        });
    });
}

Truth isLike(const Value &subject, const LikePattern &pattern)
{
    return subject.isNull() ? Truth::Unknown : toTruth(pattern.matches(subject.toText()));
}

// Null when the node is not constant or its constant is not text. The pointer leads into the node,
// so callers copy the text before they capture it.
const QString *constantText(const NodePointer &node)
{
    return node->constant() ? node->constant()->getIf<QString>() : nullptr;
}

// Tests a bare field on the source's own text when the source offers it, and any other subject on its value.
template <class TextTest, class ValueTest>
NodePointer makeTextCondition(const NodePointer &subject, TextTest testText, ValueTest testValue)
{
    // The handle is looked up once, when the condition is built. If the source offers no text for
    // a row, that row falls back to the value, so both tests must agree on their outcome.
    return makeCondition([=, handle = subject->fieldHandle()](const Place &at) {
        const auto text = handle ? at.source.textField(*handle, at.row) : std::nullopt;
        return text ? testText(*text) : testValue(subject->value(at));
    });
}

} // namespace

NodePointer makeConstant(Value value)
{
    return std::make_shared<Constant>(std::move(value));
}

NodePointer makeField(int handle)
{
    return std::make_shared<Field>(handle);
}

NodePointer makeComputed(std::function<Value(const Place &)> compute)
{
    return std::make_shared<Computed>(std::move(compute));
}

// Terms apply strictly from left to right, and only the constants at the front are folded: 2 + 3 +
// x becomes 5 + x, while x + 2 + 3 keeps both additions.
NodePointer makeCalculation(NodePointer first, std::vector<Term> terms)
{
    auto rest = terms.begin();
    for (; rest != terms.end() && first->constant() && rest->operand->constant(); ++rest) {
        const Value &a = *first->constant();
        const Value &b = *rest->operand->constant();
        Value folded = calculate(rest->operation, a, b);
        // A fault is noted where it is met, so that one is left to the evaluation.
        if (folded.isNull() && !a.isNull() && !b.isNull())
            break;
        // `a` may refer into the node released here, so it must not be used after this line.
        first = makeConstant(std::move(folded));
    }
    // Drops just the folded terms. After a break the faulty term is still first in line and is
    // calculated at evaluation.
    terms.erase(terms.begin(), rest);
    if (terms.empty())
        return first;
    return makeComputed([first, terms = std::move(terms)](const Place &at) {
        Value result = first->value(at);
        for (const Term &term : terms)
            result = calculate(term.operation, result, term.operand->value(at));
        return result;
    });
}

NodePointer makeComparison(Relation relation, NodePointer left, NodePointer right)
{
    // Only constant text on the right takes this path; constant text on the left is compared by
    // value.
    if (const QString *fixed = constantText(right)) {
        return makeTextCondition(
            left,
            [relation, other = *fixed](QStringView text) {
                // The order is by code unit and case-sensitive; comparing the int with 0 turns it
                // into the ordering that `satisfies` takes.
                return satisfies(relation, text.compare(other) <=> 0);
            },
            [relation, other = Value(*fixed)](const Value &value) {
                return compare(relation, value, other);
            });
    }
    return makeCondition(
        [=](const Place &at) { return compare(relation, left->value(at), right->value(at)); });
}

NodePointer makeLike(NodePointer subject, NodePointer pattern)
{
    if (const QString *fixed = constantText(pattern)) {
        const LikePattern prepared(*fixed);
        const NodePointer like = makeTextCondition(
            subject, [prepared](QStringView text) { return toTruth(prepared.matches(text)); },
            [prepared](const Value &value) { return isLike(value, prepared); });
        const std::optional<int> handle = subject->fieldHandle();
        const std::optional<TextSearch> search = handle ? prepared.asSearch(*handle) : std::nullopt;
        // A search needs both a bare field and a pattern that is not General; otherwise the plain
        // condition is enough.
        return search ? std::make_shared<Searchable>(like, QList{*search}) : like;
    }
    // The pattern can differ from row to row, so it is prepared anew at each evaluation. One
    // without text gives Unknown.
    return makeCondition([=](const Place &at) {
        const auto text = pattern->value(at).maybeText();
        return text ? isLike(subject->value(at), LikePattern(*text)) : Truth::Unknown;
    });
}

NodePointer makeAnyCriterion(NodePointer subject, std::vector<Criterion> criteria)
{
    return makeCondition([subject, criteria = std::move(criteria)](const Place &at) {
        return meetsAny(subject->value(at), criteria, at);
    });
}

NodePointer makeNot(NodePointer operand)
{
    return makeCondition([operand](const Place &at) {
        const Truth truth = operand->test(at);
        // The negation of Unknown is Unknown, so "not" does not select a row whose condition could
        // not be decided.
        return truth == Truth::Unknown ? truth : toTruth(truth == Truth::False);
    });
}

// Several operands get no searches, since a list of searches means alternatives and could not say
// that all must match.
NodePointer makeAnd(Nodes operands)
{
    return makeJunction(Truth::False, std::move(operands));
}

NodePointer makeOr(Nodes operands)
{
    // Copies the operands instead of moving them, because the loop below still reads them.
    const NodePointer any = makeJunction(Truth::True, operands);
    QList<TextSearch> searches;
    for (const NodePointer &operand : operands) {
        // One operand without searches leaves the whole "or" without them: a search would miss the
        // rows that only this operand accepts.
        if (operand->textSearches().isEmpty())
            return any;
        searches += operand->textSearches();
    }
    return std::make_shared<Searchable>(any, std::move(searches));
}

NodePointer makeCase(NodePointer subject, std::vector<Branch> branches, NodePointer otherwise)
{
    return makeComputed([subject, otherwise, branches = std::move(branches)](const Place &at) {
        // The subject is evaluated once for all branches. The first branch that is True wins, an
        // Unknown one is passed over, and only the chosen result is evaluated.
        const Value chosen = subject->value(at);
        for (const Branch &branch : branches) {
            if (meetsAny(chosen, branch.criteria, at) == Truth::True)
                return branch.result->value(at);
        }
        return otherwise->value(at);
    });
}

} // namespace expr
