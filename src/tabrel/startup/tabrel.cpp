#include "tabrel/startup/tabrel.h"
#include "tabrel/startup/record_kinds.h"

#include "context/context.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/db/server_action.h"
#include "platform/report/printers.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "quillon/frame/database_backup.h"
#include "quillon/frame/set_restore.h"
#include "quillon/util/memory_code.h"
#include "quillon/util/string_functions.h"
#include "quillon/util/window_functions.h"
#include "sordin/drawing/qvx_nvo_api.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"
#include "tabrel/install/private_server.h"
#include "tabrel/login/damage_check.h"
#include "tabrel/login/w_database_list.h"
#include "tabrel/startup/boot_settings.h"
#include "tabrel/startup/damaged_server.h"
#include "tabrel/startup/f_regedit_odbc.h"
#include "tabrel/startup/settings_warnings.h"
#include "tabrel/upgrade/f_autoupdate.h"

#include <QCoreApplication>
#include <QFile>

#include <iostream>

namespace {

constexpr auto administrator = "9999";
constexpr auto administratorRole = "0000";

void loadSettings()
{
    Context &run = context();
    run.gs_pzpx = boot::read("pzpx", "1");
    if (boot::read("login") != "yes") // a write waits for the disk
        boot::write("login", "yes");
    run.gs_path = paths::programFolder();
    run.gs_inipath = paths::resolve("reportphset.ini");
    QFile(run.gs_inipath).open(QIODevice::WriteOnly | QIODevice::NewOnly);
    run.gs_fspub = ini::read(run.gs_inipath, "app_env", "fspub");
    run.gs_fsrpt = ini::read(run.gs_inipath, "app_env", "fsrpt");
    run.gs_fsdif = ini::read(run.gs_inipath, "app_env", "fsdif");
}

QString resultOf(const char *window, Parcel parameter = {})
{
    return windows::open(window, std::move(parameter)).result.text();
}

enum class SetState {
    Whole,
    Restoring,  // a restore from a backup is under way, or did not end: half of it may be set aside
    Unfinished, // half-way through an upgrade: it has tables of neither release
    Older,      // of the older release: its windows would fail on what it lacks, in ways that hide the cause
};

QString setName()
{
    return "账套“" + context().gs_zt_mc + "”";
}

void cannotTell()
{
    dialogs::message("提示", "无法确定" + setName() + "能否使用：" + sqlca().error().text,
                     dialogs::Icon::Stop);
}

// Nothing when it cannot be told; the user has then been told why.
std::optional<SetState> stateOfSet()
{
    std::optional<bool> restoring, unfinished, older;
    {
        const server_action::Scope reading;
        restoring = set_restore::restoring(sqlca(), sqlca().database());
        if (restoring == false)
            unfinished = UpgradeRun::unfinished(sqlca());
        if (unfinished == false)
            older = UpgradeRun::olderRelease(sqlca());
    }
    if (!restoring || (!*restoring && !unfinished) || (unfinished == false && !older)) {
        cannotTell();
        return std::nullopt;
    }
    return *restoring    ? SetState::Restoring
           : *unfinished ? SetState::Unfinished
           : *older      ? SetState::Older
                         : SetState::Whole;
}

void refuse(SetState state)
{
    dialogs::message("提示",
                     state == SetState::Restoring
                         ? setName() +
                               "正在用备份恢复，或上次的恢复没有完成，不能在其中工作。请等恢复结束后再"
                               "选择它；上次的恢复没有完成的，选择它时可以再次恢复。"
                     : state == SetState::Older ? olderReleaseMessage(context().gs_zt_mc)
                                                : unfinishedUpgradeMessage(context().gs_zt_mc),
                     dialogs::Icon::Stop);
}

// The windows read and every save writes tables and columns that a set made, restored or upgraded before
// they came may lack, and would fail on them; so they are made now, with the rights of the program's
// database user. False, after saying why, when they could not be.
bool completeSet()
{
    QStringList lacking;
    bool made = false;
    {
        const server_action::Scope making;
        made =
            set_templates::addMissingTablesAndColumns(sqlca(), installation::centralSchema.value(), &lacking);
    }
    // Codes that the picker could not find are folded once; a failure leaves them for the next sign-in.
    if (made && !memory_code::foldStored(sqlca()))
        std::cerr << "memory codes not folded: " << qPrintable(sqlca().error().text) << '\n';
    if (!made && lacking.isEmpty()) {
        cannotTell();
    } else if (!made) {
        const DbError &error = sqlca().error();
        const QString remedy = error.isLostServer()
                                   ? QString()
                                   : "\n请数据库管理员在程序文件夹中运行 scripts/run --install 补建这些表，"
                                     "或给程序的数据库用户在账套中建表的权限。";
        dialogs::message("提示",
                         setName() + "缺少本版本的表 " + lacking.join("、") + "，无法补建，不能在其中工作：" +
                             error.text + remedy,
                         dialogs::Icon::Stop);
    }
    return made;
}

// Whether the set may be worked in afterwards. An upgrade that did not finish has said so.
bool upgradeAccountSet(SetState state)
{
    if (state == SetState::Restoring) {
        refuse(state);
        return false;
    }
    // A current set has nothing to upgrade, so nobody is asked to back it up first.
    if (state == SetState::Whole) {
        dialogs::message("提示", upgradeMessage({.outcome = UpgradeRun::Outcome::AlreadyCurrent}));
        return true;
    }
    const bool mayUpgrade = context().gs_roleid == administratorRole;
    const QString question =
        state == SetState::Unfinished
            ? resumeQuestion(context().gs_zt_mc)
            : "将把" + setName() + "升级为本版本的表结构和菜单。升级前将先备份账套。\n是否现在升级？";
    if (mayUpgrade && dialogs::confirm("提示", question, 2)) {
        WindowFunctions::pub_f_process_init("升级账套");
        const UpgradeResult result = f_autoupdate();
        WindowFunctions::pub_f_process_stop();
        const bool fine = result.outcome == UpgradeRun::Outcome::Upgraded ||
                          result.outcome == UpgradeRun::Outcome::AlreadyCurrent;
        dialogs::message("提示", upgradeMessage(result),
                         fine                                                ? dialogs::Icon::Information
                         : result.outcome == UpgradeRun::Outcome::EndedEarly ? dialogs::Icon::Warning
                                                                             : dialogs::Icon::Stop);
        if (!fine)
            return false;
        // The set says whether it is whole now, not the run's account of itself.
        const std::optional<SetState> now = stateOfSet();
        if (!now)
            return false;
        if (*now != SetState::Whole) {
            refuse(*now);
            return false;
        }
        return completeSet();
    }
    refuse(state);
    return false;
}

// The account set, and then its operator; false when the user has given up. A set that is not fit for
// work is refused as soon as it is chosen, or after the upgrade that was to make it so, and the user
// chooses again.
bool signInToSet(bool upgrading)
{
    for (;; connectToCentralSchema()) {
        if (resultOf("w_database_list", context().gs_account) != "Y")
            return false;
        const std::optional<SetState> state = stateOfSet();
        if (!state)
            continue;
        if (*state == SetState::Restoring || (*state != SetState::Whole && !upgrading)) {
            refuse(*state);
            continue;
        }
        // One that is to be upgraded gets them from the upgrade.
        if (*state == SetState::Whole && !completeSet())
            continue;
        if (resultOf("w_logon") != "Y")
            return false;
        if (context().gs_userid == administrator)
            context().gs_roleid = administratorRole;
        if (!upgrading || upgradeAccountSet(*state)) {
            // Asked again as a copy is made: another program may have begun to restore the set meanwhile.
            if (w_database_list::printTemplatesAsked() && stateOfSet() == SetState::Whole)
                w_database_list::addPrintTemplatesIfAsked();
            return true;
        }
    }
}

void choosePrinter()
{
    if (const QString name = boot::read("printer_defalut"); !f_str_isnull(name))
        printers::insistOn(name);
}

} // namespace

tabrel::tabrel()
{
    QCoreApplication::setApplicationName("tabrel");
    Application::setProgramName(context().gs_appname);
    is_dsnname = "vrnmysql_new";
}

bool tabrel::open(const QString &mainWindow)
{
    private_server::restartWhenDead();
    damage_check::checkAfterRestarts();
    record_kinds::install();
    settings_warnings::tellAtStart();
    loadSettings();
    DatabaseBackup::removeLeftovers();
    if (!damaged_server::startsOrIsMended())
        return false;
    damage_check::recordUncleanEnds();
    // The first window gives the account, which may be any text; only a good sign-in sets gs_account.
    windows::open("w_testuser_longin");
    if (context().gs_account.isEmpty())
        return false;
    if (!signInToSet(upgradeAtStart))
        return false;
    // The logins need neither, and asking the print system for its printers can take seconds.
    g_api();
    choosePrinter();
    // The main window opens on the operator's Enter: all that it reads as it opens is that one action.
    const server_action::Scope opening;
    return windows::open(mainWindow).window;
}

void tabrel::close()
{
    releaseDrawingService();
    sqlca().disconnect();
}

void tabrel::of_reglocal(const QString &as_dbfile) const
{
    changeSource({"CommLinks", "EngineName"}, {{"SERVER", installation::connectOptions(as_dbfile).host},
                                               {"uid", installation::databaseUser.value()}});
    changeSource({}, mysqlSourceValues(as_dbfile));
}

void tabrel::of_regpublic() const
{
    changeSource({}, {{"Driver", R"(C:\Program Files (x86)\MySQL\Connector ODBC 8.0\myodbc8a.dll)"}});
}
