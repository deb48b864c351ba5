#include "tabrel/startup/tabrel.h"

#include "context/context.h"
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/db/server_action.h"
#include "platform/report/printers.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "quillon/util/string_functions.h"
#include "quillon/util/window_functions.h"
#include "sordin/drawing/qvx_nvo_api.h"
#include "tabrel/install/installation.h"
#include "tabrel/install/private_server.h"
#include "tabrel/startup/boot_settings.h"
#include "tabrel/startup/f_regedit_odbc.h"
#include "tabrel/upgrade/f_autoupdate.h"

#include <QCoreApplication>
#include <QFile>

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

bool signIn()
{
    const auto resultOf = [](const char *window, Parcel parameter = {}) {
        return windows::open(window, std::move(parameter)).result.text();
    };
    // The first window gives the account, which may be any text; only a good sign-in sets gs_account.
    windows::open("w_testuser_longin");
    return !context().gs_account.isEmpty() && resultOf("w_database_list", context().gs_account) == "Y" &&
           resultOf("w_logon") == "Y";
}

void upgradeAccountSet()
{
    if (context().gs_roleid != administratorRole) {
        dialogs::message("提示", "只有系统管理员可以升级账套");
        return;
    }
    if (!dialogs::confirm("提示",
                          "将把账套“" + context().gs_zt_mc +
                              "”升级为本版本的表结构和菜单。升级前将先备份账套。\n是否现在升级？",
                          2))
        return;
    WindowFunctions::pub_f_process_init("升级账套");
    const UpgradeResult result = f_autoupdate();
    WindowFunctions::pub_f_process_stop();
    const bool fine = result.outcome != UpgradeRun::Outcome::Failed;
    dialogs::message("提示", upgradeMessage(result), fine ? dialogs::Icon::Information : dialogs::Icon::Stop);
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
    loadSettings();
    if (!signIn())
        return false;
    if (context().gs_userid == administrator)
        context().gs_roleid = administratorRole;
    if (upgradeAtStart)
        upgradeAccountSet();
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
