#pragma once

#include "platform/ui/window.h"
#include "quillon/frame/function_rights.h"
#include "quillon/frame/method_rows.h"
#include "quillon/sheets/conditions/condition_lists.h"
#include "quillon/sheets/document/document_numbering.h"
#include "quillon/sheets/document/document_toolbar.h"
#include "quillon/sheets/document/line_layout.h"
#include "quillon/sheets/document/print_template.h"
#include "quillon/sheets/layout/form_layout.h"

class DataView;
class DocumentWriter;
class GridLookup;
class dw_keysearch;

// The base of the windows that edit one kind of document, each a head row and its lines. The head form holds
// the documents found and shows the current one, the foot form shows more of that same row, and the grid
// between them holds its lines. A descendant's constructor gives the three their definitions and sets what is
// listed below; w_delivery_note shows how.
class w_mainchild_base : public Window, public function_rights::Serving
{
    Q_OBJECT

public:
    const MethodRows &heldMethods() const override { return ids_method; }
    qvx_vo_toolbar *const dw_toolbar;
    dw_keysearch *const dw_main;
    dw_keysearch *const dw_detail; // retrieved with the document's key
    dw_keysearch *const dw_foot;   // has the same columns as dw_main
    GridLookup *const lookup_main;
    GridLookup *const lookup_detail;
    GridLookup *const lookup_foot;

    bool isEditing() const { return ib_allowedit; }
    std::optional<bool> holdsChanges() const override;

    // --- Opening and closing
    Q_INVOKABLE virtual void ue_postopen();
    Q_INVOKABLE virtual void ue_initial();
    Q_INVOKABLE virtual void ue_initial_cx() {}
    Q_INVOKABLE virtual void ue_postresize();
    Q_INVOKABLE virtual void ue_close();
    Q_INVOKABLE virtual void ue_design_report();

    // --- Finding documents and moving between them
    Q_INVOKABLE virtual void ue_query();
    Q_INVOKABLE virtual void ue_first();
    Q_INVOKABLE virtual void ue_up();
    Q_INVOKABLE virtual void ue_next();
    Q_INVOKABLE virtual void ue_last();
    // Loads the documents that meet an SQL condition; a blank one changes nothing.
    virtual void wf_retrieve(const QString &as_where);

    // --- Editing. New and copied documents become the first head row.
    Q_INVOKABLE virtual void ue_rowappend();
    Q_INVOKABLE virtual void ue_copy();
    Q_INVOKABLE virtual void ue_edit();
    Q_INVOKABLE virtual void ue_insert(); // appends blank lines
    Q_INVOKABLE virtual void ue_undo();
    Q_INVOKABLE virtual void ue_cancle(); // drops the edits, and leaves the mode alone
    Q_INVOKABLE virtual void ue_allowedit();
    Q_INVOKABLE virtual void ue_donotedit();

    // --- Writing. ue_save gives 1 when saved or when there is nothing to save, else -1. It asks ue_save_pre
    // of head, lines and foot in turn. The foot's draws the number, and other users wait from then until the
    // commit; so a check that may show a message belongs to one of the first two.
    Q_INVOKABLE virtual int ue_save();
    Q_INVOKABLE virtual void ue_aftersave();
    Q_INVOKABLE virtual void ue_rowdelete(); // the document with its lines

    // --- Layouts
    Q_INVOKABLE virtual void ue_setcolumn_main();
    Q_INVOKABLE virtual void ue_setcolumn();
    Q_INVOKABLE virtual void ue_saveformat();
    Q_INVOKABLE virtual void ue_set_default();

    // --- Lookups, for head, lines and foot: the cursor has entered a cell, and the user has typed into one
    // that has a lookup. As they stand, the last three filter the list by the typed text.
    Q_INVOKABLE virtual void ue_showcx_main();
    Q_INVOKABLE virtual void ue_showcx_detail();
    Q_INVOKABLE virtual void ue_showcx_foot();
    Q_INVOKABLE virtual void ue_retrieve();
    Q_INVOKABLE virtual void ue_retrieve2();
    Q_INVOKABLE virtual void ue_retrieve3();

    // --- Hooks
    virtual void ue_itemchanged(const QString & /*as_col*/, const QString & /*data*/) {
    }                                            // a list row was taken
    Q_INVOKABLE virtual void ue_afterselect() {} // the picker of auxiliary values has closed
    Q_INVOKABLE virtual void ue_aftercopy() {}
    Q_INVOKABLE virtual void ue_delete() {} // a line
    Q_INVOKABLE virtual void ue_refresh() {}
    Q_INVOKABLE virtual void ue_print() {}
    Q_INVOKABLE virtual void ue_preview() {}
    Q_INVOKABLE virtual void ue_select_print() {}
    Q_INVOKABLE virtual void ue_export() {}
    Q_INVOKABLE virtual void ue_ok() {}
    Q_INVOKABLE virtual void ue_set_sysparm() {}

protected:
    w_mainchild_base();

    void opened() override;
    void resized(int width, int height) override;
    bool closeQuery() override;

    int wf_loadmenu();
    virtual Menu *wf_get_menu(const QString & /*as_name*/) { return nullptr; }
    void wf_setbuttons();
    void wf_initial_cx();
    void wf_set_relation(int al_row);
    void showCurrentDocument(); // its lines as they are stored, and the buttons for it

    virtual void wf_setvisible_copy(bool /*ab_flag*/) {}
    virtual void wf_undo() {}
    int wf_accepttext();
    virtual int wf_save(); // 1 for a new document or none, 2 for an existing one, -1 when rolled back
    // What the save that went through stored besides the document, a line each, which the box that tells
    // the save names under 保存成功.
    virtual QStringList addedBySave() const { return {}; }
    int wf_asksave(DataView &adw_dw);
    // For a descendant whose users type their own codes: after a new document, raises the series to that
    // code.
    void wf_aftersave(const QString &as_tbl, const QString &as_first_char, const QString &as_bm);
    QString wf_getno_forbmgz() { return numbering.propose(); }
    QString wf_get_cpno(const QString &as_cp_mc, const QString &as_cp_gg, const QString &as_cp_unit,
                        int is_new) const;

    // These two commit, and so must not be called while a document is being written.
    static int wf_autoadd(const RowStore &ad_dw, int ai_row, const QStringList &as_child_col,
                          const QStringList &as_fz_col);
    int wf_getvisibleobj_main(const RowStore &dw_m, int al_xh);
    static int wf_setdddw(RowStore &ad_dw, const QStringList &as_child_column,
                          const QStringList &as_fz_column);

    int wf_loadsetting_main(DataView &ad_dw, int al_xh, int ai_txt_width, int ai_txt_pos);
    virtual void wf_setcol_visible() {} // after the head's layout was applied
    virtual int wf_loadsetting(int al_xh);
    // Names the formulas that the lines' layout set aside. A window that lays its lines out as it opens holds
    // the box until it is laid out and showing its first document, so that nothing half drawn stands behind
    // it.
    void tellSetAsideFormulas();
    bool holdSetAsideBox = false;
    int wf_getvisibleobj(int al_xh);
    void wf_savecolumn(); // if the user has rearranged the lines' columns
    void wf_add_object(const QString &obj_type, const QString &as_text, const QString &as_exp);
    void wf_getdata(); // works the formulas out on every line
    // In a save, before the document is written: where the lines' stored layout has changed since it was
    // read, it is read again and every line worked out with it, and the clerk, told, sees the lines before
    // anything is stored.
    bool linesFollowStoredLayout();
    // After the change under way has reached the lines, in edit mode; once for all the changes of one step.
    void computeLinesSoon();
    // Once a new document's head holds its defaults: closing it asks only where something changed since.
    void offerNewHead();

    int wf_get_reportname() { return printTemplate.find(ictype); }
    Retrieved wf_retrieve(qint64 al_bill_id, RowStore &adw_print) const
    {
        return printTemplate.retrieve(al_bill_id, adw_print);
    }
    virtual void wf_addnullrow(RowStore & /*adw_print*/) {}
    void reportFailedSave(const DbError &error);
    DbError m_saveFailure; // of the last wf_save(), as the writer met it

    // --- Set by the descendant
    QString is_rel_id, is_rel_no; // the key and the number, named alike in head and lines
    int il_main_xh = 0, il_detail_xh = 0;
    int ii_text_width = 0, ii_text_pos = 0; // of the head's captions, and their gap
    int ii_insert_num = 10;
    QString ictype;         // names the print template's setting
    QString is_last_column; // where Tab and Enter leave for the next grid
    QString is_key_cnname;  // the head column whose initials go into memory_code
    QString is_key_column;  // the head column that the button b_bm fills
    int ii_first_lb_len = 0;
    DocumentNumbering numbering;

    // --- For the descendant to read
    QString is_funcid, is_funcname, is_micohelp, is_para, is_funcpriv;
    bool ib_open = true;    // until ue_postopen has run
    bool ib_addrow = false; // the last save added a document, and the window stays open
    bool ib_close = false;  // the save prompt has dropped a new document
    bool ib_focus = false;  // the head has the focus
    DocumentToolbar buttons;
    FormLayout headLayout{FormLayout::Widths::Stored};
    LineLayout lineLayout;
    PrintTemplate printTemplate;
    DataView *const dw_prn; // hidden

private:
    void wireHead();
    void wireLookups();
    void wireKeys(dw_keysearch *grid, GridLookup *lookup, dw_keysearch *next);
    void pickAuxiliaryValue(GridLookup &lookup);
    void popUpLineMenu();
    void setEditing(bool editing);
    int insertHead();
    void countLinesAsEntry();
    void afterSave(bool tell);
    bool completeHead();
    bool mayDelete(int row) const;
    DocumentWriter writer();

    MethodRows ids_method;
    ConditionLists m_conditions{this};
    s_cx_base is_cx_base;
    bool ib_allowedit = false;
    bool ib_closewin = false;
    bool ib_updatemaxvalue = false;
    bool m_linesToCompute = false;
    QList<Value> m_offeredHead; // the new head as offerNewHead() found it
};
