#pragma once

#include "quillon/frame/w_sheet.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/list/list_layout.h"
#include "quillon/trees/ou_tvdw.h"

class SplitBar;

// The generic list sheet: a tree, a split bar and the main list, with a stored column layout, printing and
// export. In selection mode a double-click closes it with the chosen row.
//
// A descendant gives the list its definition, sets il_bill_xh before ue_postopen, retrieves, and hides what
// it does not use (tv_browse, dw_prn). The toolbar passes on neither ue_sort nor ue_printpreview.
class w_onedw_parent : public w_sheet
{
    Q_OBJECT

public:
    w_onedw_parent();

    std::optional<bool> holdsChanges() const override { return dw_browse->holdsEdits(); }

    ou_tvdw *tv_browse;
    dw_keysearch *dw_browse; // selecting a tree item triggers its "ue_filter", for events::add()
    SplitBar *st_splitbar;
    dw_keysearch *dw_lb_cx; // hidden
    dw_keysearch *dw_rela;  // hidden
    dw_keysearch *dw_prn;   // what ue_print prints, once ib_allow_add is set

    int il_bill_xh = 0;
    TreeItem itv_item;     // selected last
    bool ib_msele = false; // clicks leave ids_temp alone, and the highlight when they miss the rows
    QString is_key_column;
    QString is_current_where;
    RowStore ds_grade;
    RowStore ds_tvitem;

    void ue_postopen() override;
    void ue_postresize() override;

    // --- Commands
    int ue_save() override;
    Q_INVOKABLE virtual void ue_rowappend() { dw_browse->ue_rowappend(); }
    Q_INVOKABLE virtual void ue_rowdelete() { dw_browse->ue_rowdelete(); }
    Q_INVOKABLE virtual void ue_export() { dw_browse->ue_export(); }
    Q_INVOKABLE virtual void ue_import();
    Q_INVOKABLE virtual void ue_sort();
    Q_INVOKABLE virtual void ue_close() { close(); }
    virtual void wf_setbuttons() {}

    // --- Hooks
    Q_INVOKABLE virtual void ue_open() {}
    Q_INVOKABLE virtual void ue_setprint() {}
    Q_INVOKABLE virtual void ue_select() {}
    Q_INVOKABLE virtual void ue_openedit() {}
    Q_INVOKABLE virtual void ue_query() {}
    Q_INVOKABLE virtual void ue_dele_lb() {}
    Q_INVOKABLE virtual void ue_edit() {}
    Q_INVOKABLE virtual void ue_first() {}
    Q_INVOKABLE virtual void ue_next() {}
    Q_INVOKABLE virtual void ue_up() {}
    Q_INVOKABLE virtual void ue_last() {}
    Q_INVOKABLE virtual void ue_insert() {}
    Q_INVOKABLE virtual void ue_insert_child() {}
    Q_INVOKABLE virtual void ue_setcolumn_main() {}
    Q_INVOKABLE virtual void ue_afterimport() {}
    Q_INVOKABLE virtual void ue_preprint() {}
    Q_INVOKABLE virtual void ue_refresh() {}

    // --- The column layout
    int wf_getvisibleobj(int al_xh) override;
    int wf_loadsetting(int al_xh) override;
    virtual void wf_savecolumn();
    int wf_del_format(int al_xh);
    void ue_setcolumn() override;
    Q_INVOKABLE virtual void ue_restoreformat(); // F12; leaves the list without rows

    // --- Printing
    void ue_print() override;
    Q_INVOKABLE virtual void ue_printpreview();
    void ue_unprintpreview() override;
    void ue_priorpage() override { dw_browse->scrollPages(-1); }
    void ue_nextpage() override { dw_browse->scrollPages(1); }
    void wf_saveprinter();
    void wf_loadprinter();
    // See print_decorations.h for the kinds. Each has its own font size.
    void wf_add_object(const QString &obj_type, const QString &as_text, const QString &as_lastcolumn,
                       Band as_band);

    // --- Selection mode
    virtual void wf_setselect();
    void wf_set_keycolumn(const QString &as_key) { is_key_column = as_key; }

protected:
    bool keyPressed(const KeyPress &key) override;
    bool closeQuery() override;

    // Closes the sheet with the row's value in is_select_col, or with the opener's store holding the row.
    virtual void returnRow(int row);

private:
    void connectList();
    void listClicked(const Hit &hit);
    void listDoubleClicked(int row);
    void toggleCheck(int row);

    ListLayout m_layout;
};
