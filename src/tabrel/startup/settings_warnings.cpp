/*
 * Checks the two settings files against lists of the keys the program knows, adds the export
 * folder's own complaint, and shows the result in one warning box. The lists are written by hand,
 * so a setting added elsewhere has to be added here too. tabrel::open calls tellAtStart before
 * loadSettings, which may itself write the login key.
 */
#include "tabrel/startup/settings_warnings.h"

#include "platform/core/paths.h"
#include "platform/core/settings_check.h"
#include "platform/ui/dialogs.h"
#include "quillon/lists/list_export.h"

namespace settings_warnings {

const QList<Setting> &installationSettings()
{
    // Built at the first call and kept for the whole run, so the returned reference stays valid.
    // Where numbers follow the key, they are the default and then the lowest and highest value:
    // port falls back to 3306 and takes 1 to 65535.
    static const QList<Setting> known = {
        {"database", "server"},
        {"database", "port", "3306", 1, 65535},
        {"database", "timeout", "60", 1, 86400},
        {"database", "central_schema"},
        {"database", "user"},
        {"database", "password"},
        {"login", "account_key"},
        {"login", "remembered_password_key"},
        {"login", "initial_operator_password"},
        {"connect_service", "vrnmysql_new_password"},
        {"connect_service", "vrn_data_password"},
        {"connect_service", "login_password"},
        {"sql_server", "data_source"},
        {"sql_server", "password"},
        {"web", "purchase_page"},
        {"web", "video_page"},
        {"web", "support_site"},
        {"update", "ftp_server"},
        {"update", "ftp_port", "21", 1, 65535},
        {"update", "ftp_user"},
        {"update", "ftp_password"},
        {"update", "ftp_folder"},
        {"printing", "timeout", "10", 1, 3600},
        {"maker", "notice"},
        {"maker", "email"},
        {"maker", "web_site"},
        {"sms", "gateway"},
        {"sms", "registration_page"},
        {"sms", "timeout", "10", 1, 3600},
        {"sms", "password_key"},
        {"upgrade", "picture_folder"},
    };
    return known;
}

const QList<Setting> &configSettings()
{
    static const QList<Setting> known = [] {
        QList<Setting> keys;
        // These must match the keys as boot::read is given them, odd spellings included:
        // choosePrinter asks for printer_defalut, so correcting it only here would part the two.
        for (const char *key :
             {"pzpx",        "login",        "printer_defalut", "ver_no",        "aly_acc",
              "memb_pwd",    "pwd",          "addreport",       "user",          "jgprinter",
              "ip",          "dobroadcast",  "EngineName",      "person_notdel", "direct_export",
              "print_color", "bakpath",      "sk_flag",         "fk_flag",       "lendfrombank",
              "lendrjz",     "save_summary", "bank_shiyi"})
            keys << Setting{"boot", key};
        for (const char *key : {"DBMS", "Database", "UserID", "DBPass", "LogID", "LogPassword", "Servername",
                                "DBParm", "Lock", "AutoCommit"})
            keys << Setting{"SQL2K", key};
        return keys;
    }();
    return known;
}

QStringList problems()
{
    QStringList found = settings_check::problems(paths::resolve("tabrel.conf"), installationSettings()) +
                        settings_check::problems(paths::resolve("config.ini"), configSettings());
    // This one comes as a finished sentence from the export code, and only when there is something
    // to tell.
    if (const std::optional<QString> folder = list_export::folderSettingUnused())
        found << *folder;
    return found;
}

void tellAtStart()
{
    const QStringList found = problems();
    if (found.isEmpty())
        return;
    // Keeps the box to a readable height when a file has many bad lines.
    constexpr qsizetype shown = 20;
    // first() needs a count no larger than the list, hence the min: 3 problems show 3, and 23 show
    // 20 with a last line that counts the other 3.
    QString text =
        "设置文件中有以下几处没有按所写的使用：\n\n" + found.first(std::min(shown, found.size())).join('\n');
    if (found.size() > shown)
        text += QString("\n……另外 %1 处").arg(found.size() - shown);
    dialogs::message("提示", text, dialogs::Icon::Warning);
}

} // namespace settings_warnings
