#include "tabrel/login/backup_restore.h"

#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "quillon/frame/client_login.h"
#include "quillon/util/window_functions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace backup_restore {
namespace {

constexpr qint64 chunk = 256 * 1024;

// What of a whole backup is fed to the client: its settings at the top, and of the database wanted its
// tables, without the statements that make and choose the database by its name, so that they go into the
// database that the client was started on.
class SectionFilter
{
public:
    explicit SectionFilter(const QString &database)
        : m_marker(database.isEmpty() ? QByteArray() : ("-- Current Database: `" + database + "`").toUtf8())
    {}
    bool passes(const QByteArray &line)
    {
        if (m_marker.isEmpty())
            return true;
        if (line.startsWith("-- Current Database: `")) {
            m_inHeader = false;
            m_inWanted = line.trimmed() == m_marker;
            return false;
        }
        if (m_inHeader)
            return true;
        return m_inWanted && !line.startsWith("CREATE DATABASE ") && !line.startsWith("USE `");
    }

private:
    QByteArray m_marker;
    bool m_inHeader = true;
    bool m_inWanted = false;
};

// Where each run of the lines fed to the client begins in the file, so that the client's "at line N" can be
// told as the file's own line.
class FedLines
{
public:
    void read(bool passed)
    {
        ++m_file;
        if (passed && m_skipping)
            m_runs.append({m_fed + 1, m_file});
        m_fed += passed;
        m_skipping = !passed;
    }
    qint64 fileLine(qint64 fed) const
    {
        qint64 line = fed;
        for (const auto &[firstFed, firstInFile] : m_runs) {
            if (firstFed > fed)
                break;
            line = firstInFile + (fed - firstFed);
        }
        return line;
    }

private:
    QList<std::pair<qint64, qint64>> m_runs;
    qint64 m_fed = 0, m_file = 0;
    bool m_skipping = true;
};

// The client's words, with the line that they name as the backup file's.
QString withFileLine(const QString &said, const FedLines &fed, const QString &path)
{
    static const QRegularExpression atLine(R"(\bat line (\d+))");
    const QRegularExpressionMatch found = atLine.match(said);
    if (!found.hasMatch())
        return said;
    return said + "\n（出错的是备份文件 " + path + " 的第 " +
           QString::number(fed.fileLine(found.captured(1).toLongLong())) + " 行）";
}

} // namespace

std::optional<QString> fullDiskFolder(const QString &said, const QByteArray &logSince,
                                      const QString &dataFolder)
{
    static const QRegularExpression full(
        R"((?:error number|errcode:|errno:?|error) 28\b|no space left on device|)"
        R"(out of disk space|disk is full|disk full)",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression absolute(R"('(/[^']+)')");
    const QString inData = QDir(dataFolder).absolutePath() + '/';
    bool found = false;
    for (const QString &line : said.split('\n') + QString::fromUtf8(logSince).split('\n')) {
        if (!line.contains(full))
            continue;
        found = true;
        // A file named by its whole path may lie elsewhere, in the server's tmpdir; the private server's is
        // its own folder, which is the data folder, and ./ names a file there too.
        const QString path = absolute.match(line).captured(1);
        if (!path.isEmpty() && !path.startsWith("/proc/self/cwd/") &&
            (dataFolder.isEmpty() || !path.startsWith(inData)))
            return QFileInfo(path).path();
    }
    return found ? std::optional(dataFolder) : std::nullopt;
}

std::optional<QString> restore(const backup_files::Backup &backup, const ConnectOptions &login,
                               const QString &database, const QString &into, const ServerFiles &server)
{
    const qint64 logBefore = server.log.isEmpty() ? 0 : QFileInfo(server.log).size();
    const QString program = ClientLogin::findProgram({"mariadb", "mysql"});
    if (program.isEmpty())
        return QString("找不到数据库的客户程序 mariadb");
    QFile file(backup.path);
    if (!file.open(QIODevice::ReadOnly))
        return "无法读取备份文件 " + backup.path + "：" + file.errorString();
    const ClientLogin options(login);
    if (!options.isReady())
        return "无法准备恢复：" + options.errorText();

    const QString target = into.isEmpty() ? database : into;
    QStringList arguments{options.argument(), "--default-character-set=utf8mb4"};
    if (backup.whole && !database.isEmpty() && into.isEmpty())
        arguments << "--one-database";
    if (!target.isEmpty())
        arguments << target;
    // Loading into another database, the whole backup gives only that database's part.
    SectionFilter filter(backup.whole && !into.isEmpty() ? database : QString());
    FedLines fed;
    QProcess client;
    ClientLogin::endsWithTheProgram(client);
    client.setWorkingDirectory(paths::programFolder());
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(program, arguments);
    if (!client.waitForStarted())
        return "无法启动数据库的客户程序：" + client.errorString();

    // A client that takes nothing for the connection's time limit has lost its server.
    const int silenceMs = Connection::silenceLimit(login) * 1000;
    WindowFunctions::pub_f_process_init("恢复数据");
    const qint64 size = std::max<qint64>(1, file.size());
    bool stalled = false;
    while (!file.atEnd() && client.state() == QProcess::Running) {
        WindowFunctions::pub_f_process("从 " + backup.path + " 恢复 " +
                                           (database.isEmpty() ? QString("全部数据") : database),
                                       Decimal::fromUnits(file.pos() * 100 / size, 2));
        QByteArray part;
        while (part.size() < chunk && !file.atEnd()) {
            const QByteArray line = file.readLine();
            const bool passed = filter.passes(line);
            fed.read(passed);
            if (passed)
                part += line;
        }
        client.write(part);
        while (client.bytesToWrite() > 0 && client.state() == QProcess::Running) {
            // A client that ends on a statement that failed takes no more either.
            if (!client.waitForBytesWritten(silenceMs)) {
                stalled = client.state() == QProcess::Running && !client.waitForFinished(1000);
                break;
            }
        }
        if (stalled)
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    client.closeWriteChannel();
    // A client that has ended already, on a statement that failed, has its own words for why.
    if (stalled || (client.state() != QProcess::NotRunning && !client.waitForFinished(silenceMs))) {
        client.kill();
        client.waitForFinished();
        WindowFunctions::pub_f_process_stop();
        return QString(DbError::lostServerText);
    }
    WindowFunctions::pub_f_process_stop();
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
        const QString said = QString::fromUtf8(client.readAll()).trimmed();
        QByteArray logSince;
        if (QFile log(server.log);
            !server.log.isEmpty() && log.open(QIODevice::ReadOnly) && log.seek(logBefore))
            logSince = log.readAll();
        if (const std::optional<QString> folder = fullDiskFolder(said, logSince, server.dataFolder))
            return (folder->isEmpty()              ? QString("数据库服务器")
                    : *folder == server.dataFolder ? "数据库的数据文件夹 " + *folder + " "
                                                   : "数据库服务器所用的文件夹 " + *folder + " ") +
                   "所在的磁盘已满，请腾出空间后再恢复。\n数据库的客户程序说：" +
                   withFileLine(said, fed, backup.path);
        return "数据库的客户程序没有完成恢复：" +
               (said.isEmpty() ? client.errorString() : withFileLine(said, fed, backup.path));
    }
    if (!file.atEnd())
        return "数据库的客户程序没有读完备份文件：" + QString::fromUtf8(client.readAll()).trimmed();
    return std::nullopt;
}

} // namespace backup_restore
