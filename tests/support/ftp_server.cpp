/*
 * Runs a Python FTP server as a child process over a temporary folder. The script lets the system
 * choose the port and prints it, and the constructor waits for that line, so the server is
 * listening once it returns. Files are written straight into the folder, not sent over FTP.
 */
#include "support/ftp_server.h"

#include "support/child_process.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

// The arguments are folder, user and password, in the constructor's order. "elr" allows changing
// folder, listing and reading, but no writing. Without the flush, Python would hold the port back
// in its buffer and the constructor would time out.
constexpr auto script = R"py(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm="elr")
FTPHandler.authorizer = authorizer
FTPHandler.auth_failed_timeout = 0
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
)py";

} // namespace

FtpServer::FtpServer()
{
    child_process::keepApart(m_process);
    m_process.start("/usr/bin/python3", {"-c", script, m_folder.path(), user, password});
    if (!m_process.waitForStarted() || !m_process.waitForReadyRead(10000))
        throw std::runtime_error("the FTP server did not start: " +
                                 m_process.readAllStandardError().toStdString());
    m_port = m_process.readLine().trimmed().toInt();
}

FtpServer::~FtpServer()
{
    stop();
}

void FtpServer::stop()
{
    // A test may stop the server itself; the destructor's call then ends here.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

void FtpServer::makeFolder(const QString &path)
{
    QDir(m_folder.path()).mkpath(path);
}

void FtpServer::put(const QString &path, const QDateTime &written, const QByteArray &content)
{
    const QString file = m_folder.filePath(path);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    // Written out first, or the close would stamp the file anew.
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.flush())
        throw std::runtime_error("cannot write " + file.toStdString());
    out.setFileTime(written, QFileDevice::FileModificationTime);
}
