#include "platform/data/unanswered_save.h"

#include "platform/db/commit_token.h"

bool UnansweredSave::stamp(Transaction &db)
{
    m_db = &db;
    const std::optional<QString> token = commit_token::write(db);
    m_token = token.value_or(QString());
    return token.has_value();
}

void UnansweredSave::committed()
{
    if (m_db && m_writes.empty())
        commit_token::settled(*m_db, std::exchange(m_token, {}));
}

void UnansweredSave::note(RowStore &store, const QStringList &drawn, Dropped dropped)
{
    // Without a token the transaction never reached its commit.
    if (m_token.isEmpty())
        return;
    Write &write = m_writes.emplace_back(&store, drawn, dropped);
    write.sent.cloneFrom(store);
    write.stored.cloneFrom(store);
    write.stored.markSaved();
}

void UnansweredSave::forget()
{
    m_writes.clear();
    m_token.clear();
}

std::optional<DbError> UnansweredSave::settle()
{
    if (m_writes.empty()) {
        m_token.clear(); // of a save that failed before its commit, and so was rolled back
        return std::nullopt;
    }
    std::optional<bool> stored;
    {
        const Transaction::Scope unlock(*m_db);
        stored = commit_token::wasCommitted(*m_db, m_token);
    }
    if (!stored)
        return m_db->error();
    const std::list<Write> writes = std::exchange(m_writes, {});
    if (*stored) {
        std::ranges::for_each(writes, takeOver);
        commit_token::settled(*m_db, m_token);
    }
    m_token.clear();
    return std::nullopt;
}

void UnansweredSave::takeOver(const Write &write)
{
    RowStore &store = *write.store;
    store.discardRows(1, write.sent.rowCount(Buffer::Deleted), Buffer::Deleted);
    for (int sentRow = write.sent.nextChangedRow(0); sentRow > 0;
         sentRow = write.sent.nextChangedRow(sentRow)) {
        if (const int row = store.rowOfId(write.sent.rowId(sentRow))) {
            takeOverRow(write, sentRow, row);
        } else if (write.dropped == Dropped::IsDeleted && isNew(write.sent.rowState(sentRow))) {
            const int standIn = store.insertRow();
            takeOverRow(write, sentRow, standIn);
            store.deleteRow(standIn);
        }
    }
}

// The row stays marked as changed, so that the save runs to its end and says so.
void UnansweredSave::takeOverRow(const Write &write, int sentRow, int row)
{
    RowStore &store = *write.store;
    QHash<QString, Value> laterEdits;
    for (const Column &column : write.sent.definition().columns) {
        const Value shown = store.item(row, column.name);
        if (!column.identity && !write.drawn.contains(column.name) &&
            shown != write.sent.item(sentRow, column.name))
            laterEdits.insert(column.name, shown);
        store.setItem(row, column.name, write.stored.item(sentRow, column.name));
    }
    // No longer new; then these values are its originals.
    for (const RowState state : {RowState::Changed, RowState::Unchanged, RowState::Changed})
        store.setRowState(row, state);
    for (const auto &[column, value] : laterEdits.asKeyValueRange())
        store.setItem(row, column, value);
}
