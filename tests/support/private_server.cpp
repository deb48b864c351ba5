#include "support/private_server.h"

#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/statement_cursor.h"
#include "support/child_process.h"
#include "support/kept_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <QThreadStorage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <map>
#include <mutex>

#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int patienceMs = 120'000;

// The system hands out the ports of this range to outgoing connections and to listeners that ask for any
// port, so one of them could take a test server's port while the server is down.
int firstEphemeralPort()
{
    const int first = paths::readFile("/proc/sys/net/ipv4/ip_local_port_range")
                          .value_or("")
                          .simplified()
                          .split(' ')
                          .value(0)
                          .toInt();
    return first > 2048 ? first : 32768;
}

// The name is taken as long as the descriptor is open, and given back when the process ends however it ends.
int holdAbstractName(const QByteArray &name)
{
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path + 1); // a leading zero byte: no file
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (descriptor >= 0 && bind(descriptor, reinterpret_cast<const sockaddr *>(&address), length) == 0)
        return descriptor;
    if (descriptor >= 0)
        close(descriptor);
    return -1;
}

QString serverProgram()
{
    const QString found = QStandardPaths::findExecutable("mariadbd");
    return found.isEmpty() ? "/usr/sbin/mariadbd" : found;
}

// Each thread's stat line reads "tid (name) state ..."; the name may hold spaces and brackets.
bool allThreadsStopped(pid_t pid)
{
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return !threads.isEmpty() && std::ranges::all_of(threads, [&](const QString &thread) {
        const QByteArray stat = paths::readFile(tasks.filePath(thread + "/stat")).value_or(QByteArray());
        const qsizetype end = stat.lastIndexOf(')');
        return end > 0 && stat.mid(end + 2, 1) == "T";
    });
}

QString dataFolderOf(Connection &server)
{
    Statement *asked = server.statement("select @@datadir");
    if (!asked || !asked->execute({}))
        return {};
    StatementCursor answer(*asked, [](bool) {});
    return answer.next() ? QDir(answer.value(0).toText()).canonicalPath() : QString();
}

constexpr auto notOwn = "is not the test's own";

QString addressOf(const ConnectOptions &options)
{
    return options.port > 0 ? QString("%1:%2").arg(options.host).arg(options.port) : options.host;
}

// The data folder of each test server by its address. Every connection to one of these addresses, also one
// that a lost connection opens again, must find that folder: a server that has taken the place of the test's
// own would give the test another test's data, or take its writes.
class OwnServers
{
public:
    static OwnServers &all()
    {
        static OwnServers servers;
        return servers;
    }

    void add(const QString &address, const QString &dataFolder)
    {
        const std::lock_guard guard(m_lock);
        m_folders[address] = dataFolder;
    }
    void remove(const QString &address)
    {
        const std::lock_guard guard(m_lock);
        m_folders.erase(address);
    }

private:
    OwnServers()
    {
        Connection::setServerCheck([this](Connection *opened, const ConnectOptions &options) {
            const QString address = addressOf(options);
            QString expected;
            {
                const std::lock_guard guard(m_lock);
                const auto found = m_folders.find(address);
                if (found == m_folders.end())
                    return QString();
                expected = found->second;
            }
            // A refusal ("Access denied", "Unknown database") is the server's own when root finds it there.
            // Ours let root in without a password.
            // Not thread_local: mold 1.10 can put a program's own TLS segment where it then fails to load.
            static QThreadStorage<bool> probing;
            if (!opened && probing.localData())
                return QString("the server at %1 %2: it refuses root").arg(address, notOwn);
            if (!opened) {
                probing.setLocalData(true);
                Connection root;
                const bool own = root.open({.host = options.host, .port = options.port, .user = "root"});
                probing.setLocalData(false);
                return own || !root.error().text.contains(notOwn) ? QString() : root.error().text;
            }
            const QString found = dataFolderOf(*opened);
            if (found == expected)
                return QString();
            return QString("the server at %1 %2: its data folder is %3, not %4")
                .arg(address, notOwn, found.isEmpty() ? "unknown" : found, expected);
        });
    }

    std::mutex m_lock;
    std::map<QString, QString> m_folders;
};

} // namespace

PrivateServer::PrivateServer(Network network)
{
    if (network == Network::Loopback)
        reservePort();
    QProcess installer;
    installer.setProcessChannelMode(QProcess::MergedChannels);
    QStringList installing = commonArguments() << "--auth-root-authentication-method=normal"
                                               << "--skip-test-db"
                                               << "--skip-name-resolve";
    if (!likeTheProgram())
        installing << "--innodb-flush-log-at-trx-commit=0";
    installer.start("mariadb-install-db", installing);
    if (!installer.waitForFinished(patienceMs) || installer.exitCode() != 0)
        throw std::runtime_error("mariadb-install-db failed: " + installer.readAll().toStdString());

    child_process::keepApart(m_process);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(logPath(), QIODevice::Append);
    OwnServers::all().add(addressOf(options()), QDir(m_folder.filePath("data")).canonicalPath());
    start();
}

// After a failed test the server's own log is worth reading: damage that the server found in its tables
// after a kill shows there, not in our errors. Its data folder stays for a look at the damaged files.
PrivateServer::~PrivateServer()
{
    kill();
    OwnServers::all().remove(addressOf(options()));
    if (m_portReservation >= 0)
        close(m_portReservation);
    if (!keepIfFailed(m_folder, "The server's data folder, with its log of every start,"))
        return;
    const QStringList lines =
        QString::fromUtf8(paths::readFile(logPath()).value_or("")).split('\n', Qt::SkipEmptyParts);
    std::cerr << "The end of the server's log:\n";
    for (const QString &line : lines.mid(std::max<qsizetype>(0, lines.size() - 40)))
        std::cerr << "  " << line.toStdString() << '\n';
}

void PrivateServer::kill()
{
    m_process.kill();
    m_process.waitForFinished(patienceMs);
}

void PrivateServer::killFromAnyThread()
{
    if (const QString refused = child_process::signal(m_process.processId(), SIGKILL); !refused.isEmpty())
        throw std::runtime_error("mariadbd cannot be killed: " + refused.toStdString());
}

// A stop signal is only asked for when kill() returns; a server thread that is running on another core
// may still answer a statement that arrives at once. So this waits until every thread shows as stopped.
void PrivateServer::pause()
{
    const pid_t pid = pid_t(m_process.processId());
    if (const QString refused = child_process::signal(pid, SIGSTOP); !refused.isEmpty())
        throw std::runtime_error("mariadbd cannot be stopped: " + refused.toStdString());
    const QDeadlineTimer deadline(patienceMs);
    while (!allThreadsStopped(pid)) {
        if (deadline.hasExpired())
            throw std::runtime_error("mariadbd did not stop");
        QThread::msleep(1);
    }
}

// Called from the tests' destructors too, so it does not throw.
void PrivateServer::resume()
{
    if (const QString refused = child_process::signal(m_process.processId(), SIGCONT); !refused.isEmpty())
        ADD_FAILURE() << "mariadbd cannot go on: " << refused.toStdString();
}

bool PrivateServer::isPaused() const
{
    const pid_t pid = pid_t(m_process.processId());
    return pid > 0 && allThreadsStopped(pid);
}

void PrivateServer::start()
{
    if (m_process.state() != QProcess::NotRunning)
        kill(); // one killed from another thread, which QProcess may not have noticed yet
    ++m_starts;
    const qint64 logStart = QFileInfo(logPath()).size();
    if (QFile log(logPath()); log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(QString("---- the test starts the server, start %1\n").arg(m_starts).toUtf8());
    QStringList arguments = commonArguments() << "--socket=" + socketPath() << "--skip-name-resolve";
    if (likeTheProgram())
        arguments << "--innodb-flush-log-at-trx-commit=1"
                  << "--innodb-doublewrite=1";
    if (m_port > 0)
        arguments << "--bind-address=127.0.0.1"
                  << "--port=" + QString::number(m_port);
    else
        arguments << "--skip-networking";
    m_process.start(serverProgram(), arguments);

    // A server that cannot bind its port ends; one that answers there meanwhile is another test's.
    const QDeadlineTimer deadline(patienceMs);
    bool foreignAnswered = false;
    for (;;) {
        // Not through a transaction, which could take this for an action of its own and ask for a restart.
        Connection probe;
        if (probe.open(options()))
            return;
        foreignAnswered = foreignAnswered || probe.error().text.contains(notOwn);
        m_process.waitForFinished(20);
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            throw std::runtime_error(
                (foreignAnswered ? "another server answers at port " + std::to_string(m_port) + "; " : "") +
                "mariadbd did not start: " +
                paths::readFile(logPath()).value_or("").mid(logStart).toStdString());
    }
}

// From the half of the ports below the system's own range, each held by a name of the test server's own
// for as long as it lives, so that no other test's server can take it meanwhile.
void PrivateServer::reservePort()
{
    const int below = firstEphemeralPort();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int port = QRandomGenerator::system()->bounded(below / 2, below);
        const int reservation = holdAbstractName("tabrel-test-server-port-" + QByteArray::number(port));
        if (reservation < 0)
            continue;
        if (QTcpServer probe; probe.listen(QHostAddress::LocalHost, quint16(port))) {
            m_port = port;
            m_portReservation = reservation;
            return;
        }
        close(reservation);
    }
    throw std::runtime_error("no free port");
}

ConnectOptions PrivateServer::options() const
{
    return {.host = m_port > 0 ? "127.0.0.1" : socketPath(), .port = m_port, .user = "root"};
}

bool PrivateServer::likeTheProgram()
{
    return qEnvironmentVariableIsSet("TABREL_TEST_SERVER_AS_PROGRAM");
}

bool PrivateServer::movingCheckpoint()
{
    return !qEnvironmentVariableIsSet("TABREL_TEST_SERVER_ONE_CHECKPOINT");
}

// The flushing lasts until the next start, which sets it back.
bool PrivateServer::awaitCheckpoint(const std::function<void()> &meanwhile)
{
    const auto lsn = [this](const char *which) -> std::optional<qint64> {
        Connection server;
        Statement *asked = server.open(options()) ? server.statement("select variable_value from "
                                                                     "information_schema.global_status where "
                                                                     "variable_name = ?")
                                                  : nullptr;
        if (!asked || !asked->execute({QString("innodb_lsn_") + which}))
            return std::nullopt;
        StatementCursor answer(*asked, [](bool) {});
        return answer.next() ? std::optional(answer.value(0).toText().toLongLong()) : std::nullopt;
    };
    {
        Connection server;
        Statement *flushing =
            server.open(options()) ? server.statement("set global innodb_max_dirty_pages_pct = 0") : nullptr;
        if (!flushing || !flushing->execute({}))
            return false;
    }
    const std::optional<qint64> written = lsn("current");
    const QDeadlineTimer deadline(patienceMs);
    while (written && !deadline.hasExpired()) {
        if (const std::optional<qint64> checkpoint = lsn("last_checkpoint"); !checkpoint)
            return false;
        else if (*checkpoint >= *written)
            return true;
        meanwhile();
        QThread::msleep(50);
    }
    return false;
}

// Each start after a kill recovers from the last checkpoint, which the server names in its log.
int PrivateServer::checkpointsRecoveredFrom() const
{
    static const QRegularExpression recovery("crash recovery from checkpoint LSN=(\\d+)");
    QSet<QString> checkpoints;
    const QString log = QString::fromUtf8(paths::readFile(logPath()).value_or(""));
    for (auto found = recovery.globalMatch(log); found.hasNext();)
        checkpoints << found.next().captured(1);
    return int(checkpoints.size());
}

QStringList PrivateServer::commonArguments() const
{
    // A server deletes the temporary tables that it finds at start, so it gets a folder of its own.
    QStringList arguments{"--no-defaults", "--datadir=" + m_folder.filePath("data"),
                          "--tmpdir=" + m_folder.path()};
    if (!likeTheProgram())
        arguments << "--innodb-log-file-size=8M"
                  << "--innodb-buffer-pool-size=32M";
    arguments << qEnvironmentVariable("TABREL_TEST_SERVER_OPTIONS").split(' ', Qt::SkipEmptyParts);
    if (geteuid() == 0)
        arguments << "--user=root";
    return arguments;
}
