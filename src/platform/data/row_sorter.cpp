/*
 * Sorts positions from 0 up rather than the slots themselves: for each key it works out the values
 * of all rows, indexed by position, sorts the positions by them, and at the end turns positions
 * into slots.
 */
#include "platform/data/row_sorter.h"

#include "platform/core/collation.h"

#include <algorithm>
#include <numeric>

namespace {

// Evaluating and collating happen once for each row, not once for each comparison.
std::vector<Value> keyValues(const RowSource &source, const Expression &key)
{
    const SlotList &rows = source.rows();
    const std::optional<int> field = key.bareField();
    const CellColumn *cells = field ? source.cells(*field) : nullptr;
    std::vector<Value> values;
    values.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        // Only a bare column is read straight from its cells; the rest is evaluated, where rows
        // count from 1.
        Value value = cells ? cells->orderValue(rows[i]) : key.evaluate(source, int(i) + 1);
        if (const auto *text = value.getIf<QString>())
            value = collation::sortKey(*text);
        values.push_back(std::move(value));
    }
    return values;
}

// An expression can give values of unrelated types, and sorting needs an order among those too.
bool isLess(const Value &a, const Value &b)
{
    const std::partial_ordering order = a <=> b;
    return order == std::partial_ordering::unordered ? a.type() < b.type() : order < 0;
}

} // namespace

SlotList sortedRows(const RowSource &source, const QList<SortKey> &keys)
{
    const SlotList &rows = source.rows();
    SlotList order(rows.size());
    std::iota(order.begin(), order.end(), Slot(0));
    // The last key is sorted first: a stable sort keeps the order it finds among equals, so the
    // first key, sorted last, decides.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        const std::vector<Value> values = keyValues(source, key->expression);
        std::ranges::stable_sort(order, [&values, descending = key->descending](Slot a, Slot b) {
            // Descending swaps the operands instead of negating the result, so equal rows still
            // keep their order.
            return descending ? isLess(values[b], values[a]) : isLess(values[a], values[b]);
        });
    }
    // With rows {7, 3, 9}, the positions {2, 0, 1} become the slots {9, 7, 3}.
    for (Slot &position : order)
        position = rows[position];
    return order;
}
