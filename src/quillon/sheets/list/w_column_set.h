#pragma once

#include "platform/ui/window.h"

class Button;
class DataView;

// Edits the stored layout of the document kind that it is opened with: captions, order, widths, and which
// columns are shown and offered as query conditions. It closes with 1 when it has stored a change, else 0.
class w_column_set : public Window
{
    Q_OBJECT

public:
    w_column_set();

    DataView *dw_1; // the kind's rows of columnset_tbl

protected:
    enum class Order { Fixed, Movable }; // Movable brings the buttons 上移 and 下移

    // The definition is "like" d_column_setting or d_column_set. The dialog is as wide as its columns need.
    w_column_set(const QString &title, const QString &definitionName, Order order);

    // Another button in the row under the grid, from the left.
    Button *addButton(const QString &text, std::function<void()> clicked);
    // Puts the cursor on the cell, shows the text, and gives false.
    bool refuse(int row, const QString &column, const QString &text);

    // Before saving; false keeps the dialog open. As it stands: every row has a caption, and one is shown.
    virtual bool check();
    // After check(), when something was changed. As it stands: with Order::Movable, col_x follows
    // the order of the rows and the widths of the shown ones.
    virtual void arrange();

    void opened() override;
    // Edits made and not stored are not dropped without a question.
    bool closeQuery() override;

    int il_bill_xh = 0;

private:
    void moveCurrentRow(int step);
    void accept();
    // Checks and stores the edits; true when they are stored or there were none. The dialog then closes
    // with 1 where it has stored a change.
    bool store();

    Order m_order;
    int m_buttonCount = 0;
    bool m_stored = false; // found stored after its answer was lost
};
