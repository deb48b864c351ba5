/*
 * Lets a formula be typed for each stored column of a kind and checks it against the lines of the
 * document window. opened() takes those lines first, because the column numbers, the compiling and
 * the search for loops all look names up in them. firstMistake() serves twice: on opening it
 * places the cursor, and in check() it names the row to refuse.
 */
#include "quillon/sheets/document/w_column_set_express.h"

#include "platform/ui/data_view.h"
#include "quillon/sheets/document/line_formulas.h"
#include "quillon/util/string_functions.h"

REGISTER_WINDOW(w_column_set_express);

w_column_set_express::w_column_set_express()
    : w_column_set("栏目和公式设置", "d_column_set_express", Order::Movable)
{}

void w_column_set_express::opened()
{
    // Only the pointer is kept, so the lines must outlive this window.
    if (const RowStore *const *lines = parameter().get<const RowStore *>(); lines && *lines)
        m_lines = *lines;
    w_column_set::opened();
    // Each row's "#n", as a choice over the names that the lines know; the names are our own definitions'.
    QStringList choices;
    for (const Column &column : m_lines->definition().columns) {
        const QString number = line_formulas::numberOf(column.name, *m_lines);
        // Quotes in the name are doubled because it stands inside a quoted literal. A column price
        // numbered #3 adds 'price' then '#3' to the case below, which compares it with the row's
        // name in lower case.
        choices << QString("'%1' then '%2'").arg(QString(column.name).replace('\'', "''"), number);
    }
    // A case needs at least one when, so without columns the expression is a bare empty text.
    dw_1->modify("col_no").expression =
        choices.isEmpty() ? "''" : "case(lower(col_en) when " + choices.join(" when ") + " else '')";
    // One stored that the lines cannot use is where the cursor starts, to be mended.
    if (const std::optional<Mistake> mistake = firstMistake()) {
        dw_1->scrollToRow(mistake->row);
        dw_1->setCurrentColumn("dddw_disp");
    }
}

bool w_column_set_express::check()
{
    for (int row = 1; row <= dw_1->rowCount(); ++row) {
        if (dw_1->integer(row, "sys_flag") == 1 && dw_1->item(row, "print_flag") == Value(0))
            return refuse(row, "print_flag", QString("“%1”必须显示").arg(dw_1->text(row, "col_cn")));
    }
    if (const std::optional<Mistake> mistake = firstMistake())
        return refuse(mistake->row, "dddw_disp", mistake->text);
    return w_column_set::check();
}

std::optional<w_column_set_express::Mistake> w_column_set_express::firstMistake() const
{
    for (int row = 1; row <= dw_1->rowCount(); ++row) {
        const QString formula = dw_1->text(row, "dddw_disp");
        Expression::Error error;
        if (!f_str_isnull(formula) && !line_formulas::compile(formula, *m_lines, nullptr, &error))
            return Mistake{row, line_formulas::mistake(formula, error)};
    }
    // Loops are looked for only when every formula compiles. The loop's column counts from 0 in
    // lineColumns(), which has an entry even for a row without a formula, so index 2 is row 3.
    if (const std::optional<line_formulas::Loop> loop = line_formulas::firstLoop(lineColumns(), *m_lines))
        return Mistake{int(loop->column) + 1, loop->refusal()};
    return std::nullopt;
}

void w_column_set_express::arrange()
{
    w_column_set::arrange();
    // The flag is worked out anew from the formula on every row, so clearing a formula also clears
    // its flag.
    for (int row = 1; row <= dw_1->rowCount(); ++row)
        dw_1->setItem(row, "dddw_flag", f_str_isnull(dw_1->item(row, "dddw_disp")) ? 0 : 1);
}

// One for each row, in the order of the rows.
QList<line_formulas::Formula> w_column_set_express::lineColumns() const
{
    QList<line_formulas::Formula> columns;
    for (int row = 1; row <= dw_1->rowCount(); ++row) {
        const QString name = dw_1->text(row, "col_en");
        const QString caption = dw_1->text(row, "col_cn");
        columns.push_back({name, f_str_isnull(caption) ? name : caption, dw_1->text(row, "dddw_disp")});
    }
    return columns;
}

#include "moc_w_column_set_express.cpp"
