#pragma once

#include "platform/ui/data_view.h"
#include "quillon/lists/drop_down_registry.h"
#include "quillon/lists/list_clicks.h"
#include "quillon/lists/stored_layout.h"

// The answer of a save or a close check: 0 done (the window may close), 1 not done. A handler that throws
// gives 1, so that it cannot pass for a good save.
struct SaveCode {
    SaveCode(int answer = 1) : code(answer) {}
    operator int() const { return code; }

    int code;
};

// What dw_keysearch and dw_keysearch2 have in common.
//
// Each ue_ event is an Event<> member. It is raised by calling it or, when it has no arguments, by its name.
// A window changes it for one list, and the list's own calls then reach the changed event:
//     dw_1->ue_setpk.replace([this] { return numberNewRows(); });
//     dw_1->ue_rowdelete.extend([this] { wf_setbuttons(); });
//     dw_1->ue_save_pre.replace([this, inherited = dw_1->ue_save_pre.handler()] { return inherited() &&
//     check(); });
// events::add() is for further events only, such as a sheet's ue_filter.
class SearchList : public DataView
{
    Q_OBJECT

public:
    bool ib_sort = true;      // a click on a heading sorts
    bool ib_manyrows = false; // clicks highlight rows, with Ctrl and Shift

    // The two halves of a click, for a window that replaces onClicked. Each obeys its flag above.
    void sortByClick(const Hit &hit);
    void highlightByClick(int row);

    // --- Keys and drop-down columns. The columns are registered again whenever the definition is set.
    Event<bool(const KeyPress &)> &typekey = onKey;
    Event<bool()> &typeenter = onEnter;
    Event<void(const Hit &)> &ue_mousemove = onMouseMoved;
    Event<void()> &ue_dropdown = onDropDownOpened;
    Event<void()> &ue_dwclosedropdown = onDropDownClosed;
    Event<void()> ue_ddkeysrch{this, &SearchList::uf_ddkeysrch}; // to be posted from onEditChanged
    Event<void()> ue_dddwrefresh{[this] { uf_dddwrefresh(); }};

    void uf_setdddwcol();
    // Passes over a column that has no drop-down list.
    virtual void uf_setkeysrch(const QString &as_textcol, const QString &as_srchcol,
                               const QString &as_datacol);
    virtual void uf_ddkeysrch() = 0;
    int uf_dddwrefresh(); // 1, or -1 when a list could not be retrieved

    // --- Editing and saving. The list writes through the transaction that its window gave it.
    Event<int()> ue_rowappend;
    Event<void()> ue_rowdelete;
    // The row as the list shows it, for a question that names it: the texts of its first shown columns.
    QString rowNamed(int row) const;
    Event<bool()> ue_beforedelete{[] { return true; }};
    Event<bool()> ue_afterdelete{this, &SearchList::highlightCurrentRow};
    Event<bool()> ue_save_pre{[] { return true; }};
    Event<bool()> ue_setpk{[] { return true; }};
    Event<SaveCode()> ue_save{this, &SearchList::saveChanges};
    // What ue_save says when writing or committing has failed, after onDatabaseError.
    Event<void()> onSaveFailed{this, &SearchList::reportFailedSave};
    Event<SaveCode()> ue_beforeclose{this, &SearchList::offerToSave};
    Event<void()> ue_rowimport{this, &SearchList::importRows};
    // Hooks without behaviour of their own.
    Event<void()> ue_retrieve, ue_edit, ue_rowmodify, ue_rowreset, ue_rowfilter, ue_toquerymode, ue_cleararg;

    bool of_checklastinput();
    int of_delrows_allnew(); // gives the number of changed and deleted rows
    int of_getnewrowscount() const;
    void of_setinit_allcol();
    void of_report();
    bool of_importfile();
    bool of_isuseful() const { return hasDefinition(); }
    // A descendant that takes query criteria in its cells says so here; it is then not sorted, checked,
    // printed or exported.
    virtual bool of_isquerymode() const { return false; }

    // --- Locks and checks. A check that fails tells the user and puts the cursor on the cell.
    void uf_donotedit();
    virtual void uf_alowedit() = 0;
    void of_alowedit(const QString &as_col);
    bool of_checkrepeatvalue(const QString &as_colname);
    bool of_checknullvalue(const QString &as_colname);
    bool of_checkfindcase(const QString &as_findcase, const QString &as_colname);
    // An answer for onItemChanged, which refuses what the column's drop-down list does not hold.
    ItemAnswer uf_rejectedit(const QString &as_colname, const QString &as_data);

    // --- Printing and export
    Event<void()> ue_print{this, &SearchList::printList};
    Event<void()> ue_printpreview;
    Event<void()> ue_export;
    virtual bool of_prn_pre() = 0;
    virtual void of_export() = 0;
    void of_export_wyswyg(const QString &ls_path);

    // --- Stored print layouts. The two stores stay the caller's; without them these events do nothing.
    void of_setdatastore(RowStore *ads_column, RowStore *ads_bill_info);
    Event<void(qint64)> ue_loadsetting{this, &SearchList::loadLayout};
    Event<int(qint64)> ue_getvisibleobj{[this](qint64 kind) { return m_layout.capture(kind) ? 1 : -1; }};
    Event<void(int &, int &, qint64)> ue_loadprinter{this, &SearchList::loadPaper}; // left, up, kind
    Event<void()> ue_preprint{[this] { m_layout.hideUnprinted(); }};
    Event<void()> ue_afterprint{[this] { m_layout.showAll(); }};
    Event<void()> ue_setcolorborder{this, &SearchList::flatten};
    QStringList of_getvisibleobject() const { return m_layout.objectNames(); }
    virtual void of_setunvisible() {}

    void of_creat_dstore();
    std::unique_ptr<RowStore> ids_visible_attr, ids_prn_attr;

    // Rows that an export or a preview would show: not the query row.
    bool hasRowsToShow() const { return !of_isquerymode() && rowCount() > 0; }

protected:
    SearchList(QWidget *parent, RowSelection::PlainClick plainClick);

    // Lets the event be raised by its name.
    template <class Result>
    void publish(const char *name, Event<Result()> &event)
    {
        publish(name, [&event] { event(); });
    }
    void publish(const char *name, std::function<void()> raise);

    CommitOutcome commitChanges(); // rolls back on failure
    void unlockColumns(const std::optional<QString> &sparedTag);
    QString caption(const QString &column) const; // its heading's text
    virtual const RowStore &printedStore() const { return *this; }
    virtual void reportUnlistedValue(const QString &column, const QString &text) = 0;

    void definitionChanged() override { uf_setdddwcol(); }
    void clicked(const Hit &hit) override;
    ErrorAnswer itemError(int row, const QString &column, const QString &text) override;

    DropDownRegistry st_keysearch{*this};

private:
    bool acceptQuietly(); // for the checks that have a message of their own
    bool highlightCurrentRow();
    SaveCode saveChanges();
    void reportFailedSave();
    SaveCode offerToSave();
    void importRows();
    void loadLayout(qint64 kind);
    void loadPaper(int &left, int &up, qint64 kind);
    void flatten();
    void printList();

    HeadingSort m_sort;
    RowSelection m_selection;
    StoredLayout m_layout{*this};
    RowStore *ids_bill_info = nullptr;
    bool m_quiet = false;
};
