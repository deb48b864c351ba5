/*
 * Joins the rows that have a sort rule into one sort expression, shows it in a message, applies it
 * to the list and closes the window.
 */
#include "quillon/controls/w_systemsort.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"

REGISTER_WINDOW(w_systemsort);

w_systemsort::w_systemsort() : ColumnRuleDialog("d_system_sort", "排序")
{
    cb_1->onClicked.replace([this] { wf_sort(); });
}

QString w_systemsort::ue_getconditions()
{
    dw_condition->acceptText();
    QStringList keys;
    for (int row = 1; row <= dw_condition->rowCount(); ++row) {
        // Rows are read from the top, so upper rows sort first. A colid of "#2" with the rule "A"
        // adds "LookUpDisplay(#2)A".
        if (const QString rule = dw_condition->text(row, "sortrole"); rule != "0")
            keys << "LookUpDisplay(" + dw_condition->text(row, "colid") + ')' + rule;
    }
    return keys.join(',');
}

void w_systemsort::wf_sort()
{
    const QString keys = ue_getconditions();
    dialogs::message("", keys);
    // Without keys the list keeps the sort it has.
    if (!keys.isEmpty())
        idw_parm->setSort(keys);
    close();
}

#include "moc_w_systemsort.cpp"
