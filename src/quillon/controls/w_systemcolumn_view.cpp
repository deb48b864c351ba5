/*
 * Carries the tick of each row over to the visibility of the list column that the row names, then
 * closes the window.
 */
#include "quillon/controls/w_systemcolumn_view.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/data_view.h"

REGISTER_WINDOW(w_systemcolumn_view);

w_systemcolumn_view::w_systemcolumn_view() : ColumnRuleDialog("d_systemcolumn_view", "确定")
{
    cb_1->onClicked.replace([this] { wf_setvisible(); });
}

void w_systemcolumn_view::wf_setvisible()
{
    dw_condition->acceptText();
    for (int row = 1; row <= dw_condition->rowCount(); ++row) {
        // Drops the first character of colid and reads the rest as the column's number, so "#12"
        // gives 12.
        const QString name = idw_parm->column(dw_condition->text(row, "colid").mid(1).toInt())->name;
        // Any value other than "1" hides the column.
        idw_parm->modify(name).visible = dw_condition->text(row, "isvisible") == "1";
    }
    close();
}

#include "moc_w_systemcolumn_view.cpp"
