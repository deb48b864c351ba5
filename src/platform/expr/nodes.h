#pragma once

#include "platform/expr/expression.h"
#include "platform/expr/operators.h"

#include <vector>

// The tree that an expression is compiled to. A chain of operators is one node, so that the depth of the
// tree is bounded by the nesting that the parser allows.
namespace expr {

// The row that is being evaluated.
struct Place {
    const ExpressionSource &source;
    int row;
};

} // namespace expr

struct Expression::Node {
    virtual ~Node() = default;

    virtual Value value(const expr::Place &at) const = 0;
    virtual expr::Truth test(const expr::Place &at) const { return expr::truthOf(value(at)); }
    virtual const Value *constant() const { return nullptr; }
    virtual std::optional<int> fieldHandle() const { return std::nullopt; }
    virtual QList<TextSearch> textSearches() const { return {}; }

    mutable bool running = false; // kept on the root, to stop a computed field that refers to itself
};

namespace expr {

using NodePointer = std::shared_ptr<const Expression::Node>;
using Nodes = std::vector<NodePointer>;

struct Term {
    Arithmetic operation;
    NodePointer operand;
};

// A test of a subject: all of its comparisons must hold.
using Criterion = std::vector<std::pair<Relation, NodePointer>>;

struct Branch {
    std::vector<Criterion> criteria; // any of them selects the branch
    NodePointer result;
};

NodePointer makeConstant(Value value);
NodePointer makeField(int handle);
NodePointer makeComputed(std::function<Value(const Place &)> compute);
NodePointer makeCalculation(NodePointer first, std::vector<Term> terms);
NodePointer makeComparison(Relation relation, NodePointer left, NodePointer right);
NodePointer makeLike(NodePointer subject, NodePointer pattern);
NodePointer makeAnyCriterion(NodePointer subject, std::vector<Criterion> criteria); // in, between
NodePointer makeNot(NodePointer operand);
NodePointer makeAnd(Nodes operands);
NodePointer makeOr(Nodes operands);
NodePointer makeCase(NodePointer subject, std::vector<Branch> branches, NodePointer otherwise);

} // namespace expr
