#pragma once

#include "quillon/lists/search_list.h"

// The second search list. It searches its drop-down lists after every key without being asked, marks what
// is clicked in red, colours the current cell, deletes one row at a time and prints through a copy.
class dw_keysearch2 : public SearchList
{
    Q_OBJECT

public:
    explicit dw_keysearch2(QWidget *parent = nullptr, const QString &definitionName = {});

    // Also retrieves the list, unfiltered and sorted by its first column.
    void uf_setkeysrch(const QString &as_textcol, const QString &as_srchcol,
                       const QString &as_datacol) override;
    // Narrows the list to the rows that contain the typed text, and marks the first that begins with it.
    void uf_ddkeysrch() override;
    void uf_alowedit() override { unlockColumns(std::nullopt); }
    // Makes the print copy: the stored definition in black on white, over the list's rows.
    bool of_prn_pre() override;
    void of_export() override;

protected:
    bool event(QEvent *event) override;
    bool key(const KeyPress &) override;
    void clicked(const Hit &hit) override;
    void itemFocusChanged(int row, const QString &column) override;
    void databaseError(const DbError &error) override;
    const RowStore &printedStore() const override { return dw_prn; }
    void reportUnlistedValue(const QString &column, const QString &text) override;

private:
    void deleteFirstHighlightedRow();

    RowStore dw_prn;
};
