#include "tabrel/startup/damaged_server.h"

#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "quillon/frame/backup_files.h"
#include "tabrel/install/installation.h"
#include "tabrel/install/installer.h"
#include "tabrel/install/private_server.h"
#include "tabrel/install/server_log.h"
#include "tabrel/login/backup_restore.h"

#include <QDir>

namespace damaged_server {
namespace {

QString folderFile(const QString &name)
{
    return QDir(paths::programFolder()).filePath("database/" + name);
}

QString backupText(const backup_files::Backup &backup)
{
    return backup.path + "（" + backup.written.toString("yyyy-MM-dd hh:mm") + "）";
}

// The accounts come from the backup; the database user, which no backup holds, from the installer.
std::optional<QString> restoreInto(const backup_files::Backup &backup)
{
    const ConnectOptions root{.host = private_server::socket, .user = "root"};
    if (const std::optional<QString> failure = backup_restore::restore(backup, root))
        return failure;
    try {
        Installer installer(root);
        installer.installSchema();
        installer.completeAccountSets();
        installer.installDatabaseUser();
    } catch (const InstallError &error) {
        return QString::fromStdString(error.what());
    }
    // So that the next start by scripts/run adds no first account beside those of the backup.
    (void)paths::writeFile(folderFile("data/first_account_added"), {});
    return std::nullopt;
}

} // namespace

bool startsOrIsMended()
{
    if (!installation::server.value().isEmpty() || !QDir(folderFile("data")).exists() ||
        private_server::isRunning())
        return true;
    const std::optional<server_log::LastRun> run = server_log::lastRun(folderFile("server.log"));
    if (!run || run->answered || run->errors.isEmpty())
        return true;
    const QString said = "数据库服务器无法启动。它的日志 " + folderFile("server.log") + " 说：\n" +
                         run->errors.mid(0, 4).join('\n');
    if (!run->damaged) {
        dialogs::message("提示", said, dialogs::Icon::Stop);
        return false;
    }
    const QString told = said + "\n\n数据文件夹 " + folderFile("data") + " 已损坏。";
    const std::optional<backup_files::Backup> backup =
        backup_files::newestWhole(installation::centralSchema.value());
    if (!backup) {
        dialogs::message("提示",
                         told + "备份文件夹 " + backup_files::folder() +
                             " 中没有全部数据的备份，无法自动恢复。请系统管理员按照 docs/backup.md 处理。",
                         dialogs::Icon::Stop);
        return false;
    }
    const QString question = told +
                             "\n可以把它移到一旁（不会删除），建立新的数据文件夹，再用最新的备份恢复：\n" +
                             backupText(*backup) + "\n备份之后保存的单据需要重新录入。是否现在恢复？";
    if (!dialogs::confirm("提示", question, 2))
        return false;
    const private_server::Renewal renewed = private_server::renewDataFolder();
    std::optional<QString> failure =
        renewed.problem.isEmpty() ? restoreInto(*backup) : std::optional<QString>(renewed.problem);
    if (failure) {
        dialogs::message("提示", "恢复没有完成：" + *failure, dialogs::Icon::Stop);
        return false;
    }
    dialogs::message("提示", "已用备份 " + backupText(*backup) + " 恢复了数据。损坏的数据文件夹保存在 " +
                                 renewed.setAside + "。");
    return true;
}

} // namespace damaged_server
