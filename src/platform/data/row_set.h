#pragma once

#include "platform/data/cell_column.h"
#include "platform/data/row_state.h"

// A number that is greater than all given before, for revisions and row ids.
quint64 nextSerial();

// The rows behind one or more stores: their cells, states, originals and order. Positions and columns
// count from 0 here and are not checked.
class RowSet
{
public:
    RowSet() = default;
    explicit RowSet(int columnCount) : m_columns(size_t(columnCount)) {}
    // Rows as they were read: all unchanged and shown.
    RowSet(std::vector<CellColumn> columns, int rowCount);

    const SlotList &buffer(Buffer buffer) const;
    // The shown and the filtered rows in their common order, so that a new filter needs no new sort.
    const SlotList &live() const { return m_live; }
    size_t slotCount() const { return m_rows.size(); }
    quint64 id(Slot slot) const { return m_rows[slot].id; }
    quint64 revision() const { return m_revision; }
    // Does not change with sorting and filtering.
    quint64 contentRevision() const { return m_contentRevision; }

    const CellColumn &cells(int column) const { return m_columns[size_t(column)]; }
    Value value(Slot slot, int column) const { return cells(column).value(slot); }
    Value original(Slot slot, int column) const { return value(originalSlot(slot), column); }
    // Where the row's cells as read lie: its own slot unless it has been edited.
    Slot originalSlot(Slot slot) const { return m_originals.value(slot, slot); }
    bool differs(Slot slot, int column) const;
    RowState state(Slot slot) const { return m_rows[slot].state; }

    // Keeps the originals and marks the row as changed, unless the cell holds this value already.
    void edit(Slot slot, int column, const Value &value);
    // A state without changes makes the present values the originals.
    void setState(Slot slot, RowState state);
    void restore(Slot slot);
    // What the database made of a written value. It replaces the cell at markSaved(), unless the cell is
    // edited before that.
    void noteStored(Slot slot, int column, const Value &value) { m_stored[slot].insert(column, value); }
    void forgetStored() { m_stored.clear(); }
    void markSaved();
    // Back to the rows as they were read or last saved: new rows go, changed and deleted ones come back
    // as they were, the deleted ones at the end.
    void revertChanges();

    void insert(int position, const ValueList &values, RowState state);
    // A new row has nothing to delete in the database, so it is simply gone.
    void remove(int position);
    // Where a deleted row stood when it was deleted.
    int removedFrom(Slot slot) const { return m_rows[slot].removedFrom; }
    void undelete(int deletedPosition, int position);
    void discard(Buffer buffer, int position, int count);
    void reorder(SlotList live);
    // One flag for each slot; the live rows whose flag is set are shown.
    void show(const std::vector<quint8> &shown);

private:
    struct Row {
        quint64 id = 0; // 0: the slot holds originals or is free
        RowState state = RowState::Unchanged;
        int removedFrom = 0;
    };

    Slot allocate();
    void release(Slot slot);
    void dropOriginals(Slot slot);
    void copyCells(Slot from, Slot to);
    void place(Slot slot, int position);
    SlotList::iterator findLive(int position);
    void contentChanged() { m_revision = m_contentRevision = nextSerial(); }

    std::vector<CellColumn> m_columns;
    std::vector<Row> m_rows;
    SlotList m_live, m_primary, m_filtered, m_deleted, m_free;
    QHash<Slot, Slot> m_originals; // only of edited rows
    QHash<Slot, QHash<int, Value>> m_stored;
    quint64 m_revision = nextSerial();
    quint64 m_contentRevision = m_revision;
};
