#pragma once

#include "platform/data/unanswered_save.h"

// Writes and deletes the current document: a head row and its lines, always in one transaction. The rows keep
// their states until the commit has succeeded, so whatever fails can simply be repeated. A failure is rolled
// back first and then reported through the database-error event of the rows concerned.
class DocumentWriter
{
public:
    // The columns that head and lines have in common.
    struct Relation {
        QString key;
        QString number;
    };

    DocumentWriter(RowStore &head, RowStore &lines, Relation relation);

    // Also commits what is already pending, such as a number drawn for the document. False also where the
    // commit is not known, which is told at once, and found out by the next action.
    [[nodiscard]] bool save();
    [[nodiscard]] bool remove();
    // Of the last failure, as it was before the screen was read again.
    const DbError &error() const { return m_error; }

private:
    bool lockAsRead();
    bool stampChangedLines();
    bool deleteLines(const Value &key);
    bool fail(DbError error);
    bool settle(const CommitOutcome &outcome, const std::function<void()> &stored);

    RowStore &m_head;
    RowStore &m_lines;
    Transaction &m_db;
    Relation m_relation;
    DbError m_error;
};
