#include "support/private_server.h"

#include "platform/core/paths.h"
#include "platform/db/connection.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int patienceMs = 120'000;

int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        throw std::runtime_error("no free port");
    return probe.serverPort();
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

} // namespace

PrivateServer::PrivateServer(Network network) : m_port(network == Network::Loopback ? freePort() : 0)
{
    QProcess installer;
    installer.setProcessChannelMode(QProcess::MergedChannels);
    installer.start("mariadb-install-db", commonArguments() << "--auth-root-authentication-method=normal"
                                                            << "--skip-test-db"
                                                            << "--skip-name-resolve"
                                                            << "--innodb-flush-log-at-trx-commit=0");
    if (!installer.waitForFinished(patienceMs) || installer.exitCode() != 0)
        throw std::runtime_error("mariadb-install-db failed: " + installer.readAll().toStdString());

    // The server must not outlive a test that crashes.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_folder.filePath("log"));
    start();
}

// After a failed test the end of the server's own log is worth reading: damage that the server found
// in its tables after a kill shows there, not in our errors.
PrivateServer::~PrivateServer()
{
    kill();
    if (testing::UnitTest::GetInstance()->failed_test_count() == 0)
        return;
    const QStringList lines = QString::fromUtf8(paths::readFile(m_folder.filePath("log")).value_or(""))
                                  .split('\n', Qt::SkipEmptyParts);
    std::cerr << "The end of the log of the server in " << m_folder.path().toStdString() << ":\n";
    for (const QString &line : lines.mid(std::max<qsizetype>(0, lines.size() - 40)))
        std::cerr << "  " << line.toStdString() << '\n';
}

void PrivateServer::kill()
{
    m_process.kill();
    m_process.waitForFinished(patienceMs);
}

// A stop signal is only asked for when kill() returns; a server thread that is running on another core
// may still answer a statement that arrives at once. So this waits until every thread shows as stopped.
void PrivateServer::pause()
{
    const pid_t pid = pid_t(m_process.processId());
    ::kill(pid, SIGSTOP);
    const QDeadlineTimer deadline(patienceMs);
    while (!allThreadsStopped(pid)) {
        if (deadline.hasExpired())
            throw std::runtime_error("mariadbd did not stop");
        QThread::msleep(1);
    }
}

void PrivateServer::resume()
{
    ::kill(pid_t(m_process.processId()), SIGCONT);
}

void PrivateServer::start()
{
    QStringList arguments = commonArguments() << "--socket=" + socketPath() << "--skip-name-resolve";
    if (m_port > 0)
        arguments << "--bind-address=127.0.0.1"
                  << "--port=" + QString::number(m_port);
    else
        arguments << "--skip-networking";
    m_process.start(serverProgram(), arguments);

    const QDeadlineTimer deadline(patienceMs);
    // Not through a transaction, which could take this for an action of its own and ask for a restart.
    while (!Connection().open(options())) {
        m_process.waitForFinished(20);
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            throw std::runtime_error("mariadbd did not start: " +
                                     paths::readFile(m_folder.filePath("log")).value_or("").toStdString());
    }
}

ConnectOptions PrivateServer::options() const
{
    return {.host = m_port > 0 ? "127.0.0.1" : socketPath(), .port = m_port, .user = "root"};
}

QStringList PrivateServer::commonArguments() const
{
    // A server deletes the temporary tables that it finds at start, so it gets a folder of its own.
    QStringList arguments{"--no-defaults", "--datadir=" + m_folder.filePath("data"),
                          "--tmpdir=" + m_folder.path(), "--innodb-log-file-size=8M",
                          "--innodb-buffer-pool-size=32M"};
    if (geteuid() == 0)
        arguments << "--user=root";
    return arguments;
}
