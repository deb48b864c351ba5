/*
 * Fills a list with one row for each plainly visible column of another list, then sorts it by the
 * definition's own order. The source list arrives as the window parameter, so filling waits for
 * opened(). The clear button rebuilds the rows, which drops whatever was entered, and cb_1 gets no
 * click action here.
 */
#include "quillon/controls/column_rule_dialog.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/data_view.h"

ColumnRuleDialog::ColumnRuleDialog(const QString &definitionName, const QString &applyText)
    : Window(Kind::Modal), dw_condition(units::make<DataView>({41, 24, 1815, 956}, this, definitionName)),
      cb_1(units::make<Button>({695, 1016, 338, 84}, this, applyText))
{
    setWindowTitle("排序规则设置");
    setIcon("AppIcon!");
    setOuterSize(1915, 1216);

    dw_condition->setScrollBars(false, true);
    // Enter moves on as Tab does, but only once acceptText() has taken the typed text.
    dw_condition->onEnter.replace([this] {
        if (dw_condition->acceptText())
            dw_condition->pressKey(Qt::Key_Tab);
        return true;
    });
    auto *cb_2 = units::make<Button>({1097, 1016, 338, 84}, this, "清空&R");
    auto *cb_3 = units::make<Button>({1499, 1016, 338, 84}, this, "关闭&C");
    cb_1->tag = "排序";
    cb_2->tag = "清空";
    cb_3->tag = "关闭窗口";
    cb_2->onClicked.replace([this] { wf_insertrows(); });
    cb_3->onClicked.replace([this] { close(); });
}

void ColumnRuleDialog::opened()
{
    if (RowStore *const *target = parameter().get<RowStore *>())
        idw_parm = *target;
    // Closing without a list lets wf_insertrows() use idw_parm unchecked.
    if (idw_parm)
        wf_insertrows();
    else
        close();
}

void ColumnRuleDialog::wf_insertrows()
{
    dw_condition->clear();
    for (int number = 1; number <= idw_parm->columnCount(); ++number) {
        const QString name = idw_parm->column(number)->name;
        const Element *element = idw_parm->object(name);
        // A column whose visibility hangs on an expression is left out as well.
        if (!element || !element->visible || !element->visible.expression.isEmpty())
            continue;
        const Element *heading = idw_parm->object(name + "_t");
        const int row = dw_condition->insertRow();
        // The number counts skipped columns too: if column 2 is hidden, column 3 is still "#3".
        dw_condition->setItem(row, "colid", QString("#%1").arg(number));
        dw_condition->setItem(row, "coltext", heading ? heading->text : name);
        dw_condition->setItem(row, "xpos", element->x);
    }
    dw_condition->applySort();
    dw_condition->scrollToRow(1);
}

#include "moc_column_rule_dialog.cpp"
