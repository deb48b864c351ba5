#pragma once

#include "platform/core/value.h"
#include "platform/db/commit_outcome.h"
#include "platform/db/parameters.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

struct ConnectOptions {
    QString host; // a host name, or the absolute path of a Unix socket
    int port = 0; // 0 for the data source's port, else 3306
    QString user;
    QString password;
    QString database;
    int timeoutSeconds = 5; // to connect
    // A server that keeps silent for this long while it should answer or take a request is taken for lost,
    // so that one that hangs fails the statement instead of freezing the program. 0: as the installation's
    // setting [database] timeout says.
    int silenceSeconds = 0;
    // Each commit with writes also writes a token into the database's table commit_token, by which a
    // commit whose answer is lost can be found out later. A database without that table refuses commits.
    bool commitTokens = false;
};

struct DbError {
    static constexpr int duplicateKey = 1062;
    static constexpr int unknownDatabase = 1049; // to connect to
    // Our own number for a row that someone else changed or deleted since it was read.
    static constexpr int rowChanged = -3;
    // Our own number for every other failure that the server had no part in.
    static constexpr int general = -1;
    // Our own number for work refused in a database whose tables are not known to be sound, as after the
    // server's recovery from a crash until they have been checked.
    static constexpr int untrusted = -4;

    static constexpr int lockWaitTimeout = 1205;
    static constexpr int deadlock = 1213;

    // What the user is told whenever the server is gone or does not answer.
    static constexpr auto lostServerText =
        "数据库异常，可能是网络不通或数据库服务已经停止,请尝试重新进入系统";

    int code = 0; // the server's or client library's number; negative for our own; 0 for none
    QString text;
    // The connection broke during a commit, and the text tells the user what is known of its outcome: that
    // it may have gone through all the same, or that it was found not stored. A second box about the same
    // failure would say less.
    bool unanswered = false;
    // The server's own words, where `text` tells the failure in ours.
    QString said;

    // What the user is told when the answer to a commit that is to do `what` ("保存", "删除") is lost, and
    // the next action will find out.
    static QString unansweredText(const QString &what = "保存");

    // As the server or client library reported it, but with our text for a lost server.
    static DbError reported(int code, const QString &text);
    bool isLostServer() const;
    // Another session holds what the statement wanted: a lock waited on too long, or a deadlock. The
    // server is there, and the same work may well go through a moment later.
    bool isHeldByAnother() const;
    // What the user is told of such a wait, naming the kind of record where it is known.
    static QString heldByAnotherText(const QString &recordKind = {});
    // Once met, nothing more of the action is sent to the server, and the user is told once: a lost server,
    // or a database that the action must not work in.
    bool endsAction() const;
    // The server or its connection failed the statement (lost, silent, out of room, a lock waited on too
    // long, no right to it), not the statement's own text or the rows it met; so it may well succeed later.
    bool isServerTrouble() const;
    // The server found a table or index of its own damaged.
    bool isDamage() const;
};

struct ResultColumn {
    QString name;
    QString table;    // the real table, empty for a computed column
    QString original; // the column's name in that table
    Value::Type type = Value::Type::Text;
    int length = 0; // in characters
    int scale = 0;
};

// The outcome of a single-row select. Several rows are an error.
struct SingleRow {
    enum class Status { Ok, NoRow, Error };
    Status status = Status::Error;
    ValueList values;

    bool ok() const { return status == Status::Ok; }
    bool noRow() const { return status == Status::NoRow; }
    bool failed() const { return status == Status::Error; }
    Value operator[](int index) const { return values.value(index); } // null when there is no row
};

// Reads a result row by row without holding it. Columns count from 0. Any other use of the connection
// before the last row has been read makes the cursor fail.
class Cursor
{
public:
    virtual ~Cursor() = default;
    virtual const QList<ResultColumn> &columns() const = 0;
    virtual bool next() = 0; // false at the end and on failure
    virtual bool failed() const = 0;
    virtual bool isNull(int column) const = 0;
    virtual Value value(int column) const = 0;
    // The bytes of a text (UTF-8), decimal or binary column, valid until next().
    virtual std::string_view raw(int column) const = 0;
    // The parts of a date, time or date-time column, at a fraction of the cost of a QDateTime.
    virtual QDate date(int column) const = 0;
    virtual QTime time(int column) const = 0;
};

// A commit whose answer was lost, which may have gone through all the same, as long as nobody has found out.
struct LostCommit {
    QString token;
    QString what;            // what the commit was to do: "保存" or "删除"
    QPointer<QObject> where; // what the user acted on in the action that committed; null when unknown
    // The user is told at the lost answer and again once it is found out; a commit of bookkeeping that
    // nothing on the screen waits on is found out quietly before the connection's next write.
    bool told = true;
};

// One connection and its open transaction. Values are bound to the "?" marks of a statement, in order.
// A connection lost with no write pending is re-opened. Once it is lost with writes pending (or the server
// has undone them, as after a deadlock), every statement and commit fails until the rollback.
// A locking read counts as a write; any other read leaves no lock behind. Times are bound in whole seconds.
class Transaction
{
public:
    // Rolls back when it ends without a good commit.
    class Scope
    {
    public:
        explicit Scope(Transaction &db) : m_db(db) {}
        Scope(const Scope &) = delete;
        ~Scope()
        {
            if (!m_committed)
                m_db.rollback();
        }
        CommitOutcome commit()
        {
            const CommitOutcome outcome = m_db.commit();
            m_committed = outcome.match([] { return true; }, [] { return false; }, [] { return false; });
            return outcome;
        }

    private:
        Transaction &m_db;
        bool m_committed = false;
    };

    Transaction();
    Transaction(const Transaction &) = delete;
    ~Transaction();

    // False when no connection could be opened. One that found the server lost or silent keeps the options,
    // and the next statement tries again, in the action of its own; any other failure leaves it unconnected.
    [[nodiscard]] bool connect(const ConnectOptions &options);
    // Looks the data source up; what `given` holds takes precedence over the source's own values.
    [[nodiscard]] bool connectSource(const QString &source, const ConnectOptions &given);
    bool disconnect(); // rolls back; harmless when not connected
    bool isConnected() const;
    QString database() const;
    // What it connected with, password included, for a tool that has to reach the same database.
    std::optional<ConnectOptions> connectOptions() const;

    // A commit whose answer is lost is found out at once where the server answers again within the action.
    CommitOutcome commit();
    bool rollback(); // leaves error() as it was, so that a failure can still be shown
    bool hasPendingWrites() const;

    // --- A commit whose answer is lost
    // Called when the open transaction's commit gets no answer, with what it gave called once it is known
    // whether that commit went through. One per `part`: a later call for the same part replaces it, if
    // asked to. The open transaction forgets them when it ends.
    // It gives false where what went through is gone again, as another user has deleted it since.
    using Settler = std::function<bool(bool stored)>;
    void takesPart(const void *part, std::function<Settler()> atLostAnswer, bool replace = true);
    // Called where the open transaction ends with what it wrote not stored: at a rollback, a commit that
    // fails, or once a commit whose answer was lost is found out not to have gone through. It is given what
    // the transaction was to do ("保存", "删除"). One per `part`: a later call for the same part replaces it.
    using NotStoredRoad = std::function<void(const QString &what)>;
    void ifNotStored(const void *part, NotStoredRoad road);
    // "删除" for a transaction that deletes; it is "保存" otherwise.
    void describeWrite(const QString &what);
    // Nothing on the screen waits on what the open transaction writes, such as a stamp of the last use.
    void describeBookkeeping();
    const std::optional<LostCommit> &lostCommit() const;
    // Finds out whether the lost commit went through, and settles what took part in it. Null when nothing
    // is lost, or when the server could not be asked: then error() says why, and the commit stays lost.
    enum class Settled { NotStored, Stored, StoredButDeletedSince };
    [[nodiscard]] std::optional<Settled> settleLostCommit();
    // What must come before anything else that the program does with the connection while a commit is
    // lost, and before a transaction's first write in any case: finding out, and telling the user. False
    // when the work must not go on; error() says why. The user interface installs the check; without one
    // it finds out and says nothing.
    [[nodiscard]] bool findOutLostCommit();
    using LostCommitCheck = std::function<bool(Transaction &db)>;
    static void setLostCommitCheck(LostCommitCheck check);
    // The connections whose last commit is lost.
    static QList<Transaction *> withLostCommit();
    // Hands the lost commit, with what takes part in it, to a connection of its own on this database, so
    // that this one may move to another database and the commit is still found out where its token is. That
    // connection closes once it has found out, and goes with the next one handed over.
    void keepLostCommitApart();

    // --- A connection opened again
    // What must come before the work of a connection that has been opened again after it was lost, since
    // the server may have been started again meanwhile, and what its recovery left is not yet trusted. It
    // gives the error that refuses the work, the user told already, or nothing to let it go on; until it
    // has let the work go on it comes before each statement. It may run statements on the connection
    // itself. Without a check the work goes on.
    using ReopenCheck = std::function<std::optional<DbError>(Transaction &db)>;
    static void setReopenCheck(ReopenCheck check);

    // --- A damaged table
    // The server's advice for a table that it finds damaged is to drop it, which would lose a shop's data.
    // Such a failure is told as a damaged table, named, followed by what the way out gives for its schema
    // (the connection's database where the server names none); the server's words are kept in `said`.
    using DamageWayOut = std::function<QString(const QString &schema)>;
    static void setDamageWayOut(DamageWayOut wayOut);

    // --- A wait on another session
    // The kind of record ("单据", "货品") that a table holds, for telling which records another session
    // holds; empty where it is not known.
    using RecordKind = std::function<QString(const QString &table)>;
    static void setRecordKind(RecordKind kind);

    // A write that touches no row succeeds.
    [[nodiscard]] bool execute(const QString &sql, const ValueList &values = {});
    // Sends the text as it is: DDL, or a whole CREATE TRIGGER or PROCEDURE.
    [[nodiscard]] bool executeImmediate(const QString &sql);
    SingleRow selectRow(const QString &sql, const ValueList &values = {});
    std::optional<QList<ValueList>> selectAll(const QString &sql, const ValueList &values = {});
    std::unique_ptr<Cursor> openCursor(const QString &sql,
                                       const Parameters &parameters = {}); // null on failure
    // The columns that a SELECT would give, without running it.
    std::optional<QList<ResultColumn>> describe(const QString &sql);

    qint64 affectedRows() const; // rows found, changed or not
    qint64 lastInsertId() const;
    const DbError &error() const; // of the last statement

private:
    const LostCommit &noteLostCommit(const QString &token, const QString &what);
    // Whether the lost commit went through; null when the server cannot be asked.
    std::optional<bool> askLostCommit();

    struct Private;
    std::unique_ptr<Private> d;
};
