#pragma once

#include "platform/db/statement.h"

#include <QCache>

#include <functional>

// One session on the server, with our settings and its recently used prepared statements.
class Connection
{
public:
    Connection();
    ~Connection();
    Q_DISABLE_COPY_MOVE(Connection)

    [[nodiscard]] bool open(const ConnectOptions &options);
    // Asked of every connection once it is open, the first and each one after a loss, and of every refusal
    // (`opened` is null then): why the server that answered is not the one meant, or nothing. The open then
    // fails with that text. For a caller that must not work on a server that has taken another's place at
    // its address, nor take its refusal for that of the server meant.
    using ServerCheck = std::function<QString(Connection *opened, const ConnectOptions &)>;
    static void setServerCheck(ServerCheck check);
    // In seconds, what the options or else the installation give.
    static int silenceLimit(const ConnectOptions &options);

    // Sends a text as it is and drops any rows.
    bool send(QByteArrayView sql);
    // The first column of the first row that the text as it is gives, empty for none; nothing when it fails.
    std::optional<QByteArray> textOf(QByteArrayView sql);
    std::unique_ptr<Statement> prepare(const QString &sql); // null on failure
    // The same through the cache: valid until the next statement is asked for.
    Statement *statement(const QString &sql);
    void forgetStatements() { m_statements.clear(); }

    enum class State { Lost, Idle, InTransaction };
    // Asks the server, since the reply to a failed statement does not tell.
    State probe();
    // As the server's last answer left it, without asking again: never Lost.
    State lastState() const;

    QString database() const;
    // The server's number of this session, which KILL takes; it stays known once the connection is lost.
    unsigned long threadId() const;
    // A named lock that only this session holds, taken as it opens, by which a later connection finds its
    // thread on the server, whatever address the server saw it come from (a relay, NAT or a tunnel).
    const QByteArray &sessionLock() const { return m_sessionLock; }
    // The session's own idle limit (wait_timeout) in seconds, as it opened: the server ends the session once
    // it has been idle that long, whatever the global value says by then.
    const QByteArray &idleLimit() const { return m_idleLimit; }
    qint64 affectedRows() const;
    qint64 insertId() const;
    const DbError &error() const { return m_error; } // of the last failed open, send or prepare

private:
    bool noteFailure();
    bool takeSessionLock();
    bool noteRefusal(const ConnectOptions &options);

    MYSQL *m_handle;
    QByteArray m_sessionLock;
    QByteArray m_idleLimit;
    QCache<QString, Statement> m_statements;
    DbError m_error;
};
