#pragma once

#include "platform/expr/nodes.h"

// sum, count, min, max and avg over a span of rows. Nulls are passed over.
namespace expr {

enum class Aggregate { Sum, Count, Min, Max, Average };

std::optional<Aggregate> findAggregate(const QString &name);
NodePointer makeAggregate(Aggregate kind, NodePointer operand, ExpressionSource::Range range, int group);

} // namespace expr
