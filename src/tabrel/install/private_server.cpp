#include "tabrel/install/private_server.h"

#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/db/server_action.h"
#include "quillon/frame/client_login.h"
#include "tabrel/install/installation.h"
#include "tabrel/install/server_log.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace private_server {
namespace {

constexpr auto dataFolder = "database/data";
constexpr auto serverLock = "database/server.lock";
constexpr auto turnLock = "database/turn.lock";
constexpr auto usersLock = "database/users.lock";
constexpr auto restoreLock = "database/restore.lock";
constexpr auto processFile = "database/server.pid";
constexpr auto logFile = "database/server.log";
constexpr auto apartFolder = "database/data.restoring";
constexpr auto wholeFolder = "database/data.restored";
constexpr auto apartLog = "database/restoring.log";
constexpr auto apartSocket = "/proc/self/cwd/database/restoring.sock";
constexpr int pollMs = 50;

// An open lock file. Closing it gives the lock up, unless a program that we started has inherited it.
class LockFile
{
public:
    LockFile(const char *path, int flags) : m_descriptor(::open(path, O_WRONLY | O_CREAT | flags, 0666)) {}
    ~LockFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    LockFile(const LockFile &) = delete;

    bool opened() const { return m_descriptor >= 0; }
    bool take() { return opened() && flock(m_descriptor, LOCK_EX | LOCK_NB) == 0; }

private:
    int m_descriptor;
};

bool serverIsRunning()
{
    return !LockFile(serverLock, O_CLOEXEC).take();
}

QString serverProgram()
{
    const QString found = QStandardPaths::findExecutable("mariadbd");
    return found.isEmpty() ? QStandardPaths::findExecutable("mariadbd", {"/usr/sbin"}) : found;
}

QString userName()
{
    const passwd *user = getpwuid(geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(geteuid());
}

// What a server that is starting up needs longest for is the recovery after a crash; it answers once that
// is done.
bool awaitAnswer(const ConnectOptions &options, const QDeadlineTimer &deadline,
                 const std::function<bool()> &running = serverIsRunning)
{
    for (;;) {
        ConnectOptions probe = options;
        const int secondsLeft = int(std::max<qint64>(1, deadline.remainingTime() / 1000));
        probe.timeoutSeconds = std::min(options.timeoutSeconds, secondsLeft);
        probe.silenceSeconds = secondsLeft;
        if (Connection().open(probe))
            return true;
        if (!running() || deadline.hasExpired())
            return false;
        QThread::msleep(pollMs);
    }
}

// The scripts that run programs in the folder hold its users' lock, and the last of them to leave stops the
// server. Without one, a server that we started would outlive the program.
bool hasUsers()
{
    return !LockFile(usersLock, O_CLOEXEC).take();
}

bool takeTurn(LockFile &turn, const QDeadlineTimer &deadline)
{
    while (!turn.take()) {
        if (!turn.opened() || deadline.hasExpired())
            return false;
        QThread::msleep(pollMs);
    }
    return true;
}

// What the log of a server that ended before it answered says of why.
QString whyItDidNotStart()
{
    const std::optional<server_log::LastRun> run = server_log::lastRun(logFile);
    if (!run || run->answered || run->errors.isEmpty())
        return {};
    return "数据库服务器没能重新启动。它的日志 " + QDir(logFile).absolutePath() + " 说：\n" +
           server_log::reasons(*run, QDir(dataFolder).absolutePath()).join('\n');
}

// Under the turn, as the scripts start and stop it, so that two programs start one server between them and
// a script that leaves meanwhile cannot stop it half started. A server that has just been killed may still
// hold its lock for a moment; when the one found running ends without answering, it is started after all.
// The whole of it keeps within the time limit of one action. A start that fails says why, for the user
// who can mend it.
bool restart(const ConnectOptions &options, QString *why)
{
    if (options.host != socket || !QDir(dataFolder).exists())
        return false;
    const QDeadlineTimer deadline(std::chrono::seconds(Connection::silenceLimit(options)));
    LockFile turn(turnLock, O_CLOEXEC);
    if (!takeTurn(turn, deadline))
        return false;
    if (!hasUsers()) {
        std::cerr << "tabrel: the database server is not started again, since no scripts/run would stop it\n";
        return false;
    }
    for (;;) {
        QString problem;
        const Launch launched = launch("a program found it dead", &problem);
        if (launched == Launch::Failed) {
            std::cerr << "tabrel: " << problem.toStdString() << '\n';
            *why = "数据库服务器没能重新启动：" + problem;
            return false;
        }
        if (awaitAnswer(options, deadline))
            return true;
        if (launched == Launch::Started) {
            *why = whyItDidNotStart();
            return false;
        }
        if (deadline.hasExpired())
            return false;
    }
}

// The log goes on from one server to the next, since what a server that died wrote last tells why it died.
bool markStart(const QString &log, const QString &reason, QString *problem)
{
    QFile file(log);
    const QByteArray mark = wallclock::now().toString("yyyy-MM-dd hh:mm:ss").toUtf8() +
                            " tabrel starts the server: " + reason.toUtf8();
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(mark + '\n') > 0 && file.flush())
        return true;
    *problem = QString("日志文件 %1 无法写入（%2）").arg(log, file.errorString());
    return false;
}

// The server's own tables, with a root that needs no password, as scripts/lib.sh makes them. The tool
// splits paths at blanks, so it reaches the folder, and its temporary files, through a descriptor that it
// inherits.
bool createDataFolder(const QString &folder, const QDeadlineTimer &deadline, const QString &log)
{
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return false;
    const QString plain = QString("/proc/self/fd/%1").arg(descriptor);
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", plain);
    install.setProcessEnvironment(environment);
    install.setStandardOutputFile(QDir(log).absolutePath(), QIODevice::Append);
    install.setStandardErrorFile(QDir(log).absolutePath(), QIODevice::Append);
    install.start(QStandardPaths::findExecutable("mariadb-install-db"),
                  {"--no-defaults", "--datadir=" + plain + '/', "--skip-test-db", "--skip-name-resolve",
                   "--auth-root-authentication-method=normal"});
    const bool made = install.waitForFinished(int(std::max<qint64>(1, deadline.remainingTime()))) &&
                      install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0;
    ::close(descriptor);
    return made;
}

// The socket's path is relative to the data folder because an absolute one may be longer than a socket's
// name can be.
QStringList serverArguments(const QString &data, const QString &socketName)
{
    return {"--no-defaults",
            "--user=" + userName(),
            "--datadir=" + data,
            "--tmpdir=/proc/self/cwd",
            "--socket=../" + socketName,
            "--pid-file=mariadbd.pid",
            "--skip-networking",
            "--innodb-flush-log-at-trx-commit=1",
            "--innodb-doublewrite=1"};
}

} // namespace

Launch launch(const QString &reason, QString *problem)
{
    const auto fail = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return Launch::Failed;
    };
    const QString data = QDir(dataFolder).absolutePath();
    if (!QDir(data).exists())
        return fail("数据文件夹 " + data + " 不存在");
    // Inherited, so that the server holds the lock for as long as it lives, and it alone once this closes.
    LockFile lock(serverLock, 0);
    if (!lock.opened())
        return fail(QString("无法打开 %1（%2）").arg(QDir(serverLock).absolutePath(), std::strerror(errno)));
    if (!lock.take())
        return Launch::AlreadyRunning;

    const QString log = QDir(logFile).absolutePath();
    if (QString failure; !markStart(log, reason, &failure))
        return fail(failure);
    QProcess server;
    server.setProgram(serverProgram());
    server.setArguments(serverArguments(data, "mysql.sock"));
    server.setWorkingDirectory(data);
    server.setStandardInputFile(QProcess::nullDevice());
    server.setStandardOutputFile(log, QIODevice::Append);
    server.setStandardErrorFile(log, QIODevice::Append);
    // In a session of its own, since it may have to outlive the program and its terminal.
    qint64 process = 0;
    if (!server.startDetached(&process))
        return fail("无法启动数据库服务器程序（" + server.errorString() + "）");
    if (QString error; !paths::writeFile(processFile, QByteArray::number(process) + '\n', &error))
        return fail(QString("无法写入 %1（%2）").arg(QDir(processFile).absolutePath(), error));
    return Launch::Started;
}

bool isRunning()
{
    return serverIsRunning();
}

bool awaitNoStart()
{
    LockFile turn(turnLock, O_CLOEXEC);
    return takeTurn(turn, QDeadlineTimer(std::chrono::seconds{300}));
}

// Not inherited: the servers that a restore starts must not hold it after it.
RestoreTurn::RestoreTurn() : m_descriptor(::open(restoreLock, O_WRONLY | O_CREAT | O_CLOEXEC, 0666))
{
    if (m_descriptor < 0)
        m_openFailure =
            QString("无法打开锁文件 %1（%2）").arg(QDir(restoreLock).absolutePath(), qt_error_string(errno));
    m_taken = m_descriptor >= 0 && flock(m_descriptor, LOCK_EX | LOCK_NB) == 0;
}

RestoreTurn::~RestoreTurn()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

DataFolderApart::~DataFolderApart()
{
    if (m_server && m_server->state() != QProcess::NotRunning) {
        m_server->terminate();
        if (!m_server->waitForFinished(300'000))
            m_server->kill();
        m_server->waitForFinished();
    }
    delete m_server;
}

bool DataFolderApart::removeCutOff()
{
    return QDir(apartFolder).exists() && QDir(apartFolder).removeRecursively();
}

ConnectOptions DataFolderApart::login()
{
    return {.host = apartSocket, .user = "root", .timeoutSeconds = 300};
}

QString DataFolderApart::start()
{
    constexpr int patienceSeconds = 300;
    const QDeadlineTimer deadline(std::chrono::seconds{patienceSeconds});
    const QString made = QDir(apartFolder).absolutePath();
    const QString log = QDir(apartLog).absolutePath();
    if (!QDir(made).removeRecursively() || !QDir().mkpath(made) || !createDataFolder(made, deadline, log))
        return "无法建立新的数据文件夹 " + made + "，详见 " + log;
    m_server = new QProcess;
    ClientLogin::endsWithTheProgram(*m_server);
    m_server->setProgram(serverProgram());
    m_server->setArguments(serverArguments(made, "restoring.sock"));
    m_server->setWorkingDirectory(made);
    m_server->setStandardInputFile(QProcess::nullDevice());
    m_server->setStandardOutputFile(log, QIODevice::Append);
    m_server->setStandardErrorFile(log, QIODevice::Append);
    m_server->start();
    if (!m_server->waitForStarted())
        return "无法启动数据库服务器程序（" + m_server->errorString() + "）";
    if (!awaitAnswer(login(), deadline, [this] { return m_server->state() == QProcess::Running; }))
        return "数据库服务器在新的数据文件夹上没有启动，详见 " + log;
    return {};
}

Renewal DataFolderApart::switchIn()
{
    const auto fail = [](const QString &why) { return Renewal{{}, why}; };
    constexpr int patienceSeconds = 300;
    const QDeadlineTimer deadline(std::chrono::seconds{patienceSeconds});
    // Stopped cleanly, it leaves its files whole for the server that takes them over.
    m_server->terminate();
    if (!m_server->waitForFinished(patienceSeconds * 1000) || m_server->exitCode() != 0)
        return fail("新的数据文件夹上的数据库服务器没有正常停止，详见 " + QDir(apartLog).absolutePath());
    LockFile turn(turnLock, O_CLOEXEC);
    if (!takeTurn(turn, deadline))
        return fail("数据库服务器正由别的程序启动或停止，请稍后再试");
    if (serverIsRunning())
        return fail("数据库服务器正在运行");
    // Under this name it is whole, and scripts/run finishes a switch that is cut off from here on.
    if (!QDir().rename(apartFolder, wholeFolder))
        return fail("无法把新的数据文件夹 " + QDir(apartFolder).absolutePath() + " 改名");
    const QString aside =
        QDir(QString(dataFolder) + "-damaged-" + wallclock::now().toString("yyyy-MM-dd-hhmmss"))
            .absolutePath();
    if (QDir(dataFolder).exists() && !QDir().rename(dataFolder, aside))
        return fail(QString("无法把数据文件夹 %1 改名为 %2").arg(QDir(dataFolder).absolutePath(), aside));
    if (!QDir().rename(wholeFolder, dataFolder))
        return fail("无法把新的数据文件夹 " + QDir(wholeFolder).absolutePath() + " 改名");
    QString problem;
    if (launch("its data folder was restored from a backup", &problem) == Launch::Failed)
        return fail(problem);
    if (!awaitAnswer({.host = socket, .user = "root", .timeoutSeconds = patienceSeconds}, deadline))
        return fail("数据库服务器在恢复的数据文件夹上没有启动，详见 " + QDir(logFile).absolutePath());
    return {aside, {}};
}

void restartWhenDead()
{
    if (installation::server.value().isEmpty())
        server_action::setRestarter(restart);
}

} // namespace private_server
