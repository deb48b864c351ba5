#include "quillon/frame/database_backup.h"

#include "context/context.h"
#include "platform/core/clock.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/db/server_action.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

constexpr auto defaultRoot = "backup";
constexpr double folderReady = 0.2;
constexpr double dumpShare = 0.75;
// How the dump program reports ENOSPC.
constexpr auto diskFull = "errno 28";

// A value of an option file, where a backslash and a quote are escaped.
QByteArray quoted(const QString &value)
{
    QByteArray bytes = value.toUtf8();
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

std::optional<int> tableCount()
{
    const auto row =
        sqlca().selectRow("select count(*) from information_schema.tables where table_schema = database()");
    if (!row.ok())
        return std::nullopt;
    return int(row[0].toInteger());
}

QString dumpProgram()
{
    for (const char *name : {"mariadb-dump", "mysqldump"}) {
        if (const QString found = QStandardPaths::findExecutable(name); !found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

QString DatabaseBackup::folderOfToday()
{
    QString root = ini::read("config.ini", "boot", "bakpath", defaultRoot).trimmed();
    if (root.isEmpty())
        root = defaultRoot;
    const QString folder = QDir(paths::programFolder()).absoluteFilePath(root.replace('\\', '/'));
    return QDir::cleanPath(folder) + '/' + wallclock::now().date().toString("yyyy-MM-dd") + '/';
}

std::optional<QString> DatabaseBackup::fail(const QString &reason)
{
    m_error = reason;
    return std::nullopt;
}

std::optional<QString> DatabaseBackup::run(const QString &kind)
{
    m_error.clear();
    const std::optional<ConnectOptions> login = sqlca().connectOptions();
    if (!login || login->database.isEmpty())
        return fail("没有连接账套的数据库，无法备份");
    // What came before it in this action has found the server silent, and the dump would wait once more.
    if (const std::optional<DbError> met = server_action::failure())
        return fail("备份没有完成：" + met->text);
    const QString folder = folderOfToday();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return fail("无法写入备份文件夹 " + folder);
    onProgress("备份数据到" + folder, folderReady);

    const QString program = dumpProgram();
    if (program.isEmpty())
        return fail("找不到数据库的备份程序 mariadb-dump");
    QTemporaryFile options(QDir::temp().filePath("tabrel-backup-XXXXXX.cnf"));
    if (!options.open() || options.write(optionFile(*login)) < 0 || !options.flush())
        return fail("无法准备备份：" + options.errorString());

    // The dump would only wait for a server that has just failed to answer once more.
    const std::optional<int> tables = tableCount();
    if (!tables)
        return fail("备份没有完成：" + sqlca().error().text);
    const QString target = folder + login->database + '-' + wallclock::now().time().toString("HHmmss") +
                           (kind.isEmpty() ? QString() : '-' + kind) + ".sql";
    const QString partial = target + ".part";
    // It holds the enciphered passwords.
    if (QFile made(partial);
        !made.open(QIODevice::WriteOnly) || !made.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return fail("无法写入备份文件 " + partial);
    QProcess dump;
    dump.setWorkingDirectory(paths::programFolder());
    dump.setProcessChannelMode(QProcess::SeparateChannels);
    dump.start(program, {"--defaults-file=" + options.fileName(), "--single-transaction", "--routines",
                         "--triggers", "--verbose", "--result-file=" + partial, login->database});
    if (!dump.waitForStarted())
        return fail("无法启动备份程序：" + dump.errorString());

    // A dump that neither says nor writes anything for the connection's time limit has lost its server;
    // without a limit a hung server would hold the exit for good.
    const int silenceMs = Connection::silenceLimit(*login) * 1000;
    QDeadlineTimer quiet(silenceMs);
    qint64 written = 0;
    int done = 0;
    QByteArray messages;
    while (dump.state() != QProcess::NotRunning) {
        dump.waitForReadyRead(100);
        const QByteArray more = dump.readAllStandardError();
        done += int(more.count("Retrieving table structure for table"));
        messages += more;
        if (const qint64 size = QFileInfo(partial).size(); !more.isEmpty() || size != written) {
            written = size;
            quiet.setRemainingTime(silenceMs);
        } else if (quiet.hasExpired()) {
            dump.kill();
            dump.waitForFinished();
            QFile::remove(partial);
            return fail(QString("备份没有完成：") + DbError::lostServerText);
        }
        onProgress("备份数据到" + folder,
                   folderReady + dumpShare * std::min(1.0, double(done) / std::max(1, *tables)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    messages += dump.readAllStandardError();
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        QFile::remove(partial);
        const QStringList lines = QString::fromUtf8(messages).split('\n', Qt::SkipEmptyParts);
        const auto failure =
            std::ranges::find_if(lines, [](const QString &line) { return !line.startsWith("--"); });
        const QString said = failure == lines.end() ? dump.errorString() : failure->trimmed();
        if (said.contains(diskFull))
            return fail("备份没有完成：备份文件夹 " + folder + " 所在的磁盘已满。\n" + said);
        return fail("备份没有完成：" + said);
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return fail("无法写入备份文件 " + target);
    }
    onProgress("备份数据到" + folder, 1);
    return target;
}
