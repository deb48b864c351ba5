#pragma once

#include "platform/ui/window.h"
#include "quillon/frame/function_rights.h"
#include "quillon/frame/method_rows.h"

class DataView;
class Picture;
class qvx_vo_toolbar;

// The base of the function windows. It takes its function from str_lastfunc and shows the role's methods
// as toolbar buttons and Alt keys; a descendant passes the toolbar's events on with forwardToWindow().
// Opened with a column name, or with Parcel::of<RowStore *>(), it is in selection mode.
class w_sheet : public Window, public function_rights::Serving
{
    Q_OBJECT

public:
    w_sheet();

    qvx_vo_toolbar *dw_toolbar;
    DataView *dw_title;
    Picture *lv_icon;

    QString is_funcid;
    QString is_funcname;
    QString is_para;
    QString is_micohelp;
    MethodRows ids_method;
    const MethodRows &heldMethods() const override { return ids_method; }
    QString is_funcpriv; // the letters of the granted methods
    QString is_menu;     // the letters last bound to the operation menu
    // Five letter lists for the function's own window: the first holds the methods that tabseq puts there.
    QStringList is_menuitems;
    bool ib_setitems = false;
    QString is_lastitems;
    int ii_starty = 0; // just below the toolbar

    bool ib_select = false;
    QString is_select_col;
    RowStore *ids_select = nullptr; // the opener's, or an empty one when it named a column
    RowStore ids_temp;
    bool ib_allow_add = false;
    int ii_pop_edit = 0;

    // Posted at opening; adds the close button.
    Q_INVOKABLE virtual void ue_postopen();
    Q_INVOKABLE virtual void ue_help();
    // Hooks, and targets of the method rows. ue_preopen ends the opening and ue_postresize each resize.
    Q_INVOKABLE virtual int ue_save() { return 0; }
    Q_INVOKABLE virtual void ue_undo() {}
    Q_INVOKABLE virtual void ue_cut() {}
    Q_INVOKABLE virtual void ue_copy() {}
    Q_INVOKABLE virtual void ue_paste() {}
    Q_INVOKABLE virtual void ue_clear() {}
    Q_INVOKABLE virtual void ue_new() {}
    Q_INVOKABLE virtual void ue_delete() {}
    Q_INVOKABLE virtual void ue_print() {}
    Q_INVOKABLE virtual void ue_search() {}
    Q_INVOKABLE virtual void ue_cancel() {}
    Q_INVOKABLE virtual void ue_auditing() {}
    Q_INVOKABLE virtual void ue_firstpage() {}
    Q_INVOKABLE virtual void ue_priorpage() {}
    Q_INVOKABLE virtual void ue_nextpage() {}
    Q_INVOKABLE virtual void ue_lastpage() {}
    Q_INVOKABLE virtual void ue_postresize() {}
    Q_INVOKABLE virtual void ue_modify() {}
    Q_INVOKABLE virtual void ue_preopen() {}
    Q_INVOKABLE virtual void ue_predelete() {}
    Q_INVOKABLE virtual void ue_presave() {}
    Q_INVOKABLE virtual void ue_postdelete() {}
    Q_INVOKABLE virtual void ue_saveas() {}
    Q_INVOKABLE virtual void ue_postsave() {}
    Q_INVOKABLE virtual void ue_setup() {}
    Q_INVOKABLE virtual void ue_postnew() {}
    Q_INVOKABLE virtual void ue_setcolumn() {}
    Q_INVOKABLE virtual void ue_savecolumn() {}
    Q_INVOKABLE virtual void ue_unprintpreview() {}
    virtual void ue_setrule(DataView & /*adw_dw*/, const QString & /*as_name*/) {}

    virtual int wf_getvisibleobj(int /*al_xh*/) { return 1; }
    virtual int wf_loadsetting(int /*al_xh*/) { return 1; }
    // The drop-down of a method whose event begins with "menu". The sheet keeps it.
    virtual Menu *wf_get_menu(const QString & /*as_name*/) { return nullptr; }
    virtual void of_setpageitem(bool /*v_val*/) {}

    // Whether there is a selection target; gives ids_temp that target's definition.
    virtual bool of_isselect();
    virtual RowStore *wf_get_datastore() const { return ids_select; }

    virtual void of_setmenuitem();
    virtual void pf_resetmenuitem(); // all operation items
    virtual void pf_resetmenuitem(Menu &v_menu);
    virtual void pf_setwinitemvisible(bool v_val);
    // Works out which letters are enabled once the granted ones of as_items are switched, for the hook.
    virtual void of_setmenuitems(bool ab_boolean, const QString &as_items);
    virtual void of_setmenuitems(const QString & /*as_items*/) {}

    // These address the classic frame's status bar, and do nothing while that frame is not open.
    virtual void of_setmessage(const QString &as_txt);
    virtual void of_setstatus(const QString &as_txt);
    virtual void of_setprogress(int ai_val);
    virtual void of_progressstepit();

    virtual void of_settitle(const QString &txt);
    virtual void of_seticon(const QString &pic);
    virtual int wf_htmlhelp(const Window *win, const QString &helpfile, const QString &topic = {});

protected:
    void opened() override;
    void activated() override;
    void resized(int width, int height) override;
    bool keyPressed(const KeyPress &key) override;

private:
    void takeSelectionTarget();
    void buildToolbar();
    void finishToolbar();

    RowStore m_ownSelection;
};
