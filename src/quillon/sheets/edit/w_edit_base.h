#pragma once

#include "platform/ui/events.h"
#include "platform/ui/window.h"
#include "quillon/frame/function_rights.h"
#include "quillon/sheets/layout/form_layout.h"
#include "quillon/sheets/record/record.h"

class GridLookup;
class dw_keysearch;
class qvx_vo_toolbar;

// The base of the modal windows that edit one master record at a time. It is opened with the caller's
// list, as Parcel::of<RowStore *>(), and keeps that list on the record being edited.
//
// A descendant gives dw_browse its definition and its rows, row for row those of the list, loads its layout
// with wf_loadsetting_main(), and after a save calls wf_aftersave() and commits.
class w_edit_base : public Window, public events::Gate
{
    Q_OBJECT

public:
    w_edit_base();

    qvx_vo_toolbar *const dw_toolbar;
    dw_keysearch *const dw_browse;
    dw_keysearch *const dw_prn; // hidden; takes the current record for printing and export
    GridLookup *lookup;         // of dw_browse; a descendant adds its configured lists

    std::optional<bool> holdsChanges() const override;
    // The commands that need a method of the list's function, whatever road raises them.
    bool admits(const QString &event) const override;

    // --- Set by the descendant
    QString is_max_tbl;     // the records' table
    QString is_key_column;  // their code
    QString is_key_cnname;  // their name, whose initials go into memory_code
    QString is_p_tbl;       // the table of their categories
    QString is_last_column; // Enter does nothing there
    qint64 il_bill_xh = 0;
    int ii_text_width = 0;
    int ii_text_pos = 0;

    RowStore *idw_parm = nullptr;
    QString is_first_char;  // the prefix of the code generated last
    int il_no_len = 0;      // and the length of its serial
    int il_row_current = 0; // where undoing returns to
    // Whether the last save stored a new record; ib_addrow only while the window stays open.
    bool ib_updatemaxvalue = false;
    bool ib_addrow = false;

    // --- Commands
    Q_INVOKABLE virtual void ue_postopen();
    Q_INVOKABLE virtual int ue_save(); // 1, also with nothing to save, or -1
    Q_INVOKABLE virtual void ue_aftersave() { wf_setbuttons(); }
    Q_INVOKABLE virtual void ue_undo();
    Q_INVOKABLE virtual void ue_rowappend();
    Q_INVOKABLE virtual void ue_copy();
    Q_INVOKABLE virtual void ue_setcolumn_main();
    Q_INVOKABLE virtual void ue_print();
    Q_INVOKABLE virtual void ue_export();
    Q_INVOKABLE virtual void ue_first() { moveTo(record::Step::First); }
    Q_INVOKABLE virtual void ue_up() { moveTo(record::Step::Prior); }
    Q_INVOKABLE virtual void ue_next() { moveTo(record::Step::Next); }
    Q_INVOKABLE virtual void ue_last() { moveTo(record::Step::Last); }
    Q_INVOKABLE virtual void ue_close() { close(); }

    // --- Lookups: the cursor has entered a cell of a form, or of a grid; text was typed into one.
    Q_INVOKABLE virtual void ue_showcx();
    Q_INVOKABLE virtual void ue_showcx_morerow();
    Q_INVOKABLE virtual int ue_retrieve();

    // --- Hooks
    Q_INVOKABLE virtual void ue_ok() {}
    Q_INVOKABLE virtual void ue_afterselect() {} // an auxiliary value was picked
    virtual void ue_itemchanged(const QString & /*as_col*/, const QString & /*data*/) {} // taken from a list
    virtual void wf_setvisible_copy(bool /*ab_flag*/) {}

    virtual void wf_setbuttons();
    virtual void wf_undo();
    int wf_asksave(DataView &adw_dw); // as record::askToSave()
    // Writes and commits every change: 1 when the current record was new, 2 when not, -1 on failure.
    virtual int wf_save(DataView &adw_dw);
    // 0, after telling the user, when a new or changed code is taken.
    static int wf_check_no(const QString &as_tbl, RowState ad_dwis, const Value &as_no,
                           const Value &as_no_old);
    // After a new record was saved, raises the series to its code. It does not commit.
    [[nodiscard]] bool wf_aftersave(const QString &as_tbl, const QString &as_first_char,
                                    const QString &as_bm);

    // These four give 1, or -1 on failure.
    int wf_getvisibleobj_main(const RowStore &dw_main, qint64 al_xh) const;
    int wf_loadsetting_main(RowStore &dw_main, qint64 al_xh, int ai_txt_width, int ai_txt_pos);
    int wf_autoadd(const RowStore &ad_dw, int ai_row, const QStringList &as_child_col,
                   const QStringList &as_fz_col);
    static int wf_setdddw(RowStore &ad_dw, const QStringList &as_child_column,
                          const QStringList &as_fz_column);
    int wf_setcol_visible(RowStore &ad_dw, const QString &as_col) const;

    // The columns of the layout last applied, for a descendant that stores what was typed into them.
    const QStringList &auxiliaryColumns() const { return m_layout.is_fz_column; }

protected:
    // What the form's button b_bm does: the current record gets the next code of its category.
    void generateCode();
    // What the button beside a code column does: fills it from the window of that master file.
    virtual void pickCode();

    void opened() override;
    void resized(int width, int height) override;
    bool closeQuery() override;

private:
    void connectForm();
    void connectLookup();
    void addShortcuts();
    bool isGrid() const;
    void typed();
    void enterPressed();
    void pickAuxiliaryValue();
    void keepListOn(int row);
    void moveTo(record::Step step);
    void beginNewRecord();
    bool mayUse(const QString &event) const;
    bool isCodeFree();
    bool copyRecordForOutput();
    void afterSave(bool tell);

    FormLayout m_layout{FormLayout::Widths::AsDesigned};
    function_rights::Held m_held; // of the list's function
    bool ib_enabled = false;      // the toolbar shows the editing state
    bool ib_open = true;
    bool ib_close = false;
    bool ib_closewin = false;
    bool m_typing = false;
};
