#include "tabrel/login/backup_restore.h"

#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "quillon/frame/client_login.h"
#include "quillon/util/window_functions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace backup_restore {
namespace {

constexpr qint64 chunk = 256 * 1024;

} // namespace

std::optional<QString> restore(const backup_files::Backup &backup, const ConnectOptions &login,
                               const QString &database)
{
    const QString program = ClientLogin::findProgram({"mariadb", "mysql"});
    if (program.isEmpty())
        return QString("找不到数据库的客户程序 mariadb");
    QFile file(backup.path);
    if (!file.open(QIODevice::ReadOnly))
        return "无法读取备份文件 " + backup.path + "：" + file.errorString();
    const ClientLogin options(login);
    if (!options.isReady())
        return "无法准备恢复：" + options.errorText();

    QStringList arguments{options.argument(), "--default-character-set=utf8mb4"};
    if (backup.whole && !database.isEmpty())
        arguments << "--one-database";
    QProcess client;
    ClientLogin::endsWithTheProgram(client);
    client.setWorkingDirectory(paths::programFolder());
    client.setProcessChannelMode(QProcess::MergedChannels);
    if (!database.isEmpty())
        arguments << database;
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
        client.write(file.read(chunk));
        while (client.bytesToWrite() > 0 && client.state() == QProcess::Running) {
            if (!client.waitForBytesWritten(silenceMs)) {
                stalled = client.state() == QProcess::Running;
                break;
            }
        }
        if (stalled)
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    client.closeWriteChannel();
    if (stalled || !client.waitForFinished(silenceMs)) {
        client.kill();
        client.waitForFinished();
        WindowFunctions::pub_f_process_stop();
        return QString(DbError::lostServerText);
    }
    WindowFunctions::pub_f_process_stop();
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
        const QString said = QString::fromUtf8(client.readAll()).trimmed();
        return said.isEmpty() ? client.errorString() : said;
    }
    return std::nullopt;
}

} // namespace backup_restore
