// Retrieving and writing a store's rows.

#include "platform/data/row_reader.h"
#include "platform/data/row_store.h"
#include "platform/data/row_writer.h"
#include "platform/data/store_state.h"
#include "platform/data/unanswered_save.h"

namespace {

DbError noTransaction()
{
    return {DbError::general, "尚未连接数据库"};
}

void restoreFocus(StoreState &state);

// The deleted rows come back where they stood, the last deleted first, with the state they had.
void putBack(StoreState &state, const QSet<quint64> &ids)
{
    RowSet &rows = state.rows();
    bool anyBack = false;
    for (int deleted = state.rowCount(Buffer::Deleted) - 1; deleted >= 0; --deleted) {
        const Slot slot = rows.buffer(Buffer::Deleted)[size_t(deleted)];
        if (!ids.contains(rows.id(slot)))
            continue;
        rows.undelete(deleted, std::min(rows.removedFrom(slot), state.rowCount()));
        anyBack = true;
    }
    if (!anyBack)
        return;
    state.broadcast({StoreState::Change::Kind::Reordered});
    restoreFocus(state);
}

// Back whole, the deleted rows stand as they stood: the next command acts on what the user chose.
void restoreFocus(StoreState &state)
{
    const std::optional<StoreState::Focus> focus = state.beforeDeletion;
    if (!focus || state.rowCount(Buffer::Deleted) > 0 || !state.store)
        return;
    state.beforeDeletion.reset();
    if (const int current = state.store->rowOfId(focus->currentId); current > 0)
        state.store->setCurrentRow(current);
    state.store->highlightOnly(0);
    for (const quint64 id : focus->highlighted) {
        if (const int row = state.store->rowOfId(id); row > 0)
            state.store->highlight(row);
    }
}

// A deletion that the user is told has not been made leaves its rows on the screen as the database has
// them, so that no later save of the rows makes it unseen. Found out later to have gone through, it takes
// them off again (unanswered_save).
void keepDeletedIfNotDeleted(StoreState &state)
{
    QSet<quint64> ids;
    for (const Slot slot : state.rows().buffer(Buffer::Deleted))
        ids.insert(state.rows().id(slot));
    if (ids.isEmpty())
        return;
    state.db->ifNotStored(state.shared.get(), [weak = state.weak_from_this(), ids](const QString &what) {
        const std::shared_ptr<StoreState> now = weak.lock();
        if (what == "删除" && now && now->store)
            putBack(*now, ids);
    });
}

// The error, if the changes could not be sent.
std::optional<DbError> sendChanges(StoreState &state, const WriteProgress &progress = {})
{
    state.error = {};
    if (!state.store->hasChanges())
        return std::nullopt;
    if (!state.db)
        return noTransaction();
    keepDeletedIfNotDeleted(state);
    // What the user sees may change once a lost commit of the connection is found out.
    if (!state.db->findOutLostCommit())
        return state.db->error();
    if (!state.store || !state.store->hasChanges())
        return std::nullopt;
    RowWriter writer(*state.db, state.definition, state.rows(), progress);
    if (!writer.write())
        return writer.error();
    unanswered_save::takesPartAsUsual(*state.store);
    state.broadcast({StoreState::Change::Kind::State});
    return std::nullopt;
}

// NotStored comes with the error.
CommitOutcome sendAndCommit(StoreState &state, DbError &failure)
{
    using Kind = CommitOutcome::Kind;
    const auto notStored = [&](std::optional<DbError> error) {
        failure = error.value_or(DbError{});
        return CommitOutcome(error ? Kind::NotStored : Kind::Stored);
    };
    if (!state.db)
        return notStored(sendChanges(state));
    Transaction &db = *state.db;
    Transaction::Scope work(db);
    if (std::optional<DbError> unsent = sendChanges(state))
        return notStored(unsent);
    const CommitOutcome outcome = work.commit();
    failure = db.error();
    return outcome;
}

} // namespace

void RowStore::putBack(const QSet<quint64> &rowIds)
{
    ::putBack(*d, rowIds);
}

void RowStore::setTransaction(Transaction *db)
{
    d->db = db;
    d->lists.setTransaction(db);
}

Transaction *RowStore::transaction() const
{
    return d->db;
}

Retrieved RowStore::retrieve(const ValueList &arguments)
{
    const std::shared_ptr<StoreState> state = d;
    state->fillLists();
    if (!state->store || !state->defined)
        return Retrieved::failure();
    state->arguments = arguments;
    state->error = {};

    std::optional<RowSet> rows;
    DbError failure = noTransaction();
    if (state->definition.select.isEmpty())
        rows = storedRows(state->definition);
    else if (state->db)
        rows = readRows(*state->db, state->definition, state->arguments, failure);

    std::pair<QString, ValueList> asked{state->definition.select, state->arguments};
    if (rows) {
        state->replaceRows(std::move(*rows));
        state->shared->readWith = std::move(asked);
        state->broadcast({Change::Kind::Reset});
        return Retrieved(rowCount());
    }
    if (state->shared->readWith == asked) {
        // As far as anyone knows, the rows shown are what the read would have given. The edits that it
        // would have dropped go, so that nothing unsaved stays to be written later.
        revertChanges();
    } else if (!state->shared->readWith && !hasChanges() && rowCount() > 0 && failure.isServerTrouble()) {
        // Rows that no read gave, as those just saved, stay on the screen, not known until the read is
        // made again.
        state->shared->unread = true;
        state->broadcast({Change::Kind::State});
    } else {
        state->replaceRows(RowSet(columnCount()));
        state->shared->unread = true;
        state->broadcast({Change::Kind::Reset});
    }
    state->reportError(failure);
    return Retrieved::failure();
}

bool RowStore::isUnread() const
{
    return d->shared->unread;
}

void RowStore::forgetRows()
{
    const std::shared_ptr<StoreState> state = d;
    state->replaceRows(RowSet(columnCount()));
    state->shared->unread = true;
    state->broadcast({Change::Kind::Reset});
}

void RowStore::revertChanges()
{
    const bool deletionUndone = d->rowCount(Buffer::Deleted) > 0;
    d->rows().revertChanges();
    d->sortRows();
    d->filterRows();
    d->broadcast({Change::Kind::Reordered});
    if (deletionUndone)
        restoreFocus(*d);
}

const ValueList &RowStore::lastArguments() const
{
    return d->arguments;
}

bool RowStore::write()
{
    return writeWithProgress({});
}

bool RowStore::writeWithProgress(const WriteProgress &progress)
{
    const std::shared_ptr<StoreState> state = d;
    if (!state->acceptAllInput())
        return false;
    const std::optional<DbError> failure = sendChanges(*state, progress);
    if (!failure)
        return true;
    // Half a write is of no use, and must not stay locked while the error is on the screen.
    if (state->db)
        state->db->rollback();
    state->reportError(*failure);
    return false;
}

bool RowStore::holdsAsRead(const ColumnRef &column, const Value &value)
{
    const std::shared_ptr<StoreState> state = d;
    const int number = state->columnNumber(column);
    if (!state->db || number < 1)
        return false;
    // What a failed read left is not known to be as read: it is read again first, once the server
    // answers, so that a server that was away is never taken for another user's change.
    if (state->shared->unread && !hasChanges() && retrieve(state->arguments).failed())
        return false;
    const RowSet &rows = state->rows();
    QList<Slot> asRead;
    for (const Buffer buffer : {Buffer::Primary, Buffer::Filtered, Buffer::Deleted}) {
        for (const Slot slot : rows.buffer(buffer)) {
            if (!isNew(rows.state(slot)) && rows.original(slot, number - 1) == value)
                asRead << slot;
        }
    }
    RowWriter writer(*state->db, state->definition, state->rows());
    const bool holds = writer.holdsAsRead(asRead, state->definition.columns[size_t(number - 1)].name, value);
    state->error = writer.error();
    return holds;
}

void RowStore::markSaved()
{
    d->rows().markSaved();
    d->broadcast({Change::Kind::State});
}

CommitOutcome RowStore::save()
{
    const std::shared_ptr<StoreState> state = d;
    if (!state->acceptAllInput())
        return CommitOutcome(CommitOutcome::Kind::NotStored);
    // The error is shown after the rollback, so that no lock is held while a message waits.
    DbError failure;
    const CommitOutcome outcome = sendAndCommit(*state, failure);
    // The caller tells of a commit that is not known.
    outcome.match(
        [&] {
            if (state->store)
                markSaved();
        },
        [&] { state->reportError(failure); }, [&] { state->error = failure; });
    return outcome;
}

const DbError &RowStore::lastError() const
{
    return d->error;
}
