#pragma once

#include "quillon/lists/narrowing_search.h"
#include "quillon/lists/search_list.h"

// The control of the windows' lists and forms. It searches its drop-down lists as the user types, when its
// window posts one of the search events from onEditChanged. Most of its interface is in search_list.h.
class dw_keysearch : public SearchList
{
    Q_OBJECT

public:
    explicit dw_keysearch(QWidget *parent = nullptr, const QString &definitionName = {});

    Event<void()> ue_ddkeysrch1{this, &dw_keysearch::uf_ddkeysrch1};
    Event<void()> ue_ddkeysrch2{this, &dw_keysearch::uf_ddkeysrch2};
    Event<void()> ue_ddkeysrch3{[this] { uf_ddkeysrch3(searchedKind); }};
    Event<void()> ue_ddkeysrch_lb{this, &dw_keysearch::uf_ddkeysrch_fz};
    Event<void()> ue_initial;
    Event<int()> ue_import; // from a spreadsheet; 1 when done
    // Asked before the highlighted rows are deleted, naming each; a window adds what still uses them. An
    // empty text deletes nothing.
    Event<QString()> deletionQuestion{[this] { return "确定要删除选中的行吗?\n" + highlightedRowsNamed(); }};
    // The highlighted rows as the list shows them, one a line: the texts of the first shown columns.
    QString highlightedRowsNamed() const;

    // Completes the typed text from the first row of the list that begins with it.
    void uf_ddkeysrch() override;
    // These narrow the list: by a filter over the list columns that the column's tag names ("a;b"), by
    // retrieving it with the typed text, with (kind, column, typed text), and by value and memory code.
    void uf_ddkeysrch1();
    void uf_ddkeysrch2() { searchByRetrieval({}); }
    void uf_ddkeysrch3(int ai_bill_xh) { searchByRetrieval({ai_bill_xh, currentColumn()}); }
    void uf_ddkeysrch_fz();
    // Fills the cell when its list, read afresh, holds a single row.
    void uf_setdata(int al_row, const QString &as_col);
    void uf_setfound() { m_search.forgetFound(); }

    // Columns whose lists hold the auxiliary values of a category each. Gives their number plus one.
    int uf_set_dddw(const QStringList &as_child_column, const QStringList &as_fz_column);
    void uf_retrieve_dw(const QString &as_col);
    void uf_cancel_filter();

    bool of_getdropdown() const { return isDropDownOpen(); }
    void of_setdropdown() { setDropDownOpen(false); }
    QString of_getfocuscolumn() const { return is_foucscolumn; }

    void uf_alowedit() override { unlockColumns("read"); }
    using SearchList::of_checknullvalue;
    int of_checknullvalue(int ai_row, const QString &as_colname); // 1, or -1 when the cell is empty

    // Raises the window's ue_printpreview and, unless config.ini keeps them, removes the list's colours.
    bool of_prn_pre() override;
    // Asks for a file and writes it; unlike ue_export, also for an empty list.
    void of_export() override;

protected:
    void databaseError(const DbError &error) override;
    void itemFocusChanged(int row, const QString &column) override;
    void reportUnlistedValue(const QString &column, const QString &text) override;

private:
    struct AuxiliaryColumn {
        QString column;
        Value category;
    };
    static constexpr int searchedKind = 1001;

    void deleteHighlightedRows();
    void searchByRetrieval(const ValueList &leadingArguments);
    void retrieveValues(const AuxiliaryColumn &entry);
    const AuxiliaryColumn *auxiliaryColumn(const QString &column) const;

    NarrowingSearch m_search{*this};
    QList<AuxiliaryColumn> st_keysearch_lb;
    QString is_foucscolumn;
};
