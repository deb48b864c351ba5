/*
 * Opens and runs one session on a MariaDB or MySQL server through the C client library. Opening
 * connects, sends the session settings, takes a named lock and lastly asks the installed check;
 * the first step that fails ends it, with the reason in m_error. After that, plain texts go out
 * directly and prepared statements come through a cache, all over the same handle. Whether a
 * transaction is open is read from the status flags in the server's replies, not counted here.
 */
#include "platform/db/connection.h"

#include "platform/core/settings.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

// Each statement is inserted at the default cost of 1, so the 65th pushes out the least recently
// used one.
constexpr int cachedStatements = 64;
constexpr int defaultPort = 3306;
// Well above the server's own waits for locks (20 s at most) and the longest statement of ours, which takes
// well under a second over a million lines of notes.
constexpr Setting serverSilence{"database", "timeout", "60", 1, 86400};

// In the forms that both MariaDB and MySQL accept. Waits for locks are short because the window is frozen
// meanwhile.
constexpr const char *sessionSettings[] = {
    "set names utf8mb4",
    "set session transaction isolation level read committed",
    "set autocommit = 0, completion_type = 0, default_storage_engine = InnoDB, sql_safe_updates = 0,"
    " sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION',"
    " innodb_lock_wait_timeout = 10, lock_wait_timeout = 20",
};

// A write to a closed socket must fail instead of ending the program. An empty handler, unlike ignoring
// the signal, is not handed down to the programs that we start.
void surviveBrokenPipes()
{
    // Only the default action is replaced: a handler set elsewhere, or an ignored signal, stays as
    // it is, and later connections find ours in place.
    struct sigaction action = {};
    if (sigaction(SIGPIPE, nullptr, &action) == 0 && action.sa_handler == SIG_DFL) {
        action.sa_handler = [](int) {};
        action.sa_flags = SA_RESTART;
        sigaction(SIGPIPE, &action, nullptr);
    }
}

// A dead network is noticed within about half a minute even while no statement is waiting for an answer.
void watchForSilence(int socket)
{
    // TCP_USER_TIMEOUT counts milliseconds, the others seconds. An idle connection is probed after
    // 15 s and then every 5 s, and given up after about 30 s without an answer. Results are not
    // looked at, so a refused option does not fail the open.
    const auto set = [socket](int level, int option, int value) {
        setsockopt(socket, level, option, &value, sizeof value);
    };
    set(SOL_SOCKET, SO_KEEPALIVE, 1);
    set(IPPROTO_TCP, TCP_KEEPIDLE, 15);
    set(IPPROTO_TCP, TCP_KEEPINTVL, 5);
    set(IPPROTO_TCP, TCP_USER_TIMEOUT, 30'000);
}

// Built at first use, so it can be set during static initialisation too. Empty means that no check
// is made.
Connection::ServerCheck &serverCheck()
{
    static Connection::ServerCheck check;
    return check;
}

} // namespace

void Connection::setServerCheck(ServerCheck check)
{
    serverCheck() = std::move(check);
}

Connection::Connection() : m_handle(mysql_init(nullptr)), m_statements(cachedStatements)
{
    if (!m_handle)
        throw std::bad_alloc();
    surviveBrokenPipes();
}

Connection::~Connection()
{
    // Prepared statements belong to the handle, so they go first; left to the member's own
    // destructor, they would outlive it.
    m_statements.clear();
    mysql_close(m_handle);
}

bool Connection::open(const ConnectOptions &options)
{
    // A host such as "/run/db.sock" is the path of a Unix socket and is passed as such below, with
    // "localhost" as the host.
    const bool local = options.host.startsWith(u'/');
    const unsigned protocol = local ? MYSQL_PROTOCOL_SOCKET : MYSQL_PROTOCOL_TCP;
    const unsigned serverMayReadOurFiles = 0;
    mysql_options(m_handle, MYSQL_OPT_PROTOCOL, &protocol);
    const unsigned silence = silenceLimit(options);
    // Connecting is no reason to wait longer than the user is meant to.
    const unsigned timeout = std::min(unsigned(std::max(options.timeoutSeconds, 1)), silence);
    // With 90 s asked for and a silence limit of 60, this is 60; with 0 asked for, it is 1.
    mysql_options(m_handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(m_handle, MYSQL_OPT_READ_TIMEOUT, &silence);
    mysql_options(m_handle, MYSQL_OPT_WRITE_TIMEOUT, &silence);
    mysql_options(m_handle, MYSQL_OPT_LOCAL_INFILE, &serverMayReadOurFiles);
    mysql_options(m_handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");

    const QByteArray address = QFile::encodeName(options.host);
    const QByteArray database = options.database.toUtf8();
    // CLIENT_FOUND_ROWS makes affectedRows() count the rows an update matched, even those that
    // already held the new values.
    if (!mysql_real_connect(m_handle, local ? "localhost" : address.constData(), qUtf8Printable(options.user),
                            qUtf8Printable(options.password),
                            database.isEmpty() ? nullptr : database.constData(),
                            options.port > 0 ? options.port : defaultPort,
                            local ? address.constData() : nullptr, CLIENT_FOUND_ROWS | CLIENT_MULTI_RESULTS))
        return noteRefusal(options);

    // A program that we start must not keep our session, and with it our locks, alive.
    fcntl(mysql_get_socket(m_handle), F_SETFD, FD_CLOEXEC);
    if (!local)
        watchForSilence(mysql_get_socket(m_handle));
    if (!std::ranges::all_of(sessionSettings, [this](const char *setting) { return send(setting); }))
        return false;
    if (!takeSessionLock())
        return false;
    // Asked last, so that the check can already use the session, its lock and its idle limit.
    if (const ServerCheck &check = serverCheck()) {
        if (const QString wrong = check(this, options); !wrong.isEmpty()) {
            m_error = DbError{DbError::general, wrong};
            return false;
        }
    }
    return true;
}

bool Connection::takeSessionLock()
{
    const quint64 random[2] = {QRandomGenerator::system()->generate64(),
                               QRandomGenerator::system()->generate64()};
    // 15 characters and 32 hex digits make 47, within MySQL's limit of 64 for lock names, and none
    // of them needs escaping in the quotes.
    const QByteArray name =
        "tabrel.session." +
        QByteArray::fromRawData(reinterpret_cast<const char *>(random), sizeof random).toHex();
    const std::optional<QByteArray> taken =
        textOf("select concat(ifnull(get_lock('" + name + "', 0), ''), ' ', @@session.wait_timeout)");
    if (!taken)
        return false;
    const QList<QByteArray> answer = taken->split(' ');
    // "1 28800" means that the lock is taken and the idle limit is 28800 s. "0" is a lock held
    // elsewhere; an error gives NULL, which arrives as an empty first part.
    if (answer.value(0) != "1") {
        m_error = {DbError::general, "数据库服务器没有给这个连接加上会话锁 " + QString::fromLatin1(name)};
        return false;
    }
    m_sessionLock = name;
    m_idleLimit = answer.value(1);
    return true;
}

int Connection::silenceLimit(const ConnectOptions &options)
{
    const int configured =
        options.silenceSeconds > 0 ? options.silenceSeconds : serverSilence.value().toInt();
    // A setting that is no positive number falls back to the default, since a limit of 0 would not
    // limit anything.
    return configured > 0 ? configured : QByteArrayView(serverSilence.fallback).toInt();
}

bool Connection::send(QByteArrayView sql)
{
    int status = mysql_real_query(m_handle, sql.data(), sql.size());
    while (status == 0) {
        // Every result must be fetched before the handle takes another command. A null result is
        // normal for a statement without rows, so only the error number tells a failure.
        mysql_free_result(mysql_store_result(m_handle));
        if (mysql_errno(m_handle) != 0)
            break;
        if (!mysql_more_results(m_handle))
            return true;
        status = mysql_next_result(m_handle);
    }
    return noteFailure();
}

std::optional<QByteArray> Connection::textOf(QByteArrayView sql)
{
    if (mysql_real_query(m_handle, sql.data(), sql.size()) != 0) {
        noteFailure();
        return std::nullopt;
    }
    MYSQL_RES *result = mysql_store_result(m_handle);
    if (!result) {
        noteFailure();
        return std::nullopt;
    }
    const MYSQL_ROW row = mysql_fetch_row(result);
    // Copied before the result is freed, as the row points into it. No row and a NULL both give an
    // empty text, not a failure.
    QByteArray text = row && row[0] ? QByteArray(row[0]) : QByteArray();
    mysql_free_result(result);
    return text;
}

std::unique_ptr<Statement> Connection::prepare(const QString &sql)
{
    auto prepared = std::make_unique<Statement>(m_handle);
    if (prepared->prepare(sql))
        return prepared;
    m_error = prepared->error();
    return nullptr;
}

Statement *Connection::statement(const QString &sql)
{
    if (Statement *known = m_statements.object(sql))
        return known;
    if (auto prepared = prepare(sql))
        m_statements.insert(sql, prepared.release());
    // Looked up again because the cache now owns the statement; null if preparing failed, with the
    // reason in m_error.
    return m_statements.object(sql);
}

Connection::State Connection::probe()
{
    unsigned status = 0;
    // The statement does nothing, but its reply carries fresh status flags.
    if (!send("do 0") || mariadb_get_infov(m_handle, MARIADB_CONNECTION_SERVER_STATUS, &status) != 0)
        return State::Lost;
    return status & SERVER_STATUS_IN_TRANS ? State::InTransaction : State::Idle;
}

Connection::State Connection::lastState() const
{
    // Preset so that flags which cannot be read count as an open transaction.
    unsigned status = SERVER_STATUS_IN_TRANS;
    mariadb_get_infov(m_handle, MARIADB_CONNECTION_SERVER_STATUS, &status);
    return status & SERVER_STATUS_IN_TRANS ? State::InTransaction : State::Idle;
}

QString Connection::database() const
{
    const char *name = nullptr;
    mariadb_get_infov(m_handle, MARIADB_CONNECTION_SCHEMA, &name);
    return QString::fromUtf8(name);
}

unsigned long Connection::threadId() const
{
    return mysql_thread_id(m_handle);
}

qint64 Connection::affectedRows() const
{
    // The library reports an error as all bits set, which turns into -1 here and is given as 0.
    return std::max<qint64>(qint64(mysql_affected_rows(m_handle)), 0);
}

qint64 Connection::insertId() const
{
    return qint64(mysql_insert_id(m_handle));
}

bool Connection::noteRefusal(const ConnectOptions &options)
{
    noteFailure();
    // A lost server refused nothing, so the check is asked only about real refusals. Its text goes
    // in front of the server's own, which stays in brackets, and the error code is kept.
    if (const ServerCheck &check = serverCheck(); check && !m_error.isLostServer()) {
        if (const QString wrong = check(nullptr, options); !wrong.isEmpty())
            m_error.text = wrong + " (" + m_error.text + ')';
    }
    return false;
}

bool Connection::noteFailure()
{
    // Must run before the next call on the handle, which would overwrite the error. The constant
    // false lets callers return it directly.
    m_error = DbError::reported(int(mysql_errno(m_handle)), QString::fromUtf8(mysql_error(m_handle)));
    return false;
}
