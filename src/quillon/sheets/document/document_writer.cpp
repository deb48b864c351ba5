#include "quillon/sheets/document/document_writer.h"

#include "platform/db/sql_text.h"
#include "platform/ui/unanswered_commit.h"

namespace {

// "from <update table> where <column> = ?"
QString rowsWithKey(const RowStore &store, const QString &keyColumn)
{
    const Column *column = store.column(keyColumn);
    const QString field = column && !column->dbName.isEmpty() ? column->dbName.section('.', -1) : keyColumn;
    return QString("from %1 where %2 = ?")
        .arg(sql::quotedName(store.definition().updateTable).value(), sql::quotedName(field).value());
}

} // namespace

DocumentWriter::DocumentWriter(RowStore &head, RowStore &lines, Relation relation)
    : m_head(head), m_lines(lines), m_db(*head.transaction()), m_relation(std::move(relation))
{}

bool DocumentWriter::save()
{
    Transaction::Scope work(m_db);
    if (!lockAsRead() || !m_head.write() || !stampChangedLines() || !m_lines.write())
        return false;
    // A failed save gives back all that it filled into the head: number, codes and key.
    QStringList filled;
    for (const Column &column : m_head.definition().columns)
        filled << column.name;
    unanswered_save::takesPart(m_head, filled);
    unanswered_save::takesPart(m_lines, {}, unanswered_save::Dropped::IsDeleted);
    return settle(work.commit(), [this] {
        m_head.markSaved();
        m_lines.markSaved();
    });
}

bool DocumentWriter::settle(const CommitOutcome &outcome, const std::function<void()> &stored)
{
    return outcome.match(
        [&] {
            stored();
            return true;
        },
        [this] { return fail(m_db.error()); },
        [this] {
            m_error = m_db.error();
            unanswered_commit::tellNotKnown(m_db);
            return false;
        });
}

// A document is changed as the user saw it, whole: where another user has deleted it, or changed its head or
// any of its lines since it was read (a line added or deleted too), nothing of it is written. Head and lines
// stay locked until the commit.
bool DocumentWriter::lockAsRead()
{
    const int row = m_head.currentRow();
    if (isNew(m_head.rowState(row)))
        return true;
    const Value key = m_head.originalItem(row, m_relation.key);
    const SingleRow found =
        m_db.selectRow("select 1 " + rowsWithKey(m_head, m_relation.key) + " for update", {key});
    if (found.noRow())
        return fail({DbError::rowChanged, "这张单据已被其他用户删除"});
    if (!found.ok())
        return fail(m_db.error());
    if (!m_head.holdsAsRead(m_relation.key, key))
        return fail(m_head.lastError());
    return m_lines.holdsAsRead(m_relation.key, key) || fail(m_lines.lastError());
}

// Lines that hold the head's key and number already, as most of a stored note's do, are left as they are.
bool DocumentWriter::stampChangedLines()
{
    const Value key = m_head.item(m_head.currentRow(), m_relation.key);
    const Value number = m_head.item(m_head.currentRow(), m_relation.number);
    const int keyColumn = m_lines.columnNumber(m_relation.key);
    const int numberColumn = m_lines.columnNumber(m_relation.number);
    for (int row = m_lines.nextChangedRow(0); row > 0; row = m_lines.nextChangedRow(row)) {
        if (key.isNull() || (!(m_lines.item(row, keyColumn) == key) && !m_lines.setItem(row, keyColumn, key)))
            return fail({DbError::general, "单据没有主键，明细无法保存"});
        if (!(m_lines.item(row, numberColumn) == number))
            m_lines.setItem(row, numberColumn, number);
    }
    return true;
}

bool DocumentWriter::remove()
{
    const int row = m_head.currentRow();
    // A copy that was never saved may still hold the key of its source, whose lines must stay.
    if (isNew(m_head.rowState(row)))
        return m_head.deleteRow(row);

    const Value key = m_head.originalItem(row, m_relation.key);
    // The lines stay as they are while the deletion is sent, so that one that fails leaves the note as it
    // was shown; those of the next note are read before the commit, while the server still answers.
    std::optional<RowStore::FocusHold> lines(std::in_place, m_head);
    Transaction::Scope work(m_db);
    m_db.describeWrite("删除");
    if (!lockAsRead())
        return false;
    // A deletion that is not made puts the row back by itself, as it stood, before it is told.
    m_head.deleteRow(row);
    if (!m_head.write() || !deleteLines(key))
        return false;
    lines.reset();
    return settle(work.commit(), [this] { m_head.markSaved(); });
}

// By the key, under the lock of lockAsRead(), which has found them as the screen shows them.
bool DocumentWriter::deleteLines(const Value &key)
{
    return m_db.execute("delete " + rowsWithKey(m_lines, m_relation.key), {key}) || fail(m_db.error());
}

bool DocumentWriter::fail(DbError error)
{
    m_db.rollback();
    m_error = error;
    m_head.onDatabaseError(error);
    return false;
}
