#include "platform/data/unanswered_save.h"

#include "platform/data/column_values.h"
#include "platform/db/sql_text.h"

namespace {

enum class Found { Failed, Nothing, Same, Other };

QString fieldName(const Column &column)
{
    return sql::quotedName(column.dbName.isEmpty() ? column.name : column.dbName.section('.', -1))
        .value_or("");
}

// What the table holds under the row's key. The locking read waits for a commit that is still under way.
Found findStored(Transaction &db, const RowStore &rows, int row, Buffer buffer = Buffer::Primary)
{
    QList<const Column *> compared;
    QStringList fields, conditions;
    ValueList key;
    for (const Column &column : rows.definition().columns) {
        if (column.key) {
            conditions << fieldName(column) + " = ?";
            key << column_values::toDatabase(column, rows.item(row, column.name, buffer)).value_or(Value());
        }
        if (column.key || column.updatable) {
            compared << &column;
            fields << fieldName(column);
        }
    }
    const QString table = sql::quotedName(rows.definition().updateTable).value_or("");
    const SingleRow found = db.selectRow(QString("select %1 from %2 where %3 for update")
                                             .arg(fields.join(", "), table, conditions.join(" and ")),
                                         key);
    if (!found.ok())
        return found.noRow() ? Found::Nothing : Found::Failed;
    for (int index = 0; const Column *column : compared) {
        if (column_values::fromDatabase(*column, found[index++]) != rows.item(row, column->name, buffer))
            return Found::Other;
    }
    return Found::Same;
}

} // namespace

void UnansweredSave::note(RowStore &store, const QStringList &drawn, Dropped dropped)
{
    Write &write = m_writes.emplace_back(&store, drawn, dropped);
    write.sent.cloneFrom(store);
    write.stored.cloneFrom(store);
    write.stored.markSaved();
}

std::optional<DbError> UnansweredSave::settle()
{
    Findings findings;
    for (const Write &write : m_writes) {
        Transaction &db = *write.store->transaction();
        const Transaction::Scope unlock(db);
        if (!look(write, findings))
            return db.error();
    }
    const std::list<Write> writes = std::exchange(m_writes, {});
    if (findings.allStored) {
        std::ranges::for_each(writes, takeOver);
    } else if (findings.newKeyInUse) {
        // Someone has edited our rows since, or a restarted server has given their keys to others.
        return DbError{DbError::general, "上次保存时与数据库的连接中断，无法确定是否已保存。\n"
                                         "请先核对；再次保存将把新增的内容作为新记录写入。"};
    }
    return std::nullopt;
}

bool UnansweredSave::look(const Write &write, Findings &findings)
{
    Transaction &db = *write.store->transaction();
    for (int row = write.sent.nextChangedRow(0); row > 0; row = write.sent.nextChangedRow(row)) {
        const Found found = findStored(db, write.stored, row);
        if (found == Found::Failed)
            return false;
        findings.allStored &= found == Found::Same;
        findings.newKeyInUse |= found != Found::Nothing && isNew(write.sent.rowState(row));
    }
    for (int row = 1; row <= write.sent.rowCount(Buffer::Deleted); ++row) {
        const Found found = findStored(db, write.sent, row, Buffer::Deleted);
        if (found == Found::Failed)
            return false;
        findings.allStored &= found == Found::Nothing;
    }
    return true;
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
