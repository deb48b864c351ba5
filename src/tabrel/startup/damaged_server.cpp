#include "tabrel/startup/damaged_server.h"

#include "platform/core/paths.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "quillon/frame/backup_files.h"
#include "tabrel/install/installation.h"
#include "tabrel/install/installer.h"
#include "tabrel/install/private_server.h"
#include "tabrel/install/server_log.h"
#include "tabrel/login/backup_restore.h"
#include "tabrel/login/damage_check.h"

#include <QDir>

namespace damaged_server {
namespace {

const QString anotherRestores = "另一个程序正在用备份恢复数据文件夹。";

QString folderFile(const QString &name)
{
    return QDir(paths::programFolder()).filePath("database/" + name);
}

// The account sets that the restore does not bring back, each in a sentence: those that the damaged data
// folder holds and the backup lacks, made after it or left out of it, whose files stay in the folder set
// aside, and those that the restored list names without their database.
QStringList notBroughtBack(Transaction &restored, const QStringList &schemas, const QString &damagedFolder)
{
    QStringList told;
    const QString central = installation::centralSchema.value();
    for (const QString &name : QDir(damagedFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.startsWith("xn") && !name.endsWith("_restoring") && !name.contains("_damaged_") &&
            !schemas.contains(name))
            told << "数据库 " + name + " 在损坏的数据文件夹中，但备份中没有它，没有恢复";
    }
    const auto listed = restored.selectAll("select zt_mc, database_name from " + *sql::quotedName(central) +
                                           ".user_database_tbl order by 2");
    if (!listed)
        return told << "无法读取恢复的账套列表：" + restored.error().text;
    for (const ValueList &set : *listed) {
        if (!schemas.contains(set.value(1).toText()))
            told << "账套“" + set.value(0).toText() + "”（数据库 " + set.value(1).toText() +
                        "）在备份的账套列表中，但备份中没有它的数据";
    }
    return told;
}

// The accounts come from the backup; the database user, which no backup holds, from the installer. Then
// every table is checked, since only a whole and sound folder takes the place of the damaged one. `lacking`
// gets the sets that it does not bring back.
std::optional<QString> restoreInto(const backup_files::Backup &backup, const QString &folder,
                                   QStringList &lacking)
{
    const ConnectOptions root = private_server::DataFolderApart::login();
    if (const std::optional<QString> failure =
            backup_restore::restore(backup, root, {}, {}, {folderFile("restoring.log"), folder}))
        return failure;
    try {
        Installer installer(root);
        installer.installSchema();
        installer.completeAccountSets();
        installer.installDatabaseUser();
    } catch (const InstallError &error) {
        return QString::fromStdString(error.what());
    }
    Transaction restored;
    if (!restored.connect(root))
        return "无法连接新的数据文件夹上的数据库服务器：" + restored.error().text;
    const auto schemas =
        restored.selectAll("select schema_name from information_schema.schemata where schema_name not in"
                           " ('mysql', 'information_schema', 'performance_schema', 'sys')");
    if (!schemas)
        return "无法读取恢复的数据库：" + restored.error().text;
    QStringList names;
    for (const ValueList &schema : *schemas)
        names << schema.value(0).toText();
    if (const std::optional<QString> damage = damage_check::damageIn(restored, names))
        return damage;
    lacking = notBroughtBack(restored, names, folderFile("data"));
    // So that the next start by scripts/run adds no first account beside those of the backup.
    if (QString error; !paths::writeFile(QDir(folder).filePath("first_account_added"), {}, &error))
        return error;
    return std::nullopt;
}

} // namespace

bool startsOrIsMended()
{
    if (!installation::server.value().isEmpty())
        return true;
    bool cutOff = false;
    {
        // What a restore that is under way has made is not the leftover of one that was cut off.
        const private_server::RestoreTurn turn;
        if (!turn.taken()) {
            dialogs::message("提示",
                             turn.openFailure().isEmpty() ? anotherRestores + "请等它结束后再启动程序。"
                                                          : turn.openFailure() + "，程序没有启动。",
                             dialogs::Icon::Stop);
            return false;
        }
        cutOff = private_server::DataFolderApart::removeCutOff();
    }
    // A start that another program's script has under way has written nothing yet of how it went.
    if (!private_server::awaitNoStart()) {
        dialogs::message("提示", "数据库服务器正由别的程序启动或停止，一直没有结束。请稍后再启动程序。",
                         dialogs::Icon::Stop);
        return false;
    }
    if (!QDir(folderFile("data")).exists() || private_server::isRunning())
        return true;
    const std::optional<server_log::LastRun> run = server_log::lastRun(folderFile("server.log"));
    if (!run || run->answered || run->errors.isEmpty())
        return true;
    QString said = "数据库服务器无法启动。它的日志 " + folderFile("server.log") + " 说：\n" +
                   server_log::reasons(*run, folderFile("data")).join('\n');
    if (cutOff)
        said += "\n\n上次用备份恢复没有完成，数据文件夹没有改动。";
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
    const QString question =
        told + "\n可以建立新的数据文件夹，用最新的备份恢复，再把损坏的移到一旁（不会删除）：\n" +
        backup_files::describe(*backup) + "\n备份之后保存的单据需要重新录入。是否现在恢复？";
    if (!dialogs::confirm("提示", question, 2))
        return false;
    const private_server::RestoreTurn turn;
    if (!turn.taken()) {
        dialogs::message("提示",
                         turn.openFailure().isEmpty()
                             ? anotherRestores +
                                   "这一次没有恢复，也没有改动数据文件夹。请等它结束后再启动程序。"
                             : turn.openFailure() + "，这一次没有恢复，也没有改动数据文件夹。",
                         dialogs::Icon::Stop);
        return false;
    }
    // The question may have waited while another program in the folder restored it: its server then runs
    // on the restored folder, which must not be set aside as damaged.
    if (private_server::isRunning()) {
        dialogs::message("提示",
                         "数据文件夹在提问之后已由另一个程序恢复，数据库服务器已经在运行，这一次没有恢复，"
                         "也没有改动数据文件夹。");
        return true;
    }
    // Or restored, and its server stopped since: the folder is then no longer the one that was asked about.
    const std::optional<server_log::LastRun> now = server_log::lastRun(folderFile("server.log"));
    if (!now || now->answered || !now->damaged) {
        dialogs::message("提示",
                         "数据库服务器在提问之后已在数据文件夹上启动过，它已不是损坏的那个。这一次没有恢复，"
                         "也没有改动数据文件夹。请重新启动程序。",
                         dialogs::Icon::Stop);
        return false;
    }
    private_server::DataFolderApart apart;
    QString problem = apart.start();
    QStringList lacking;
    if (problem.isEmpty())
        problem = restoreInto(*backup, folderFile("data.restoring"), lacking).value_or(QString());
    if (!problem.isEmpty()) {
        dialogs::message("提示",
                         "恢复没有完成：" + problem + "\n数据文件夹 " + folderFile("data") + " 没有改动。",
                         dialogs::Icon::Stop);
        return false;
    }
    const private_server::Renewal renewed = apart.switchIn();
    if (!renewed.problem.isEmpty()) {
        dialogs::message("提示", "恢复的数据没能换入：" + renewed.problem, dialogs::Icon::Stop);
        return false;
    }
    dialogs::message("提示",
                     "已用备份 " + backup_files::describe(*backup) + " 恢复了数据。损坏的数据文件夹保存在 " +
                         renewed.setAside + "。" +
                         (lacking.isEmpty() ? QString()
                                            : "\n以下账套没有恢复：\n" + lacking.join('\n') +
                                                  "\n它们的文件在损坏的数据文件夹中，请系统管理员按照 "
                                                  "docs/backup.md 处理。"));
    return true;
}

} // namespace damaged_server
