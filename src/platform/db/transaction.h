#pragma once

#include "platform/core/value.h"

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
};

struct DbError {
    static constexpr int duplicateKey = 1062;
    // Our own number for a row that someone else changed or deleted since it was read.
    static constexpr int rowChanged = -3;
    // Our own number for every other failure that the server had no part in.
    static constexpr int general = -1;

    // What the user is told whenever the server is gone or does not answer.
    static constexpr auto lostServerText =
        "数据库异常，可能是网络不通或数据库服务已经停止,请尝试重新进入系统";

    int code = 0; // the server's or client library's number; negative for our own; 0 for none
    QString text;
    // The connection broke during a commit, so that it may have gone through all the same.
    bool unanswered = false;

    // As the server or client library reported it, but with our text for a lost server.
    static DbError reported(int code, const QString &text);
    bool isLostServer() const;
    // The server or its connection failed the statement (lost, silent, out of room, a lock waited on too
    // long, no right to it), not the statement's own text or the rows it met; so it may well succeed later.
    bool isServerTrouble() const;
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
        [[nodiscard]] bool commit() { return m_committed = m_db.commit(); }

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

    [[nodiscard]] bool commit();
    bool rollback(); // leaves error() as it was, so that a failure can still be shown
    bool hasPendingWrites() const;

    // A write that touches no row succeeds.
    [[nodiscard]] bool execute(const QString &sql, const ValueList &values = {});
    // Sends the text as it is: DDL, or a whole CREATE TRIGGER or PROCEDURE.
    [[nodiscard]] bool executeImmediate(const QString &sql);
    SingleRow selectRow(const QString &sql, const ValueList &values = {});
    std::optional<QList<ValueList>> selectAll(const QString &sql, const ValueList &values = {});
    std::unique_ptr<Cursor> openCursor(const QString &sql, const ValueList &values = {}); // null on failure
    // The columns that a SELECT would give, without running it.
    std::optional<QList<ResultColumn>> describe(const QString &sql);

    qint64 affectedRows() const; // rows found, changed or not
    qint64 lastInsertId() const;
    const DbError &error() const; // of the last statement

private:
    struct Private;
    std::unique_ptr<Private> d;
};
