#include "platform/db/transaction.h"

#include "platform/core/data_sources.h"
#include "platform/db/commit_token.h"
#include "platform/db/connection.h"
#include "platform/db/server_action.h"
#include "platform/db/server_wait.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement_cursor.h"

#include <QRegularExpression>
#include <QScopedValueRollback>

#include <errmsg.h>
#include <mysqld_error.h>

#include <chrono>
#include <utility>
#include <vector>

using sql::Effect;

namespace {

constexpr int deadlockRepeats = 20;
// A connection found broken at once is opened again in the same action; one that failed after a wait as
// long as this is taken for a server that does not answer.
constexpr auto noticeableWait = std::chrono::seconds(1);

// A syntax error quotes the statement, and an account statement holds a password.
DbError withoutPassword(DbError error, const QString &sql)
{
    static const QRegularExpression accountClause(R"(\b(identified|password)\b)",
                                                  QRegularExpression::CaseInsensitiveOption);
    if (error.code == ER_PARSE_ERROR && sql.contains(accountClause))
        error.text = "SQL 语句有语法错误";
    return error;
}

Transaction::DamageWayOut &damageWayOut()
{
    static Transaction::DamageWayOut wayOut;
    return wayOut;
}

// A damaged table in our words: which one, that it is damaged, and the way out; the server's words follow as
// a detail, without its advice.
DbError damageTold(DbError error, const QString &database)
{
    if (!error.isDamage())
        return error;
    static const QRegularExpression qualified(R"(`((?:[^`]|``)+)`\.`((?:[^`]|``)+)`)");
    static const QRegularExpression quoted(R"('([^']+)')");
    static const QRegularExpression index(R"(^Index (\S+) is corrupted)");
    // What the server advises (drop it, repair it) does not belong to the program's way out.
    static const QRegularExpression advice(
        R"(\s*Please drop the table and recreate\.?|; try to repair it| and should be repaired)");
    QString schema = database, table;
    if (const QRegularExpressionMatch found = qualified.match(error.text); found.hasMatch()) {
        schema = found.captured(1).replace("``", "`");
        table = found.captured(2).replace("``", "`");
    } else if (const QRegularExpressionMatch name = quoted.match(error.text); name.hasMatch()) {
        table = name.captured(1).section('/', -1);
        if (name.captured(1).contains('/'))
            schema = name.captured(1).section('/', -2, -2);
    }
    QString what;
    if (!table.isEmpty())
        what = "数据库 " + schema + " 的表 " + table + " 已损坏";
    else if (const QRegularExpressionMatch name = index.match(error.text); name.hasMatch())
        what = "数据库 " + schema + " 中一个表的索引 " + name.captured(1) + " 已损坏";
    else
        what = "数据库 " + schema + " 中有一个表已损坏";
    error.said = error.text;
    const QString words = QString(error.said).remove(advice).trimmed();
    const QString wayOut =
        damageWayOut() ? damageWayOut()(schema) : QString("请系统管理员检查这个表，必要时用最新的备份恢复。");
    error.text = what + "。\n" + wayOut + "\n（数据库服务器的原话：" + words + "）";
    return error;
}

bool mayCommit(Effect effect)
{
    return effect == Effect::Definition || effect == Effect::Other;
}

QList<Transaction *> &connectionsWithLostCommit()
{
    static QList<Transaction *> connections;
    return connections;
}

// The connections that keepLostCommitApart() made.
std::vector<std::unique_ptr<Transaction>> &apartConnections()
{
    static std::vector<std::unique_ptr<Transaction>> connections;
    return connections;
}

Transaction::LostCommitCheck &lostCommitCheck()
{
    static Transaction::LostCommitCheck check;
    return check;
}

Transaction::RecordKind &recordKind()
{
    static Transaction::RecordKind kind;
    return kind;
}

// The table that a statement writes, locks or reads first, in lower case; empty when none is found.
QString tableOf(const QString &sql)
{
    static const QRegularExpression target(
        R"(^\s*(?:insert\s+(?:ignore\s+)?into|replace\s+into|update|delete\s+(?:\S+\s+)?from|select\b.*?\bfrom)\s+`?(?:\w+`?\.`?)?(\w+))",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return target.match(sql).captured(1).toLower();
}

// A wait on another session in the user's words: which records, where known, and an old session of ours
// that still holds them, where one could not be ended.
DbError waitTold(DbError error, const QString &sql, const QString &keptSessions)
{
    if (!error.isHeldByAnother())
        return error;
    const QString table = tableOf(sql);
    error.text =
        DbError::heldByAnotherText(recordKind() && !table.isEmpty() ? recordKind()(table) : QString());
    if (!keptSessions.isEmpty())
        error.text += '\n' + keptSessions;
    return error;
}

Transaction::ReopenCheck &reopenCheck()
{
    static Transaction::ReopenCheck check;
    return check;
}

bool isOurDriver(const QString &fileName)
{
    static const QRegularExpression ours("myodbc|mysql|maodbc|mariadb",
                                         QRegularExpression::CaseInsensitiveOption);
    return fileName.isEmpty() || fileName.contains(ours);
}

} // namespace

DbError DbError::reported(int code, const QString &text)
{
    DbError error{code, text};
    if (error.isLostServer()) {
        error.text = lostServerText;
    } else if (error.isHeldByAnother()) {
        error.said = text;
        error.text = heldByAnotherText();
    }
    return error;
}

QString DbError::heldByAnotherText(const QString &recordKind)
{
    return "另一个用户或一个断开的连接正在修改这些资料" +
           (recordKind.isEmpty() ? QString() : "（" + recordKind + "）") + "，请稍等片刻后再试一次。";
}

bool DbError::isHeldByAnother() const
{
    return code == lockWaitTimeout || code == deadlock;
}

QString DbError::unansweredText(const QString &what)
{
    return "提交时与数据库的连接中断，不知道是否已经" + what + "。\n下一步操作时会先查明，已经" + what +
           "的不会重复" + what + "。";
}

bool DbError::isLostServer() const
{
    // A constant table, as statements may still fail while the program's statics are being destroyed.
    static constexpr int lost[] = {CR_CONNECTION_ERROR,   CR_CONN_HOST_ERROR,      CR_SERVER_GONE_ERROR,
                                   CR_SERVER_LOST,        CR_SERVER_LOST_EXTENDED, ER_SERVER_SHUTDOWN,
                                   ER_CONNECTION_KILLED,  ER_NET_READ_ERROR,       ER_NET_READ_INTERRUPTED,
                                   ER_NET_ERROR_ON_WRITE, ER_NET_WRITE_INTERRUPTED};
    return std::ranges::find(lost, code) != std::end(lost);
}

bool DbError::isDamage() const
{
    static constexpr int damage[] = {ER_TABLE_CORRUPT, ER_INDEX_CORRUPT, ER_NOT_KEYFILE, ER_CRASHED_ON_USAGE,
                                     ER_CRASHED_ON_REPAIR};
    return std::ranges::find(damage, code) != std::end(damage);
}

bool DbError::endsAction() const
{
    return code == untrusted || isLostServer();
}

bool DbError::isServerTrouble() const
{
    static constexpr int trouble[] = {
        ER_LOCK_WAIT_TIMEOUT,
        ER_LOCK_DEADLOCK,
        ER_QUERY_INTERRUPTED,
        ER_STATEMENT_TIMEOUT,
        ER_DISK_FULL,
        ER_RECORD_FILE_FULL,
        ER_GET_ERRNO,
        ER_OUT_OF_RESOURCES,
        ER_OUTOFMEMORY,
        ER_LOCK_TABLE_FULL,
        ER_READ_ONLY_TRANSACTION,
        ER_OPTION_PREVENTS_STATEMENT,
        ER_TABLEACCESS_DENIED_ERROR,
        ER_COLUMNACCESS_DENIED_ERROR,
        ER_DBACCESS_DENIED_ERROR,
        ER_ACCESS_DENIED_ERROR,
        ER_SPECIFIC_ACCESS_DENIED_ERROR,
        ER_CRASHED_ON_USAGE,
        ER_ERROR_ON_WRITE,
        ER_CANT_LOCK,
        ER_LOCK_OR_ACTIVE_TRANSACTION,
        ER_CON_COUNT_ERROR,
    };
    // Our own numbers stand for a statement that never reached the server (no connection, or one it could not
    // be sent on);
    // the client library's numbers start at 2000.
    return isLostServer() || (code < 0 && code != rowChanged) || (code >= 2000 && code < 3000) ||
           std::ranges::find(trouble, code) != std::end(trouble);
}

struct Transaction::Private {
    // One try at a statement. It sets `error` when it fails.
    using Attempt = std::function<bool()>;

    std::optional<ConnectOptions> options;  // from connect() until disconnect()
    std::unique_ptr<Connection> connection; // null while the connection is lost
    StatementCursor *cursor = nullptr;      // the one that still has rows to read
    bool pending = false;
    std::optional<DbError> undone; // why the pending writes are gone; stays until the rollback
    DbError error;
    qint64 affectedRows = 0;
    qint64 lastInsertId = 0;
    // Of the open transaction.
    QList<std::pair<const void *, std::function<Settler()>>> parts;
    QString what;
    bool bookkeeping = false;
    // The action in which they were given; empty outside any.
    std::optional<std::weak_ptr<server_action::State>> describedIn;
    QList<std::pair<const void *, NotStoredRoad>> notStoredRoads;
    std::optional<LostCommit> lost;
    std::vector<Settler> lostParts;
    bool findingOut = false;
    bool apart = false; // made by keepLostCommitApart(), for its lost commit alone
    Transaction *self = nullptr;
    // Opened again since the reopen check last let the work go on.
    bool checkDue = false;
    bool checking = false;
    // A session of ours given up as lost, which the server may still be running, with its open
    // transaction and its locks, until it notices (hours later, on a network that stalled). It is known by
    // the named lock that only it holds.
    struct LostSession {
        QString host;
        int port = 0;
        QByteArray lock;
        QByteArray idleLimit; // the session's own wait_timeout
    };
    // Not yet asked about on a new connection.
    QList<LostSession> lostSessions;
    // Found still there, and not ended.
    QList<LostSession> keptSessions;
    // What the user is told of the kept sessions, with why they could not be ended.
    QString lostSessionKept;

    // What has joined the transaction that is about to begin stays through the work of finding out, which
    // begins and ends transactions of its own.
    class KeptParts
    {
    public:
        // The transactions of finding out end without touching the roads of the one about to begin.
        explicit KeptParts(Private &d)
            : m_d(d), m_parts(d.parts), m_what(d.what), m_bookkeeping(d.bookkeeping),
              m_notStoredRoads(std::exchange(d.notStoredRoads, {}))
        {}
        KeptParts(const KeptParts &) = delete;
        ~KeptParts()
        {
            m_d.parts = m_parts;
            m_d.what = m_what;
            m_d.bookkeeping = m_bookkeeping;
            m_d.notStoredRoads = m_notStoredRoads;
        }

    private:
        Private &m_d;
        const decltype(parts) m_parts;
        const QString m_what;
        const bool m_bookkeeping;
        const decltype(notStoredRoads) m_notStoredRoads;
    };

    void endParts()
    {
        parts.clear();
        notStoredRoads.clear();
        what.clear();
        bookkeeping = false;
    }
    QString whatIsDone() const { return what.isEmpty() ? QString("保存") : what; }
    void described()
    {
        describedIn = server_action::current() ? std::optional(server_action::current()) : std::nullopt;
    }
    // A description given in another action was for a transaction that never began, as its action was
    // refused before it wrote anything; it says nothing of the one that begins now.
    void forgetOtherActionsDescription()
    {
        const server_action::Handle now = server_action::current();
        const bool sameAction = describedIn ? !describedIn->expired() && describedIn->lock() == now : !now;
        if (!sameAction) {
            what.clear();
            bookkeeping = false;
        }
    }
    // Each road runs once, on a connection whose transaction has ended, and leaves the error to be shown.
    void takeNotStoredRoads(const QString &done)
    {
        const DbError shown = error;
        for (const auto &road : std::exchange(notStoredRoads, {}))
            road.second(done);
        error = shown;
    }
    bool fail(DbError failure)
    {
        error = std::move(failure);
        return false;
    }
    bool fail(const QString &text) { return fail(DbError{DbError::general, text}); }

    bool open();
    void dropConnection();
    void endLostSessions(Connection &opened);
    void lookAgainAtKeptSessions();
    bool reopen();
    bool checkAfterReopen(std::optional<server_wait::Scope> &waiting);
    void releaseCursor();
    bool begin();
    void endTransaction(QByteArrayView how);
    bool run(Effect effect, const Attempt &attempt);
    bool keptWaiting(std::chrono::steady_clock::time_point started);
    void settleSuccess(Effect effect);
    void settleFailure(Effect effect);
    Statement *execute(const QString &sql, const Parameters &parameters);
    bool runForCounts(const QString &sql, const Attempt &attempt);
};

bool Transaction::Private::open()
{
    if (const auto met = server_action::failure())
        return fail(*met);
    const auto started = std::chrono::steady_clock::now();
    auto opened = std::make_unique<Connection>();
    if (!opened->open(*options)) {
        // The program's own server may have died; then it is started once and asked again. One that kept us
        // waiting is there but silent, and starting it again would only add a wait.
        const bool foundGone =
            opened->error().isLostServer() && std::chrono::steady_clock::now() - started < noticeableWait;
        if (QString problem; !foundGone || !server_action::tryRestart(*options, &problem)) {
            DbError lost = opened->error();
            if (!problem.isEmpty())
                lost.text += '\n' + problem;
            server_action::noteFailure(lost);
            return fail(lost);
        }
        opened = std::make_unique<Connection>();
        if (!opened->open(*options)) {
            server_action::noteFailure(opened->error());
            return fail(opened->error());
        }
    }
    endLostSessions(*opened);
    connection = std::move(opened);
    return true;
}

void Transaction::Private::dropConnection()
{
    if (!connection)
        return;
    constexpr qsizetype mostKept = 16;
    if (options && !connection->sessionLock().isEmpty() && lostSessions.size() < mostKept)
        lostSessions << LostSession{options->host, options->port, connection->sessionLock(),
                                    connection->idleLimit()};
    connection.reset();
}

namespace {

// The thread that holds the lock; nothing when the server cannot be asked, and an empty thread when no
// session holds the lock any more.
std::optional<QByteArray> holderOf(Connection &opened, const QByteArray &lock)
{
    const std::optional<QByteArray> found = opened.textOf("select ifnull(is_used_lock('" + lock + "'), '')");
    if (!found)
        return std::nullopt;
    return *found;
}

} // namespace

// Before anything else is asked on a new connection, so that no lock of the old one holds it up, nor
// another user. A session is ours by the named lock that it took when it opened, which no relay, NAT or
// tunnel between us and the server changes.
void Transaction::Private::endLostSessions(Connection &opened)
{
    QList<LostSession> left;
    QStringList kept;
    for (const LostSession &old : std::exchange(lostSessions, {}) + std::exchange(keptSessions, {})) {
        const auto holder = options && old.host == options->host && old.port == options->port
                                ? holderOf(opened, old.lock)
                                : std::nullopt;
        if (!holder) {
            left << old;
            continue;
        }
        if (holder->isEmpty() || opened.send("kill connection " + *holder) ||
            opened.error().code == ER_NO_SUCH_THREAD)
            continue;
        keptSessions << old;
        kept << QString("原来的数据库连接（线程 %1）还在数据库服务器上，没能结束它：%2\n"
                        "它锁住的资料要等服务器在它空闲 %3 秒（wait_timeout）后断开它才会放开，"
                        "或者请数据库管理员结束这个线程（KILL %1）。")
                    .arg(QString::fromLatin1(*holder), opened.error().text,
                         QString::fromLatin1(old.idleLimit));
    }
    lostSessions = left;
    lostSessionKept = kept.join('\n');
}

// A session that could not be ended may have gone since, by the server's limit or an administrator.
void Transaction::Private::lookAgainAtKeptSessions()
{
    if (!connection || keptSessions.isEmpty())
        return;
    const DbError shown = error;
    endLostSessions(*connection);
    error = shown;
}

bool Transaction::Private::reopen()
{
    if (!open())
        return false;
    checkDue = true;
    return true;
}

// The pointer does not say that the program waits for the server while the check may ask the user.
bool Transaction::Private::checkAfterReopen(std::optional<server_wait::Scope> &waiting)
{
    if (checking)
        return true;
    if (reopenCheck()) {
        const QScopedValueRollback busy(checking, true);
        waiting.reset();
        const std::optional<DbError> refused = reopenCheck()(*self);
        waiting.emplace();
        if (refused) {
            server_action::noteFailure(*refused);
            return fail(*refused);
        }
    }
    checkDue = false;
    error = {};
    return true;
}

void Transaction::Private::releaseCursor()
{
    if (cursor)
        cursor->interrupt();
}

// What every statement and commit starts with.
bool Transaction::Private::begin()
{
    releaseCursor();
    error = {};
    if (!options)
        return fail("尚未连接数据库");
    if (undone)
        return fail(*undone);
    if (const auto met = server_action::failure())
        return fail(*met);
    return true;
}

// For when failure does no harm, since a server ends the transaction of a closed connection too.
void Transaction::Private::endTransaction(QByteArrayView how)
{
    // Once the server has kept silent in this action, a closed connection ends the transaction instead.
    if (connection && (server_action::failure() || !connection->send(how)))
        dropConnection();
}

// Runs a statement, on a new connection if the old one turns out to be lost with nothing pending. The caller
// settles a success, once the rows are read.
bool Transaction::Private::run(Effect effect, const Attempt &attempt)
{
    if (effect == Effect::Write && !pending && !findingOut)
        forgetOtherActionsDescription();
    const server_action::Scope action;
    std::optional<server_wait::Scope> waiting(std::in_place);
    if (!begin())
        return false;
    // What may commit by itself must not be sent twice, so the connection is tested beforehand instead.
    if (mayCommit(effect) && !pending)
        endTransaction("rollback");
    bool mayRepeat = connection && !pending && !mayCommit(effect);
    // A transaction's first statement loses nothing in a deadlock. Users who wait to insert the same key run
    // into one when its first inserter rolls back, and each round lets one of them through.
    int deadlocksLeft = pending || mayCommit(effect) ? 0 : deadlockRepeats;

    while (connection || reopen()) {
        if (checkDue && !checkAfterReopen(waiting))
            return false;
        if (!connection)
            continue;
        const auto started = std::chrono::steady_clock::now();
        if (attempt())
            return true;
        // A server that kept the user waiting and then failed would only do so again.
        if (keptWaiting(started))
            mayRepeat = false;
        settleFailure(effect);
        const bool again = connection ? error.code == ER_LOCK_DEADLOCK && deadlocksLeft-- > 0
                                      : std::exchange(mayRepeat, false);
        if (!again)
            break;
        error = {};
    }
    return false;
}

bool Transaction::Private::keptWaiting(std::chrono::steady_clock::time_point started)
{
    if (!error.isLostServer() || std::chrono::steady_clock::now() - started < noticeableWait)
        return false;
    server_action::noteFailure(error);
    return true;
}

void Transaction::Private::settleSuccess(Effect effect)
{
    if (effect == Effect::Write) {
        pending = true;
    } else if (mayCommit(effect)) {
        // A prepared statement keeps the default database that it was prepared in.
        connection->forgetStatements();
        options->database = connection->database();
        // The server's answer says whether the statement left a transaction open.
        pending = connection->lastState() != Connection::State::Idle;
    } else if (!pending) {
        // Even a plain read locks its tables against ALTER and DROP until the transaction ends.
        endTransaction("commit");
    }
}

void Transaction::Private::settleFailure(Effect effect)
{
    // Such a connection is closed already, and asking it anything could mean another wait for the server.
    if (error.isLostServer())
        dropConnection();
    if (!pending) {
        endTransaction("rollback");
        return;
    }
    const Connection::State state = connection ? connection->probe() : Connection::State::Lost;
    if (state == Connection::State::Lost) {
        dropConnection();
        error.text = "与数据库的连接已中断，修改没有保存。\n" + error.text;
        undone = error;
    } else if (state == Connection::State::Idle && effect == Effect::Definition) {
        pending = false; // it committed before it failed
    } else if (state == Connection::State::Idle || error.code == ER_LOCK_DEADLOCK) {
        undone = error;
    }
}

Statement *Transaction::Private::execute(const QString &sql, const Parameters &parameters)
{
    Statement *statement = connection->statement(sql);
    if (statement && statement->execute(parameters))
        return statement;
    fail(damageTold(withoutPassword(statement ? statement->error() : connection->error(), sql),
                    connection->database()));
    if (error.isHeldByAnother()) {
        lookAgainAtKeptSessions();
        error = waitTold(error, sql, lostSessionKept);
    }
    return nullptr;
}

bool Transaction::Private::runForCounts(const QString &sql, const Attempt &attempt)
{
    const Effect effect = sql::effectOf(sql);
    affectedRows = 0;
    if (!run(effect, attempt))
        return false;
    affectedRows = connection->affectedRows();
    // As with LAST_INSERT_ID(), a statement that makes no key leaves the last one.
    if (const qint64 id = connection->insertId())
        lastInsertId = id;
    settleSuccess(effect);
    return true;
}

Transaction::Transaction() : d(std::make_unique<Private>())
{
    d->self = this;
}

Transaction::~Transaction()
{
    disconnect();
    connectionsWithLostCommit().removeAll(this);
}

bool Transaction::connect(const ConnectOptions &options)
{
    disconnect();
    d->error = {};
    if (options.host.isEmpty())
        return d->fail("没有设置数据库服务器");
    d->options = options;
    commit_token::connected(*this);
    const server_action::Scope action;
    const server_wait::Scope waiting;
    // A server found lost or silent is asked again by the next statement, as when a connection is lost later.
    if (!d->open() && !d->error.isLostServer())
        d->options.reset();
    return d->connection != nullptr;
}

bool Transaction::connectSource(const QString &source, const ConnectOptions &given)
{
    disconnect();
    static const QStringList keys{"Driver", "SERVER", "port", "uid", "pwd", "Database"};
    const std::optional<QStringList> values = data_sources::values(source, keys);
    if (!values)
        return d->fail(QString("找不到数据源 %1").arg(source));
    const auto stored = [&](const char *key) { return values->at(keys.indexOf(key)); };
    const QString driver = stored("Driver").replace(u'\\', u'/').section(u'/', -1);
    if (!isOurDriver(driver))
        return d->fail(
            QString("数据源 %1 需要驱动程序 %2，本程序只能连接 MariaDB 和 MySQL").arg(source, driver));

    const auto either = [](const QString &first, const QString &second) {
        return first.isEmpty() ? second : first;
    };
    return connect({.host = either(given.host, stored("SERVER")),
                    .port = given.port > 0 ? given.port : stored("port").toInt(),
                    .user = either(given.user, stored("uid")),
                    .password = either(given.password, stored("pwd")),
                    // A source may be registered in capitals; schema names are lower case.
                    .database = either(given.database, stored("Database").toLower()),
                    .timeoutSeconds = given.timeoutSeconds,
                    .silenceSeconds = given.silenceSeconds,
                    .commitTokens = given.commitTokens});
}

bool Transaction::disconnect()
{
    rollback();
    // Nothing can be found out on another connection of the program's.
    d->lost.reset();
    d->lostParts.clear();
    connectionsWithLostCommit().removeAll(this);
    d->connection.reset();
    d->options.reset();
    d->checkDue = false;
    d->affectedRows = d->lastInsertId = 0;
    return true;
}

bool Transaction::isConnected() const
{
    return d->options.has_value();
}

QString Transaction::database() const
{
    return d->options ? d->options->database : QString();
}

std::optional<ConnectOptions> Transaction::connectOptions() const
{
    return d->options;
}

CommitOutcome Transaction::commit()
{
    using Kind = CommitOutcome::Kind;
    const server_action::Scope action;
    const server_wait::Scope waiting;
    const QString what = d->whatIsDone();
    // Where the transaction is still open, its roads wait for the rollback.
    if (!d->begin())
        return CommitOutcome(Kind::NotStored);
    std::optional<QString> token;
    if (d->pending && d->options->commitTokens) {
        token = commit_token::write(*this);
        if (!token) {
            if (d->error.code == ER_NO_SUCH_TABLE)
                d->error.text = "数据库 " + database() + " 缺少表 commit_token，不能保存，请先升级账套。";
            return CommitOutcome(Kind::NotStored);
        }
    }
    const auto started = std::chrono::steady_clock::now();
    if (!d->pending || d->connection->send("commit")) {
        d->pending = false;
        d->endParts();
        if (token)
            commit_token::settled(*this, *token);
        return CommitOutcome(Kind::Stored);
    }
    d->error = d->connection->error();
    d->keptWaiting(started);
    d->undone = d->error;
    // The connection may have broken after the server had the commit.
    if (!d->error.isLostServer() && d->connection->probe() != Connection::State::Lost)
        return CommitOutcome(Kind::NotStored);
    d->dropConnection();
    if (!token) {
        // Nothing can find out later.
        d->takeNotStoredRoads(what);
        d->error.text = "提交时与数据库的连接中断，请核对数据是否已经" + what + "。\n" + d->error.text;
        d->error.unanswered = true;
        return CommitOutcome(Kind::NotKnown);
    }
    const DbError lostAnswer = d->error;
    auto roads = std::exchange(d->notStoredRoads, {});
    noteLostCommit(*token, what);
    // Asked at once, on a new connection, where the action's time allows; then what took part in the
    // transaction goes on as after an answered commit.
    d->pending = false;
    d->undone.reset();
    const std::optional<bool> stored = askLostCommit();
    if (stored) {
        d->lostParts.clear();
        d->lost.reset();
        connectionsWithLostCommit().removeAll(this);
        if (*stored) {
            commit_token::settled(*this, *token);
            d->error = {};
            return CommitOutcome(Kind::Stored);
        }
        d->error = {DbError::general, "提交时与数据库的连接中断，没有" + what + "，可以再次" + what + "。",
                    true};
        d->notStoredRoads = std::move(roads);
        d->takeNotStoredRoads(what);
        return CommitOutcome(Kind::NotStored);
    }
    // The roads wait for the finding out, which comes before anything else on the connection.
    for (auto &road : roads) {
        d->lostParts.push_back([road = std::move(road.second), what](bool stored) {
            if (!stored)
                road(what);
            return true;
        });
    }
    d->error = lostAnswer;
    d->error.text = DbError::unansweredText(what);
    if (!d->lostSessionKept.isEmpty())
        d->error.text += '\n' + d->lostSessionKept;
    d->error.unanswered = true;
    return CommitOutcome(Kind::NotKnown);
}

const LostCommit &Transaction::noteLostCommit(const QString &token, const QString &what)
{
    d->lostParts.clear();
    for (const auto &part : std::as_const(d->parts)) {
        if (Settler settle = part.second())
            d->lostParts.push_back(std::move(settle));
    }
    d->lost = LostCommit{token, what, server_action::origin(), !d->bookkeeping};
    d->endParts();
    if (!connectionsWithLostCommit().contains(this))
        connectionsWithLostCommit() << this;
    return *d->lost;
}

void Transaction::takesPart(const void *part, std::function<Settler()> atLostAnswer, bool replace)
{
    const auto known = std::ranges::find(d->parts, part, &decltype(d->parts)::value_type::first);
    if (known != d->parts.end()) {
        if (replace)
            known->second = std::move(atLostAnswer);
    } else {
        d->parts.emplace_back(part, std::move(atLostAnswer));
    }
}

void Transaction::ifNotStored(const void *part, NotStoredRoad road)
{
    const auto known =
        std::ranges::find(d->notStoredRoads, part, &decltype(d->notStoredRoads)::value_type::first);
    if (known != d->notStoredRoads.end())
        known->second = std::move(road);
    else
        d->notStoredRoads.emplace_back(part, std::move(road));
}

void Transaction::describeWrite(const QString &what)
{
    d->what = what;
    d->described();
}

void Transaction::describeBookkeeping()
{
    d->bookkeeping = true;
    d->described();
}

const std::optional<LostCommit> &Transaction::lostCommit() const
{
    return d->lost;
}

std::optional<Transaction::Settled> Transaction::settleLostCommit()
{
    if (!d->lost)
        return std::nullopt;
    const std::optional<bool> stored = askLostCommit();
    if (!stored)
        return std::nullopt;
    const LostCommit lost = *std::exchange(d->lost, std::nullopt);
    const std::vector<Settler> parts = std::exchange(d->lostParts, {});
    connectionsWithLostCommit().removeAll(this);
    if (*stored)
        commit_token::settled(*this, lost.token);
    // A part may go on as after an answered commit, with transactions of its own.
    const Private::KeptParts kept(*d);
    bool stillThere = true;
    for (const Settler &settle : parts)
        stillThere = settle(*stored) && stillThere;
    if (d->apart)
        disconnect();
    if (!*stored)
        return Settled::NotStored;
    return stillThere ? Settled::Stored : Settled::StoredButDeletedSince;
}

std::optional<bool> Transaction::askLostCommit()
{
    const QScopedValueRollback findingOut(d->findingOut, true);
    const Private::KeptParts kept(*d);
    const Scope unlock(*this);
    const std::optional<bool> stored = commit_token::wasCommitted(*this, d->lost->token);
    if (stored)
        d->lostSessionKept.clear();
    else if (!d->lostSessionKept.isEmpty() && !d->error.text.contains(d->lostSessionKept))
        d->error.text += '\n' + d->lostSessionKept;
    return stored;
}

bool Transaction::findOutLostCommit()
{
    if (!d->lost || d->findingOut || d->pending)
        return true;
    if (lostCommitCheck())
        return lostCommitCheck()(*this);
    return settleLostCommit().has_value();
}

void Transaction::setLostCommitCheck(LostCommitCheck check)
{
    lostCommitCheck() = std::move(check);
}

QList<Transaction *> Transaction::withLostCommit()
{
    return connectionsWithLostCommit();
}

void Transaction::keepLostCommitApart()
{
    if (!d->lost || !d->options)
        return;
    std::erase_if(apartConnections(),
                  [](const std::unique_ptr<Transaction> &db) { return !db->d->lost && !db->d->findingOut; });
    auto apart = std::make_unique<Transaction>();
    apart->d->apart = true;
    apart->d->options = d->options;
    apart->d->error = d->error;
    apart->d->lost = std::exchange(d->lost, std::nullopt);
    apart->d->lostSessions = std::exchange(d->lostSessions, {});
    apart->d->keptSessions = std::exchange(d->keptSessions, {});
    apart->d->lostSessionKept = std::exchange(d->lostSessionKept, {});
    apart->d->lostParts = std::exchange(d->lostParts, {});
    // In its place, so that what is found out for a window keeps its order.
    QList<Transaction *> &lost = connectionsWithLostCommit();
    if (const qsizetype at = lost.indexOf(this); at >= 0)
        lost[at] = apart.get();
    else
        lost << apart.get();
    apartConnections().push_back(std::move(apart));
}

void Transaction::setReopenCheck(ReopenCheck check)
{
    reopenCheck() = std::move(check);
}

void Transaction::setDamageWayOut(DamageWayOut wayOut)
{
    damageWayOut() = std::move(wayOut);
}

void Transaction::setRecordKind(RecordKind kind)
{
    recordKind() = std::move(kind);
}

bool Transaction::rollback()
{
    const DbError shown = d->error;
    std::optional<server_wait::Scope> waiting;
    if (d->pending || d->cursor)
        waiting.emplace();
    d->releaseCursor();
    if (d->pending)
        d->endTransaction("rollback");
    d->pending = false;
    d->undone.reset();
    const QString what = d->whatIsDone();
    auto roads = std::exchange(d->notStoredRoads, {});
    d->endParts();
    d->notStoredRoads = std::move(roads);
    d->takeNotStoredRoads(what);
    d->error = shown;
    return isConnected();
}

bool Transaction::hasPendingWrites() const
{
    return d->pending;
}

bool Transaction::execute(const QString &sql, const ValueList &values)
{
    const Effect effect = sql::effectOf(sql);
    if (!d->pending && effect == Effect::Write && !findOutLostCommit())
        return false;
    // A definition without values is sent as it is: preparing it first would cost a second round trip.
    if (values.isEmpty() && effect == Effect::Definition)
        return executeImmediate(sql);
    return d->runForCounts(sql, [&] {
        Statement *statement = d->execute(sql, values);
        return statement && (statement->discardResults() || d->fail(statement->error()));
    });
}

bool Transaction::executeImmediate(const QString &sql)
{
    return d->runForCounts(sql, [&] {
        return d->connection->send(sql.toUtf8()) || d->fail(withoutPassword(d->connection->error(), sql));
    });
}

SingleRow Transaction::selectRow(const QString &sql, const ValueList &values)
{
    const auto rows = selectAll(sql, values);
    if (rows && rows->size() > 1)
        d->fail("查询返回了多行结果");
    if (!rows || rows->size() > 1)
        return {};
    return {rows->isEmpty() ? SingleRow::Status::NoRow : SingleRow::Status::Ok, rows->value(0)};
}

std::optional<QList<ValueList>> Transaction::selectAll(const QString &sql, const ValueList &values)
{
    const auto cursor = openCursor(sql, values);
    if (!cursor)
        return std::nullopt;
    QList<ValueList> rows;
    while (cursor->next()) {
        ValueList &row = rows.emplace_back(cursor->columns().size());
        for (int column = 0; column < row.size(); ++column)
            row[column] = cursor->value(column);
    }
    return cursor->failed() ? std::nullopt : std::optional(rows);
}

std::unique_ptr<Cursor> Transaction::openCursor(const QString &sql, const Parameters &values)
{
    const Effect effect = sql::effectOf(sql);
    if (!d->pending && effect == Effect::Write && !findOutLostCommit())
        return nullptr;
    Statement *statement = nullptr;
    if (!d->run(effect, [&] { return (statement = d->execute(sql, values)) != nullptr; }))
        return nullptr;

    auto cursor = std::make_unique<StatementCursor>(*statement, [this, statement, effect](bool ok) {
        d->cursor = nullptr;
        if (ok)
            return d->settleSuccess(effect);
        d->error = damageTold(statement->error(), d->connection ? d->connection->database() : QString());
        server_action::noteFailure(d->error);
        d->settleFailure(effect);
    });
    d->cursor = cursor.get();
    return cursor;
}

std::optional<QList<ResultColumn>> Transaction::describe(const QString &sql)
{
    QList<ResultColumn> columns;
    const bool ok = d->run(Effect::Read, [&] {
        // Not a cached statement, which would describe the tables as they were when it last ran.
        const auto statement = d->connection->prepare(sql);
        if (!statement)
            return d->fail(withoutPassword(d->connection->error(), sql));
        columns = statement->columns();
        return true;
    });
    if (!ok)
        return std::nullopt;
    d->settleSuccess(Effect::Read);
    return columns;
}

qint64 Transaction::affectedRows() const
{
    return d->affectedRows;
}

qint64 Transaction::lastInsertId() const
{
    return d->lastInsertId;
}

const DbError &Transaction::error() const
{
    return d->error;
}
