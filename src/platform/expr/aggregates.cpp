/*
 * Works out sum, count, min, max and avg as a node of an expression tree. A name is turned into a
 * kind, and the kind is wrapped with an operand, a range and a group. On evaluation the source
 * says which rows are covered, the operand runs on each, and the values are folded into one result
 * that the node remembers.
 */
#include "platform/expr/aggregates.h"

#include <map>

namespace expr {
namespace {

class AggregateNode final : public Expression::Node
{
public:
    AggregateNode(Aggregate kind, NodePointer operand, ExpressionSource::Range range, int group)
        : m_kind(kind), m_operand(std::move(operand)), m_range(range), m_group(group)
    {}

    Value value(const Place &at) const override
    {
        const quint64 revision = at.source.revision();
        // The key below holds only row numbers, so results from another source or revision must be
        // dropped first.
        if (m_source != &at.source || m_revision != revision) {
            m_results.clear();
            m_source = &at.source;
            m_revision = revision;
        }
        const ExpressionSource::RowSpan span = at.source.span(m_range, m_group, at.row);
        // Rows with the same span share one result, so a total shown on 50 rows is computed once.
        const std::pair key(span.first, span.last);
        if (const auto known = m_results.find(key); known != m_results.end())
            return known->second;
        return m_results[key] = compute(at.source, span);
    }

private:
    Value compute(const ExpressionSource &source, ExpressionSource::RowSpan span) const
    {
        const bool adds = m_kind == Aggregate::Sum || m_kind == Aggregate::Average;
        // With nothing to fold, sum gives 0, min and max give null, and avg divides 0 by 0, which
        // is null.
        Value result = adds ? Value(0) : Value();
        int count = 0;
        for (int row = span.first; row <= span.last; ++row) {
            Value item = m_operand->value({source, row});
            if (item.isNull())
                continue;
            // One value that is not a number makes the whole result null.
            if (adds && !item.isNumber())
                return {};
            if (adds)
                result = calculate(Arithmetic::Add, result, item);
            else if (count == 0 || (m_kind == Aggregate::Min ? item < result : item > result))
                result = std::move(item);
            // Nulls are not counted, so 4, null, 6 averages to 10 / 2 = 5.
            ++count;
        }
        if (m_kind == Aggregate::Count)
            return count;
        return m_kind == Aggregate::Average ? calculate(Arithmetic::Divide, result, count) : result;
    }

    Aggregate m_kind;
    NodePointer m_operand;
    ExpressionSource::Range m_range;
    int m_group;

    mutable const ExpressionSource *m_source = nullptr;
    mutable quint64 m_revision = 0;
    mutable std::map<std::pair<int, int>, Value> m_results; // by first and last row
};

} // namespace

std::optional<Aggregate> findAggregate(const QString &name)
{
    // With a plain Aggregate as the value type, an unknown name would come back as Sum instead of
    // nothing.
    static const QHash<QString, std::optional<Aggregate>> aggregates{{"sum", Aggregate::Sum},
                                                                     {"count", Aggregate::Count},
                                                                     {"min", Aggregate::Min},
                                                                     {"max", Aggregate::Max},
                                                                     {"avg", Aggregate::Average}};
    return aggregates.value(name);
}

NodePointer makeAggregate(Aggregate kind, NodePointer operand, ExpressionSource::Range range, int group)
{
    return std::make_shared<AggregateNode>(kind, std::move(operand), range, group);
}

} // namespace expr
