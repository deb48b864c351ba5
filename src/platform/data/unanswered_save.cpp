#include "platform/data/unanswered_save.h"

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
        if (!column.identity && !write.drawn.contains(column.name) &&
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

void takeOver(const Write &write, RowStore &store)
{
    dropDeleted(write, store);
    const RowStore &sent = *write.sent;
    for (int sentRow = sent.nextChangedRow(0); sentRow > 0; sentRow = sent.nextChangedRow(sentRow)) {
        if (const int row = store.rowOfId(sent.rowId(sentRow))) {
            takeOverRow(write, store, sentRow, row);
        } else if (write.dropped == Dropped::IsDeleted && isNew(sent.rowState(sentRow))) {
            const int standIn = store.insertRow();
            takeOverRow(write, store, sentRow, standIn);
            store.deleteRow(standIn);
        }
    }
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
        if (stored && now && now->store)
            takeOver(write, *now->store);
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
