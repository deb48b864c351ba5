/*
 * Keeps cells in columns addressed by slot and the order of rows in lists of slots, so that
 * sorting, filtering and deleting move slot numbers, not cells. A shown row is in m_live and
 * m_primary, a filtered one in m_live and m_filtered, a deleted one in m_deleted alone. An edited
 * row has a second slot for its original cells, which has id 0 and is in none of these lists.
 */
#include "platform/data/row_set.h"

#include <algorithm>
#include <numeric>

quint64 nextSerial()
{
    static quint64 last = 0;
    return ++last;
}

RowSet::RowSet(std::vector<CellColumn> columns, int rowCount)
    : m_columns(std::move(columns)), m_rows(size_t(rowCount)), m_live(size_t(rowCount))
{
    for (CellColumn &column : m_columns)
        column.squeeze();
    for (Row &row : m_rows)
        row.id = nextSerial();
    std::iota(m_live.begin(), m_live.end(), Slot(0));
    m_primary = m_live;
}

const SlotList &RowSet::buffer(Buffer buffer) const
{
    return buffer == Buffer::Primary ? m_primary : buffer == Buffer::Filtered ? m_filtered : m_deleted;
}

bool RowSet::differs(Slot slot, int column) const
{
    return m_originals.contains(slot) && value(slot, column) != original(slot, column);
}

void RowSet::edit(Slot slot, int column, const Value &newValue)
{
    if (value(slot, column) == newValue)
        return;
    // Only the first change copies the row: 5 edited to 7 and then to 9 keeps the original 5.
    // Editing it back to 5 still leaves the row marked as changed.
    if (!m_originals.contains(slot)) {
        const Slot copy = allocate();
        copyCells(slot, copy);
        m_originals.insert(slot, copy);
    }
    if (const auto stored = m_stored.find(slot); stored != m_stored.end())
        stored->remove(column);
    m_columns[size_t(column)].set(slot, newValue);
    setState(slot, isNew(state(slot)) ? RowState::NewChanged : RowState::Changed);
}

void RowSet::setState(Slot slot, RowState state)
{
    m_rows[slot].state = state;
    if (!isChanged(state))
        dropOriginals(slot);
    contentChanged();
}

void RowSet::restore(Slot slot)
{
    // Has to precede setState(), which releases the slot that holds the originals.
    if (m_originals.contains(slot))
        copyCells(m_originals.value(slot), slot);
    setState(slot, isNew(state(slot)) ? RowState::New : RowState::Unchanged);
}

void RowSet::markSaved()
{
    discard(Buffer::Deleted, 0, int(m_deleted.size()));
    for (const Slot slot : m_live) {
        if (!isChanged(state(slot)))
            continue;
        const QHash<int, Value> stored = m_stored.value(slot);
        for (auto cell = stored.begin(); cell != stored.end(); ++cell)
            m_columns[size_t(cell.key())].set(slot, cell.value());
        setState(slot, RowState::Unchanged);
    }
}

// If B and then C are deleted from A, B, C, both at position 1, C returns to 1 and then B to 1,
// which gives A, B, C again.
void RowSet::revertChanges()
{
    // The last deleted first, each where it stood, so that the rows are again in the order shown before.
    while (!m_deleted.empty())
        undelete(int(m_deleted.size()) - 1,
                 std::min(m_rows[m_deleted.back()].removedFrom, int(m_primary.size())));
    // Released slots stay in the lists until the loop is over, since erasing here would disturb
    // it. Their id 0 marks them for the step below.
    for (const Slot slot : m_live) {
        if (isNew(state(slot)))
            release(slot);
        else if (state(slot) == RowState::Changed)
            restore(slot);
    }
    for (SlotList *list : {&m_live, &m_primary, &m_filtered})
        std::erase_if(*list, [this](Slot slot) { return id(slot) == 0; });
    contentChanged();
}

void RowSet::insert(int position, const ValueList &values, RowState state)
{
    const Slot slot = allocate();
    for (size_t column = 0; column < m_columns.size(); ++column)
        m_columns[column].set(slot, values.value(qsizetype(column)));
    m_rows[slot] = {nextSerial(), state};
    place(slot, position);
}

void RowSet::remove(int position)
{
    const Slot slot = m_primary[size_t(position)];
    // Has to come before the erase in m_primary, where findLive() looks up the slot at this
    // position.
    m_live.erase(findLive(position));
    m_primary.erase(m_primary.begin() + position);
    m_rows[slot].removedFrom = position;
    if (isNew(state(slot)))
        release(slot);
    else
        m_deleted.push_back(slot);
    contentChanged();
}

void RowSet::undelete(int deletedPosition, int position)
{
    place(m_deleted[size_t(deletedPosition)], position);
    m_deleted.erase(m_deleted.begin() + deletedPosition);
}

void RowSet::discard(Buffer from, int position, int count)
{
    const auto first = buffer(from).begin() + position;
    std::for_each(first, first + count, [this](Slot slot) { release(slot); });
    for (SlotList *list : {&m_live, &m_primary, &m_filtered, &m_deleted})
        std::erase_if(*list, [this](Slot slot) { return id(slot) == 0; });
    contentChanged();
}

void RowSet::reorder(SlotList live)
{
    // The flags are taken from m_primary, so filtered rows stay filtered in the new order. The
    // list passed in has to hold the same slots as m_live.
    std::vector<quint8> shown(slotCount());
    for (const Slot slot : m_primary)
        shown[slot] = true;
    m_live = std::move(live);
    show(shown);
}

void RowSet::show(const std::vector<quint8> &shown)
{
    m_primary.clear();
    m_filtered.clear();
    for (const Slot slot : m_live)
        (shown[slot] ? m_primary : m_filtered).push_back(slot);
    // The content revision stays, as no cell or state has changed.
    m_revision = nextSerial();
}

Slot RowSet::allocate()
{
    // The columns and m_rows grow together, so that one slot number fits them all. A reused slot
    // was emptied by release().
    if (m_free.empty()) {
        for (CellColumn &column : m_columns)
            column.appendNull();
        m_rows.emplace_back();
        return Slot(m_rows.size() - 1);
    }
    const Slot slot = m_free.back();
    m_free.pop_back();
    return slot;
}

void RowSet::release(Slot slot)
{
    // This calls release() again for the slot of the originals, and ends there, as that slot has
    // no originals itself.
    dropOriginals(slot);
    for (CellColumn &column : m_columns)
        column.set(slot, {});
    m_rows[slot] = {};
    m_free.push_back(slot);
}

void RowSet::dropOriginals(Slot slot)
{
    m_stored.remove(slot);
    if (m_originals.contains(slot))
        release(m_originals.take(slot));
}

void RowSet::copyCells(Slot from, Slot to)
{
    for (CellColumn &column : m_columns)
        column.copy(from, to);
}

void RowSet::place(Slot slot, int position)
{
    // With A, F, B live and F filtered out, X placed at 1 goes before B in both lists: A, F, X, B
    // and A, X, B. m_live comes first, as findLive() needs m_primary unchanged.
    m_live.insert(findLive(position), slot);
    m_primary.insert(m_primary.begin() + position, slot);
    contentChanged();
}

// Only filtered rows can push a shown row back, so the search starts at its own position.
SlotList::iterator RowSet::findLive(int position)
{
    // There is no shown row at this position to look for, so the new one goes behind the filtered
    // rows too.
    if (size_t(position) == m_primary.size())
        return m_live.end();
    return std::find(m_live.begin() + position, m_live.end(), m_primary[size_t(position)]);
}
