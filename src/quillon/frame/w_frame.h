#pragma once

#include "context/main_frame.h"
#include "platform/data/row_store.h"
#include "platform/ui/window.h"
#include "quillon/frame/function_launcher.h"

class DropDownList;
class MdiArea;
class ou_tvdw;
class u_logo;
class u_splitbar;
class u_statusbar;
class u_toolbar;

// The classic frame, the other main window: the menu and its toolbar across the top, the module list
// above the function tree on the left, the function windows as sheets of a client area on the right,
// and the status bar at the bottom. The navigation page is always its first sheet. Sheets are found by
// their function id, and at most 19 function windows are open beside the navigation page.
class w_frame : public Window, public MainFrame
{
    Q_OBJECT

public:
    static constexpr int sheetLimit = 19;
    static constexpr auto allModules = "所有模块";

    w_frame();
    ~w_frame() override;

    MdiArea *mdi_1;
    u_splitbar *st_splitbar;
    DropDownList *ddplb_1;
    ou_tvdw *tv_1;
    u_statusbar *uo_statusbar;
    u_logo *uo_logo;
    u_toolbar *uo_toolbar;

    QPointer<Window> mdiwallpaper; // the navigation page
    QString is_funcid;             // the module that the navigation page shows
    int ii_statusbar_height = 88;
    int ii_splitbar_width = 8;
    int ii_width = 700;       // of the module list and the tree
    qint64 il_selectedid = 0; // the function of the tree's last right click
    QStringList is_ddlbname;  // by the module list's positions
    QStringList is_sqlfilter1;
    QString is_updatenotice;
    FunctionLauncher launcher; // its ib_notice says whether a refusal is told
    RowStore ids_addbill;
    bool ib_resize = false; // the opening has shown the controls

    Q_INVOKABLE void ue_open();
    Q_INVOKABLE void ue_resize();
    Q_INVOKABLE void ue_postopen();
    Q_INVOKABLE int ue_print() { return 1; }
    Q_INVOKABLE void ue_showmicrohelp() {}
    Q_INVOKABLE void ue_showstatus();
    Q_INVOKABLE void ue_hidestatus();
    Q_INVOKABLE void ue_showtv();
    Q_INVOKABLE void ue_hidetv();
    Q_INVOKABLE void ue_netupdate();
    // A save in the function catalogue may have given or taken a function, or hidden one.
    Q_INVOKABLE void ue_functionschanged();

    // The function's window opens as a sheet, or its open sheet comes to the top.
    Q_INVOKABLE void of_select_function(const QString &as_id);
    // The same with a parameter of the caller's for a new sheet.
    void of_select_function(const QString &as_id, const QString &as_arg);
    void of_opensheet(const QString &openmode, const QString &winname);
    void of_opensheetwithparm(const QString &openmode, const QString &winname, const QString &as_parm);
    void wf_setnotice(bool ab_notice) { launcher.ib_notice = ab_notice; }
    // "add" puts the function of the last right click among the role's frequently used ones.
    Q_INVOKABLE void wf_cygn(const QString &as_para);
    Q_INVOKABLE void wf_addbill() {}
    void of_showmicrohelp(int xh, const QString &msg);
    void of_adjustmenu() {}
    // Remote entries that the program folder lacks or holds in an older version; -1 when the server or its
    // folder cannot be listed.
    int f_ftpcount();

    // The module list's choice: the tree shows its functions.
    void wf_choosemodule(int index);

    void of_select_function(qint64 funcid) override;
    int of_select_tools(qint64 funcid) override;
    Window *frameWindow() override { return this; }
    // Its sheets bind their commands to the operation items of its menu, as in the main window, so that
    // their Alt keys work here too.
    Menu *mainMenu() override { return menu(); }
    QList<Window *> documents() const override;
    Window *of_getactivewindow() const override;
    void activateDocument(Window *document) override;

protected:
    void opened() override;
    void resized(int width, int height) override;
    bool keyPressed(const KeyPress &key) override;
    bool closeQuery() override;
    void closed() override;

private:
    bool openModules();
    void fillModules();
    void expandFirstItems();
    void connectTree();
    void treeSelectionChanged(int newhandle);
    void treeRightClicked(int handle);
    void treeDoubleClicked(int handle);
    void dragSplitter(int pointerX);
    void endSplitterDrag();
    void openSheet(const QString &winname, Parcel parameter);
    void backUp();
    void leaveContext();

    QSize m_workspace;
    int m_statusHeight = 0;
    bool m_modulesUnread = false;
};
