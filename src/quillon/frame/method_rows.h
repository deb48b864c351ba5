#pragma once

#include "platform/data/row_store.h"

class Menu;
class qvx_vo_toolbar;

// The commands of one function that the operator's role holds, in their order, and their two faces:
// toolbar buttons and the main menu's operation items.
class MethodRows : public RowStore
{
public:
    MethodRows();

    // False when they cannot be read: the window would have no buttons.
    [[nodiscard]] bool load(const QString &funcid);
    QString letter(int row) const { return text(row, "methid").toUpper(); }
    QString letters() const; // of all rows
    // Of the rows whose tabseq begins with 1, the one of its five places that is read.
    QString firstListLetters() const;

    // One button for each row. `menuFor` gives the drop-down of a method whose event begins with "menu".
    // Rows before `firstSeparatedRow` get no separator, even if they ask for one.
    void addButtons(qvx_vo_toolbar &toolbar, const std::function<Menu *(const QString &)> &menuFor,
                    int firstSeparatedRow = 2) const;
    // Fills the operation items of the visible methods; gives their letters.
    QString bindOperationItems() const;

protected:
    // A window without its commands can do nothing, and would not say why.
    void databaseError(const DbError &error) override;

private:
    bool bindOperationItem(int row) const;
};
