#include "quillon/frame/database_backup.h"

#include "context/context.h"
#include "platform/core/clock.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/db/server_action.h"
#include "quillon/frame/client_login.h"
#include "quillon/frame/set_release.h"
#include "quillon/frame/set_restore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>

namespace {

constexpr auto defaultRoot = "backup";
constexpr auto partFiles = "*.sql.part";
// An empty table still takes a page.
constexpr qint64 smallestTable = 16384;
constexpr double folderReady = 0.2;
constexpr double dumpShare = 0.75;
// How the dump program reports ENOSPC.
constexpr auto diskFull = "errno 28";

// What the dump has to write, guessed from the size of each table's rows in the server, so that the bar
// moves through a big table as its rows are written.
class DumpProgress
{
public:
    bool read()
    {
        const auto rows = sqlca().selectAll("select table_name, data_length from information_schema.tables "
                                            "where table_schema = database()");
        if (!rows)
            return false;
        for (const ValueList &row : *rows) {
            const qint64 size = std::max(smallestTable, row.value(1).toInteger());
            m_sizes.insert(row.value(0).toText(), size);
            m_total += size;
        }
        return true;
    }

    // From the dump's own words, which name each table as it begins.
    void told(const QByteArray &words, qint64 written)
    {
        static const QRegularExpression begins("^-- Retrieving table structure for table (.*)\\.\\.\\.$",
                                               QRegularExpression::MultilineOption);
        for (auto found = begins.globalMatch(QString::fromUtf8(words)); found.hasNext();) {
            m_done += m_current;
            m_table = found.next().captured(1);
            m_current = m_sizes.value(m_table, smallestTable);
            m_currentStart = written;
        }
        m_written = written;
    }

    // The table that the dump is at.
    QString table() const { return m_table; }

    double share() const
    {
        const qint64 current = std::clamp(m_written - m_currentStart, qint64(0), m_current);
        return std::min(1.0, double(m_done + current) / double(std::max(qint64(1), m_total)));
    }

private:
    QHash<QString, qint64> m_sizes;
    QString m_table;
    qint64 m_total = 0;
    qint64 m_done = 0;
    qint64 m_current = 0;
    qint64 m_currentStart = 0;
    qint64 m_written = 0;
};

// Why a dump that has kept silent for a while waits, where the server tells it: a lock that another user,
// or a connection that broke, holds on a table of the set. Asked on a connection of its own that waits no
// longer than it is given, so that a server which has stopped is still told within the one time limit.
std::optional<QString> heldBy(const ConnectOptions &login, int seconds, const QString &table)
{
    ConnectOptions asking = login;
    asking.timeoutSeconds = asking.silenceSeconds = std::max(1, seconds);
    asking.commitTokens = false;
    Transaction server;
    if (!server.connect(asking))
        return std::nullopt;
    const auto waiting =
        server.selectAll("select state, info from information_schema.processlist where db = ?"
                         " and id <> connection_id() and state like 'Waiting for%lock%' order by time desc",
                         {login.database});
    if (!waiting || waiting->isEmpty())
        return std::nullopt;
    const ValueList &first = waiting->first();
    return "备份要读的表" + (table.isEmpty() ? QString() : " " + table) +
           " 被另一个用户或一个断开的连接占着，备份等不到它（数据库：" + first.value(0).toText() +
           (first.value(1).isNull() ? QString() : "；" + first.value(1).toText()) +
           "）。请等他做完或断开后再试。";
}

QString backupRoot()
{
    QString root = ini::read("config.ini", "boot", "bakpath", defaultRoot).trimmed();
    if (root.isEmpty())
        root = defaultRoot;
    return QDir::cleanPath(QDir(paths::programFolder()).absoluteFilePath(root.replace('\\', '/')));
}

} // namespace

QString DatabaseBackup::folderOfToday()
{
    return backupRoot() + '/' + wallclock::now().date().toString("yyyy-MM-dd") + '/';
}

void DatabaseBackup::removeLeftovers()
{
    ClientLogin::removeLeftovers();
    const QDir root(backupRoot());
    for (const QString &day : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir folder(root.filePath(day));
        for (const QString &name : folder.entryList({partFiles}, QDir::Files | QDir::Hidden))
            ClientLogin::removeUnheld(folder.filePath(name));
    }
}

std::optional<QString> DatabaseBackup::fail(const QString &reason)
{
    m_error = reason;
    return std::nullopt;
}

std::optional<QString> DatabaseBackup::run(const QString &kind, std::optional<backup_files::Release> given)
{
    m_error.clear();
    const std::optional<ConnectOptions> login = sqlca().connectOptions();
    if (!login || login->database.isEmpty())
        return fail("没有连接账套的数据库，无法备份");
    // What came before it in this action has found the server silent, and the dump would wait once more.
    if (const std::optional<DbError> met = server_action::failure())
        return fail("备份没有完成：" + met->text);
    // Half of a set that a restore is moving, written down, would later pass for the newest backup of it.
    const std::optional<bool> restoring = set_restore::restoring(sqlca(), login->database);
    if (!restoring)
        return fail("备份没有完成：" + sqlca().error().text);
    if (*restoring)
        return fail("账套正在用备份恢复，或上次的恢复没有完成，没有备份。请等恢复结束后再备份。");
    // The heading says what the set says of itself now: another program may have restored or upgraded it.
    const std::optional<backup_files::Release> release = given ? given : set_release::of(sqlca());
    if (!release)
        return fail("备份没有完成：" + sqlca().error().text);
    const QString folder = folderOfToday();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return fail("无法写入备份文件夹 " + folder);
    onProgress("备份数据到" + folder, folderReady);

    const QString program = ClientLogin::findProgram({"mariadb-dump", "mysqldump"});
    if (program.isEmpty())
        return fail("找不到数据库的备份程序 mariadb-dump");
    const ClientLogin options(*login);
    if (!options.isReady())
        return fail("无法准备备份：" + options.errorText());

    // The dump would only wait for a server that has just failed to answer once more.
    DumpProgress progress;
    if (!progress.read())
        return fail("备份没有完成：" + sqlca().error().text);
    const QString target = folder + login->database + '-' + wallclock::now().time().toString("HHmmss") +
                           (kind.isEmpty() ? QString() : '-' + kind) + ".sql";
    const QString partial = target + ".part";
    // It holds the enciphered passwords.
    QFile made(partial);
    if (!made.open(QIODevice::WriteOnly) || !ClientLogin::hold(made) ||
        !made.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return fail("无法写入备份文件 " + partial);
    const QByteArray heading =
        backup_files::heading(login->database, *release, kind == backup_files::beforeUpgradeKind).toUtf8();
    if (made.write(heading) != heading.size() || !made.flush())
        return fail("无法写入备份文件 " + partial + "：" + made.errorString());
    QProcess dump;
    ClientLogin::endsWithTheProgram(dump);
    dump.setWorkingDirectory(paths::programFolder());
    dump.setProcessChannelMode(QProcess::SeparateChannels);
    // Behind the heading.
    dump.setStandardOutputFile(partial, QIODevice::Append);
    dump.start(program, {options.argument(), "--single-transaction", "--routines", "--triggers", "--verbose",
                         login->database});
    if (!dump.waitForStarted())
        return fail("无法启动备份程序：" + dump.errorString());

    // A dump that neither says nor writes anything for the connection's time limit has lost its server;
    // without a limit a hung server would hold the exit for good.
    const int silenceMs = Connection::silenceLimit(*login) * 1000;
    QDeadlineTimer quiet(silenceMs);
    qint64 written = 0;
    bool asked = false;
    QByteArray messages;
    while (dump.state() != QProcess::NotRunning) {
        dump.waitForReadyRead(50);
        const QByteArray more = dump.readAllStandardError();
        messages += more;
        const qint64 size = QFileInfo(partial).size();
        progress.told(more, size);
        if (!more.isEmpty() || size != written) {
            written = size;
            quiet.setRemainingTime(silenceMs);
            asked = false;
        } else if (!asked && quiet.remainingTime() <= silenceMs / 2) {
            // A lock is no lost server: the server is asked, within what is left of the limit.
            asked = true;
            if (const std::optional<QString> lock = heldBy(*login, silenceMs / 2000, progress.table())) {
                dump.kill();
                dump.waitForFinished();
                QFile::remove(partial);
                return fail("备份没有完成：" + *lock);
            }
        } else if (quiet.hasExpired()) {
            dump.kill();
            dump.waitForFinished();
            QFile::remove(partial);
            return fail(QString("备份没有完成：") + DbError::lostServerText);
        }
        onProgress("备份数据到" + folder, folderReady + dumpShare * progress.share());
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
