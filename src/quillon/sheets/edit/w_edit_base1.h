#pragma once

#include "platform/ui/window.h"
#include "quillon/sheets/layout/form_layout.h"

class DataView;
class dw_keysearch;
class u_cst_toolbarstrip;

// The base of the older modal dialogs that edit one record, with two button strips along the bottom.
// Its buttons raise hooks that the descendant fills: ue_up and ue_next, ue_savecopy, ue_ok and ue_close.
// Unlike w_edit_base it has no toolbar and no lookups, moves nothing by itself and never commits on its
// own: the descendant asks, saves and stores its layout through the wf_ functions, and closing rolls
// back whatever is still pending on the connection.
class w_edit_base1 : public Window
{
    Q_OBJECT

public:
    w_edit_base1();

    dw_keysearch *const dw_browse; // the record; the descendant gives it its definition and rows
    u_cst_toolbarstrip *const uo_tool1;
    dw_keysearch *const dw_fz_dw; // hidden
    u_cst_toolbarstrip *const uo_tool;
    u_cst_toolbarstrip *const uo_toolback; // fills the gap between the two strips

    // --- For the descendant; nothing here reads them.
    QString is_max_tbl;
    QString is_key_column;
    QString is_p_column;
    qint64 il_bill_xh = 0;

    // --- Hooks
    Q_INVOKABLE virtual void ue_up() {}
    Q_INVOKABLE virtual void ue_next() {}
    Q_INVOKABLE virtual int ue_save() { return 0; } // 1: saved
    Q_INVOKABLE virtual void ue_savecopy() {}
    Q_INVOKABLE virtual void ue_close() {}
    Q_INVOKABLE virtual void ue_postopen();
    Q_INVOKABLE virtual int ue_beforesave() { return 1; }
    Q_INVOKABLE virtual void ue_afttersave() {}
    Q_INVOKABLE virtual void ue_check_newno() {}
    Q_INVOKABLE virtual void ue_ok() {}
    Q_INVOKABLE virtual void ue_setcolumn_main() {}

    // Hides the copy button, making its strip narrower; true changes nothing.
    void wf_setvisible_copy(bool ab_flag);

    // --- Saving. A descendant's save reads the row's state and its code before editing, then calls
    // wf_save() and, when that succeeded, wf_aftersave() with what it read.
    // The question about the current row: 1 to go on, -1 to stay, -2 when the new row was removed.
    int wf_asksave(DataView &adw_dw);
    // Writes and commits every change: 1 when the current row was new, 2 when not, -1 after a rollback,
    // the rows keeping their changes and the clerk told so.
    static int wf_save(DataView &adw_dw);
    // Raises the series of the parent code to the serial of a code just saved, for a new record or one
    // whose code changed, and commits that.
    [[nodiscard]] static bool wf_aftersave(RowState adis_item, const QString &as_tbl, const QString &as_bm,
                                           const QString &as_bm_orgi, const QString &as_p_bm);

    // --- Layouts of the form, by document kind. Both store and apply tell the user nothing but how
    // storing went; applying leaves a kind without a layout as designed.
    int wf_getvisibleobj_main(const RowStore &dw_main, qint64 al_xh) const; // 1, or -1
    int wf_loadsetting_main(DataView &dw_main, qint64 al_xh);               // 1

    // --- Auxiliary values: each commits the connection's pending work with the value it stores.
    static int wf_autoadd(const RowStore &ad_dw, int ai_row, const QStringList &as_child_col,
                          const QStringList &as_fz_col);
    static int wf_setdddw(RowStore &ad_dw, const QStringList &as_child_column,
                          const QStringList &as_fz_column);

protected:
    void opened() override;
    bool keyPressed(const KeyPress &press) override;
    bool closeQuery() override;

private:
    void setUp(u_cst_toolbarstrip &strip);
    void dispatch(const QString &caption, bool allCommands);

    FormLayout m_layout{FormLayout::Widths::AsDesigned};
};
