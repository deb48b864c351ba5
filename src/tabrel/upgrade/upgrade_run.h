#pragma once

#include "platform/db/transaction.h"

#include <QStringList>

namespace catalogue_files {
struct TextTable;
}

// A statement with the values for its marks.
struct BoundStatement {
    QString sql;
    ValueList values;
};

// The forms of an upgrade's steps, on the connection to the account set. A step that the set has taken
// already, or that finds no table for it, fails and is passed over unless its form says otherwise.
class UpgradeRun
{
public:
    explicit UpgradeRun(Transaction &db) : m_db(db) {}

    Transaction &db() { return m_db; }

    enum class Outcome { Upgraded, AlreadyCurrent, Failed };
    Outcome outcome() const { return m_outcome; }
    // The set is of this release or has been upgraded before.
    void endAsCurrent() { m_outcome = Outcome::AlreadyCurrent; }

    // DDL. Its outcome does not matter; MariaDB commits what is pending before it.
    void schema(const QString &ddl);
    // A count that decides whether a block runs. When it fails, the count of the guard before decides.
    qint64 count(const QString &select);
    qint64 lastCount() const { return m_count; }
    // The lowest id of a table as text, "0" when it has none.
    QString lowestId(const QString &table);

    // Row statements. The first leaves its work to the next commit.
    bool statement(const QString &sql, const ValueList &values = {});
    bool statement(const BoundStatement &bound) { return statement(bound.sql, bound.values); }
    void thenCommit(const QString &sql, const ValueList &values = {});
    void thenCommit(const BoundStatement &bound) { thenCommit(bound.sql, bound.values); }
    void commitOrRollback(const QString &sql, const ValueList &values = {});
    // False when it failed: it has then rolled back and shown the message, and the upgrade ends.
    [[nodiscard]] bool commitOrStop(const QString &sql, const ValueList &values, const QString &title,
                                    const QString &text);
    void commit();

    // Inserts the rows of a file of the program folder, without a commit. A missing file gives no rows.
    // False when a row is refused, or, with `rowsRequired`, when no row could be read; the work since
    // the last commit is then rolled back and the message shown.
    [[nodiscard]] bool importFile(const catalogue_files::TextTable &table, const QString &message,
                                  bool rowsRequired = false);

    // The path that a method's picture file has in the catalogue.
    static QString picture(const QString &file);

private:
    void fail(const QString &title, const QString &text);

    Transaction &m_db;
    qint64 m_count = 0;
    Outcome m_outcome = Outcome::Upgraded;
};
