#include "quillon/sheets/document/w_column_set_express.h"

#include "platform/ui/data_view.h"
#include "quillon/util/string_functions.h"

REGISTER_WINDOW(w_column_set_express);

w_column_set_express::w_column_set_express()
    : w_column_set("栏目和公式设置", "d_column_set_express", Order::Movable)
{}

bool w_column_set_express::check()
{
    RowStore line;
    line.setDefinition(lineColumns());
    for (int row = 1; row <= dw_1->rowCount(); ++row) {
        if (dw_1->integer(row, "sys_flag") == 1 && dw_1->item(row, "print_flag") == Value(0))
            return refuse(row, "print_flag", QString("“%1”必须显示").arg(dw_1->text(row, "col_cn")));
        const QString formula = dw_1->text(row, "dddw_disp");
        Expression::Error error;
        if (!f_str_isnull(formula) && !Expression::compile(formula, line.source(), {}, &error))
            return refuse(row, "dddw_disp", "计算公式有误：" + error.message);
    }
    return w_column_set::check();
}

void w_column_set_express::arrange()
{
    w_column_set::arrange();
    for (int row = 1; row <= dw_1->rowCount(); ++row)
        dw_1->setItem(row, "dddw_flag", f_str_isnull(dw_1->item(row, "dddw_disp")) ? 0 : 1);
}

// The names are all that compiling a formula needs of them.
Definition w_column_set_express::lineColumns() const
{
    Definition definition;
    for (int row = 1; row <= dw_1->rowCount(); ++row)
        definition.columns.push_back({.name = dw_1->text(row, "col_en").toLower()});
    return definition;
}

#include "moc_w_column_set_express.cpp"
