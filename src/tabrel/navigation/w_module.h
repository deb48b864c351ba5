#pragma once

#include "platform/data/retrieved.h"
#include "platform/db/transaction.h"
#include "platform/ui/window.h"

#include <optional>

class Button;
class CheckBox;
class DataView;
class FunctionPage;
class ModuleBanner;
class ModuleBar;
class RowStore;
struct Hit;

// The navigation page: the modules of the operator's role, the functions of the chosen one, and those used
// last. It opens nothing itself, but hands the id of a clicked function to the main window.
class w_module : public Window
{
    Q_OBJECT

public:
    w_module();

    ModuleBar *uo_1;
    DataView *dw_module;
    FunctionPage *dw_mid;
    DataView *dw_but;
    DataView *dw_right;
    // Both are hidden. Unticked, every module shows the icon grid.
    CheckBox *cbx_nav;
    Button *cb_menu;

    // Shows a module's page, heading and other functions; 0 stands for the frequently used functions.
    Q_INVOKABLE void showModule(qint64 moduleid, const QString &name);
    void wf_selectedmodule(qint64 al_module);
    // Reads the shown module's functions and those used last again.
    Q_INVOKABLE void wf_refresh();
    // "add" puts the function of the last right click among the frequently used; anything else removes it.
    Q_INVOKABLE void wf_cygn(const QString &as_para);
    Q_INVOKABLE virtual void ue_help();
    static int wf_htmlhelp(const Window *win, const QString &helpfile, const QString &topic = {});
    void wf_resize(int width, int height);

protected:
    void opened() override;
    void activated() override;
    void resized(int width, int height) override { wf_resize(width, height); }
    bool closeQuery() override;

private:
    void connectModules();
    void connectFunctions();
    // The number of modules, or -1 when they cannot be read.
    int of_init();
    void fillModuleBar();
    void showModuleOfRow(int row);
    void listFunctionsOffPage(qint64 moduleid);
    // Keeps the first failure of the reads that show a module.
    Retrieved retrieveFunctions(RowStore &list, qint64 moduleid);
    void placeModules(int width, int height);
    void of_setfocusrow(DataView &ld_dw, const Hit &hit);
    void offerFavourite(DataView &list, qint64 funcid);

    ModuleBanner *m_banner;
    qint64 il_selectedid = 0;
    int il_row = 0; // of the function name that the pointer passed last
    bool m_unreadable = false;
    std::optional<DbError> m_unreadFunctions;
};
