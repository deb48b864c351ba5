/*
 * Puts a database login into an option file in a private folder and hands its path to the client
 * program as an argument. The constructor creates, locks and fills the file; the lock from hold()
 * lasts while the file is open. removeLeftovers() tries the same lock on each login file it finds
 * and deletes those it gets, so one that a running program holds stays.
 */
#include "quillon/frame/client_login.h"

#include "platform/core/paths.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A folder that only the program's user can enter, never the system's temporary folder or the backup
// folder, which may be shared.
constexpr auto loginFolder = "private";
constexpr auto loginFiles = "login-*.cnf";

QString folder()
{
    return QDir(paths::programFolder()).filePath(loginFolder);
}

// A value of an option file, where a backslash and a quote are escaped.
QByteArray quoted(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    // Backslashes go first, or the ones put before quotes would be doubled too: a"b\c becomes
    // a\"b\\c.
    bytes.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + bytes + '"';
}

QByteArray optionFile(const ConnectOptions &login)
{
    QByteArray text = "[client]\n";
    text += "user=" + quoted(login.user) + '\n';
    text += "password=" + quoted(login.password) + '\n';
    if (login.host.startsWith('/')) {
        text += "socket=" + quoted(login.host) + '\n';
    } else {
        text += "host=" + quoted(login.host) + '\n';
        if (login.port > 0)
            text += "port=" + QByteArray::number(login.port) + '\n';
    }
    return text;
}

} // namespace

ClientLogin::ClientLogin(const ConnectOptions &login)
{
    const QString logins = folder();
    if (!QDir().mkpath(logins) ||
        !QFile::setPermissions(logins, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        m_error = "无法建立文件夹 " + logins;
        return;
    }
    m_file.setFileTemplate(QDir(logins).filePath(QString(loginFiles).replace('*', "XXXXXX")));
    // The lock is taken before the password is written. The flush matters because the client opens
    // the file by its name and would miss what is still buffered here.
    if (!m_file.open() || !hold(m_file) || m_file.write(optionFile(login)) < 0 || !m_file.flush())
        m_error = m_file.errorString();
}

QString ClientLogin::argument() const
{
    return "--defaults-file=" + m_file.fileName();
}

QString ClientLogin::findProgram(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (const QString found = QStandardPaths::findExecutable(name); !found.isEmpty())
            return found;
    }
    return {};
}

void ClientLogin::endsWithTheProgram(QProcess &client)
{
    // A client that outlived the program would hold its login file and what it writes.
    client.setChildProcessModifier([program = getpid()] {
        // The signal comes only for a parent that ends after this call, so the parent is compared
        // afterwards: if the program died in between, the client exits before it starts.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != program)
            _exit(1);
    });
}

bool ClientLogin::hold(QFile &file)
{
    return flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
}

void ClientLogin::removeUnheld(const QString &path)
{
    QFile file(path);
    // ReadWrite creates a path that is missing, and the empty file is then removed again. The lock
    // is kept until the removal is done.
    if (file.open(QIODevice::ReadWrite) && hold(file))
        QFile::remove(path);
}

void ClientLogin::removeLeftovers()
{
    const QDir logins(folder());
    for (const QString &name : logins.entryList({loginFiles}, QDir::Files | QDir::Hidden))
        removeUnheld(logins.filePath(name));
}
