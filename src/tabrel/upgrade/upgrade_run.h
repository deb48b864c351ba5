#pragma once

#include "platform/db/transaction.h"
#include "quillon/frame/backup_files.h"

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
// already, or that finds no table for it, fails and is passed over unless its form says otherwise; any
// other refusal, and a step that the server fails (lost, silent, a lock waited on too long), ends the
// upgrade there, naming the statement and what the database said, with the set not upgraded.
//
// Each step's outcome is recorded in the set together with the commit that follows it, and the set counts
// as upgraded only once the record has been removed at the end. An upgrade that was cut off therefore
// passes over what it had committed, deciding as it decided then, and goes on from there; so it ends as
// one that was never cut off, and adds nothing twice.
class UpgradeRun
{
public:
    explicit UpgradeRun(Transaction &db) : m_db(db) {}

    enum class Outcome {
        Upgraded,
        AlreadyCurrent,
        EndedEarly, // at an exit guard: the set holds rows of the steps that follow, and is not upgraded
        Failed,
    };
    Outcome outcome() const { return m_outcome; }
    // Why it failed or ended early, in Chinese.
    QString reason() const { return m_reason; }
    bool stopped() const { return m_stopped; }
    // What the end of a whole upgrade tells the administrator, each in a sentence.
    QStringList named() const { return m_named; }
    void name(const QString &told) { m_named << told; }

    // Whether the set is half-way through an upgrade; nothing when the server could not say.
    static std::optional<bool> unfinished(Transaction &db);
    // The backup that the first try of the set's unfinished upgrade wrote, as its mark names it; empty when
    // the mark names none, nothing when it could not be read.
    static std::optional<QString> firstBackup(Transaction &db);
    // Whether the set is not known as one of this release, by the mark that the program writes into every
    // set that it makes and at the end of every upgrade; nothing when the server could not say.
    static std::optional<bool> olderRelease(Transaction &db);

    enum class Start { Fresh, Resumed, Current, Failed };
    // Where the set stands, without changing its tables or rows; a set of an earlier build of this release is
    // given its mark.
    Start prepare();
    // Before the first step of a fresh upgrade, with the backup of the set as it was: from here on the set
    // is marked as being upgraded, and the mark names that backup.
    // It also keeps the older release's own columns, to name those that hold values at the end.
    [[nodiscard]] bool begin(const QString &backup, const QString &central);
    // The backup that the first try of the upgrade wrote; empty when the mark does not name it.
    QString backup() const { return m_backup; }
    // Whether the set's rows fit this release's tables as their templates define them; where they do not,
    // the upgrade stops, naming the rows, for the administrator to mend them and upgrade again.
    [[nodiscard]] bool rowsFit(const QString &central);
    // After the last step, unless a step has failed or an exit guard ended the run: the older release's
    // documents and its suppliers go to tables of their own, the tables of this release are made or changed
    // to be as their templates, the document kinds that no window of this release has are removed, and the
    // rows that a new set starts with are added where the set lacks them. When that fails, the upgrade has.
    void completeTables(const QString &central);
    // After the last step: the set counts as upgraded, unless a step has failed or an exit guard ended it.
    void finish();

    // The set is of this release or has been upgraded before.
    void endAsCurrent();
    // An exit guard has found rows that the steps which follow would add; the set stays not upgraded, as
    // after a cut, until they are gone. Gives false, for the step to return.
    bool endAt(const QString &found);

    // DDL. Its outcome does not matter; MariaDB commits what is pending before it.
    void schema(const QString &ddl);
    // A count that decides whether a block runs. When it fails, the count of the guard before decides.
    qint64 count(const QString &select);
    qint64 lastCount() const { return m_count; }
    // The lowest id of a table as text, "0" when it has none.
    QString lowestId(const QString &table);
    // An empty table numbers its next row 1 again, as in a run that nothing cut: a cut that rolled back
    // rows has used up their numbers. Not recorded, since it changes no row; nothing while work is pending.
    void restartNumbering(const QString &table);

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
    bool stopUnlessStored(const CommitOutcome &outcome, const QString &during);
    void rollback();

    // Inserts the rows of a file of the program folder, without a commit. A missing file gives no rows.
    // It fails when a row is refused, or, with `rowsRequired`, when no row could be read; the work since
    // the last commit is then rolled back, the message shown, and the upgrade ends.
    [[nodiscard]] bool importFile(const catalogue_files::TextTable &table, const QString &message,
                                  bool rowsRequired = false);

    // The path that a method's picture file has in the catalogue.
    static QString picture(const QString &file);

private:
    struct Step {
        char kind;
        QByteArray key;
        QString result;
    };

    std::optional<QString> recorded(char kind, const QString &text);
    void madeEarlier(const QString &ddl);
    void note(char kind, const QString &text, const QString &result = {});
    bool flush();
    // False, after ending the upgrade, when the server failed the last statement, which it names.
    bool serverFine(const QString &sql = {}, const ValueList &values = {});
    // Whether the refusal of the last statement may be passed over; false after ending the upgrade.
    bool passable(const QString &sql, const ValueList &values);
    QString refusal(const QString &sql, const ValueList &values) const;
    // Whether bill_tbl held the older release's documents when the upgrade began; nothing when the set
    // could not be read.
    std::optional<bool> olderDocuments();
    void stop(const QString &reason);
    // Stops at a statement that failed, naming it with the database's answer.
    void stopAt(const QString &sql, const ValueList &values = {});
    void fail(const QString &title, const QString &text, const QString &detail = {});

    Transaction &m_db;
    qint64 m_count = 0;
    Outcome m_outcome = Outcome::Upgraded;
    QString m_reason;
    QStringList m_named;
    bool m_stopped = false;

    bool m_recording = false;
    QString m_backup;
    QStringList m_olderColumns;
    std::optional<bool> m_olderDocuments;
    QList<Step> m_earlier; // what a run that was cut off recorded
    qsizetype m_next = 0;  // in m_earlier
    QList<Step> m_unwritten;
    int m_written = 0;
};
