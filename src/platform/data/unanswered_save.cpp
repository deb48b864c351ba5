#include "platform/data/unanswered_save.h"

#include "platform/data/row_writer.h"
#include "platform/data/store_state.h"

#include <memory>

namespace unanswered_save {

struct Access {
    static std::weak_ptr<StoreState> state(const RowStore &store) { return store.d; }
};

namespace {

struct Write {
    std::weak_ptr<StoreState> state;
    QStringList drawn;
    Dropped dropped;
    std::shared_ptr<RowStore> sent;
    std::shared_ptr<RowStore> stored; // the same rows after the database's defaults and rounding
};

// What the user has changed since stays changed; the rest is stored.
void takeOverRow(const Write &write, RowStore &store, int sentRow, int row)
{
    QHash<QString, Value> laterEdits;
    for (const Column &column : write.sent->definition().columns) {
        const Value shown = store.item(row, column.name);
        // A failed save gives back what it filled in, which is no edit of the user's.
        const bool givenBack = shown == write.sent->originalItem(sentRow, column.name);
        if (!column.identity && !write.drawn.contains(column.name) && !givenBack &&
            shown != write.sent->item(sentRow, column.name))
            laterEdits.insert(column.name, shown);
        store.setItem(row, column.name, write.stored->item(sentRow, column.name));
    }
    // No longer new; then these values are its originals.
    for (const RowState state : {RowState::Changed, RowState::Unchanged})
        store.setRowState(row, state);
    for (const auto &[column, value] : laterEdits.asKeyValueRange())
        store.setItem(row, column, value);
}

// A deleted row that a failed deletion has put back on the screen is gone all the same.
void dropDeleted(const Write &write, RowStore &store)
{
    for (int sentRow = 1; sentRow <= write.sent->rowCount(Buffer::Deleted); ++sentRow) {
        const int deleted = store.rowOfId(write.sent->rowId(sentRow, Buffer::Deleted));
        if (deleted > 0)
            store.discardRows(deleted, deleted);
    }
    store.discardRows(1, store.rowCount(Buffer::Deleted), Buffer::Deleted);
}

// Gives the ids of the rows that stay on the screen.
QList<quint64> takeOver(const Write &write, RowStore &store)
{
    dropDeleted(write, store);
    const RowStore &sent = *write.sent;
    QList<quint64> shown;
    for (int sentRow = sent.nextChangedRow(0); sentRow > 0; sentRow = sent.nextChangedRow(sentRow)) {
        if (const int row = store.rowOfId(sent.rowId(sentRow))) {
            takeOverRow(write, store, sentRow, row);
            shown << sent.rowId(sentRow);
        } else if (write.dropped == Dropped::IsDeleted && isNew(sent.rowState(sentRow))) {
            const int standIn = store.insertRow();
            takeOverRow(write, store, sentRow, standIn);
            store.deleteRow(standIn);
        }
    }
    return shown;
}

// Rows that another user has deleted since the commit are taken off the screen; false if there were any.
bool dropGoneSince(StoreState &state, const QList<quint64> &ids)
{
    if (!state.db || ids.isEmpty())
        return true;
    QList<Slot> rows;
    for (const quint64 id : ids) {
        if (const std::optional<Slot> slot = state.slot(state.store->rowOfId(id)))
            rows << *slot;
    }
    // Unread, they are taken to be there: the next write that touches them still matches them.
    const std::optional<QList<Slot>> gone =
        RowWriter(*state.db, state.definition, state.rows()).missing(rows);
    if (!gone || gone->isEmpty())
        return true;
    for (const quint64 id : ids) {
        const int row = state.store->rowOfId(id);
        const std::optional<Slot> slot = state.slot(row);
        if (slot && gone->contains(*slot))
            state.store->discardRows(row, row);
    }
    return false;
}

// Taken at the lost answer, from the store as the transaction sent it.
Transaction::Settler settlerFor(const std::weak_ptr<StoreState> &weak, const QStringList &drawn,
                                Dropped dropped)
{
    const std::shared_ptr<StoreState> state = weak.lock();
    if (!state || !state->store)
        return {};
    Write write{weak, drawn, dropped, std::make_shared<RowStore>(), std::make_shared<RowStore>()};
    write.sent->cloneFrom(*state->store);
    write.stored->cloneFrom(*state->store);
    write.stored->markSaved();
    return [write](bool stored) {
        const std::shared_ptr<StoreState> now = write.state.lock();
        if (!stored || !now || !now->store)
            return true;
        return dropGoneSince(*now, takeOver(write, *now->store));
    };
}

void join(RowStore &store, const QStringList &drawn, Dropped dropped, bool replace)
{
    Transaction *db = store.transaction();
    if (!db)
        return;
    const std::weak_ptr<StoreState> state = Access::state(store);
    db->takesPart(
        state.lock().get(), [state, drawn, dropped] { return settlerFor(state, drawn, dropped); }, replace);
}

} // namespace

void takesPart(RowStore &store, const QStringList &drawn, Dropped dropped)
{
    join(store, drawn, dropped, true);
}

void takesPartAsUsual(RowStore &store)
{
    join(store, {}, Dropped::Stays, false);
}

} // namespace unanswered_save
