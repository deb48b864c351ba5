#pragma once

#include "platform/core/decimal.h"
#include "platform/db/transaction.h"

class MainFrame;

// The function being opened, as the launcher hands it to the function's window.
struct stru_openfuncpara {
    QString efid;
    QString efname;
    QString efpriv;
    QString efmicohelp;
    QString para;
};

// The state of the run, which every layer above reads and writes.
struct Context {
    Transaction sqlca;
    stru_openfuncpara str_lastfunc;
    MainFrame *mainFrame = nullptr; // null until the main window opens

    QString gs_path;
    QString gs_inipath;
    QString gi_sysid = "1";
    QString gs_pzpx;
    int gl_pzh = 0; // the voucher numbering scheme, 0 to 3, as pzh_tbl holds it
    QString gs_fspub, gs_fsrpt, gs_fsdif;
    QString gs_database;
    QString gs_tv; // the module in the classic frame's tree; empty while there is no such tree

    QString gs_account;
    QString gs_zt_mc;
    QString gs_zt;
    QString gs_userid;
    QString gs_username = "系统操作员";
    QString gs_roleid = "000";
    QString gs_jgprinter;
    Decimal gd_x, gd_y, gd_x_ic, gd_y_ic, gd_pbtox, gd_pbtoy;

    QString gs_appname = "飞鹊送货单打印软件";
    QString gs_msgname = "飞鹊送货单打印软件V1.01";
    QString gs_volue = "V1.01";
    bool gb_allowclose = false;
};

Context &context();
// Back to the state at start, disconnected.
void resetContext();

inline Transaction &sqlca()
{
    return context().sqlca;
}
