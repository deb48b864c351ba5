#include "quillon/sheets/list/w_column_set.h"

#include "context/context.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/lists/complain.h"
#include "quillon/sheets/list/list_layout.h"
#include "quillon/util/string_functions.h"

REGISTER_WINDOW(w_column_set);

namespace {

constexpr int margin = 40;
constexpr int gridHeight = 1280;
constexpr int leastGridWidth = 1900;
constexpr int scrollBarWidth = 90;
constexpr int buttonTop = gridHeight + 2 * margin;
constexpr int buttonWidth = 320;
constexpr int buttonHeight = 100;
constexpr int buttonStep = buttonWidth + 20;

int gridWidthFor(const Definition &definition)
{
    int width = leastGridWidth;
    for (const Element &element : definition.elements)
        width = std::max(width, element.x + element.width + scrollBarWidth);
    return width;
}

bool isShown(const RowStore &rows, int row)
{
    return rows.item(row, "print_flag") != Value(0);
}

// Every dialog that shows the width holds it to the range that a stored layout is read with.
void limitWidths(DataView &view)
{
    if (!view.object("col_w"))
        return;
    Definition &definition = view.modifyDefinition();
    Column &width = definition.columns[size_t(definition.columnNumber("col_w") - 1)];
    width.validation =
        QString("long(gettext()) >= 0 and long(gettext()) <= %1").arg(ListLayout::widestColumn);
    width.validationMessage = ListLayout::widthRange();
}

} // namespace

w_column_set::w_column_set() : w_column_set("列设置", "d_column_setting", Order::Movable) {}

w_column_set::w_column_set(const QString &title, const QString &definitionName, Order order)
    : Window(Kind::Modal), dw_1(new DataView(this, definitionName)), m_order(order)
{
    setWindowTitle(title);
    const int width = gridWidthFor(dw_1->definition());
    units::resize(this, width + 2 * margin, buttonTop + buttonHeight + margin);
    units::place(dw_1, margin, margin, width, gridHeight);
    dw_1->setScrollBars(true, true);
    dw_1->setRowIndicator(true);
    dw_1->setTransaction(&sqlca());
    limitWidths(*dw_1);

    if (order == Order::Movable) {
        addButton("上移(&U)", [this] { moveCurrentRow(-1); });
        addButton("下移(&D)", [this] { moveCurrentRow(1); });
    }
    const QRect corner(margin + width - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    auto *cb_ok = units::make<Button>(corner.translated(-buttonStep, 0), this, "确定(&O)");
    auto *cb_cancel = units::make<Button>(corner, this, "取消(&C)");
    cb_ok->onClicked.replace([this] { accept(); });
    cb_cancel->onClicked.replace([this] { close(); });
    setCancelButton(cb_cancel);
    setDefaultResult(0);
}

Button *w_column_set::addButton(const QString &text, std::function<void()> clicked)
{
    const int x = margin + buttonStep * m_buttonCount++;
    auto *button = units::make<Button>({x, buttonTop, buttonWidth, buttonHeight}, this, text);
    button->onClicked.replace(std::move(clicked));
    return button;
}

void w_column_set::opened()
{
    il_bill_xh = parameter().value().toInt();
    if (dw_1->retrieve({il_bill_xh}).failed()) {
        close();
        return;
    }
    // Rows without a caption are never applied, and rules are no columns.
    for (int row = dw_1->rowCount(); row > 0; --row) {
        if (f_str_isnull(dw_1->item(row, "col_cn")) || dw_1->text(row, "col_en").startsWith("l_"))
            dw_1->discardRows(row, row);
    }
    // A hidden column shares its x with the shown one after it.
    if (m_order == Order::Movable)
        dw_1->setSort("if(isnull(col_x), 1, 0) A, col_x A, print_flag A");
    dw_1->scrollToRow(1);
}

bool w_column_set::closeQuery()
{
    // A save whose answer was lost may have stored the edits: that is found out, and told, first.
    if (!sqlca().findOutLostCommit())
        return false;
    // A text that was refused is no edit that could be stored, and never keeps the dialog open.
    if (m_stored || (!dw_1->hasChanges() && (!dw_1->hasPendingText() || !dw_1->refusal().isEmpty())))
        return true;
    return dialogs::mayDropEdits([this] { return store(); });
}

void w_column_set::moveCurrentRow(int step)
{
    const int from = dw_1->currentRow();
    const int to = from + step;
    if (from < 1 || to < 1 || to > dw_1->rowCount() || !dw_1->acceptText())
        return;
    // The places stand in for the positions until arrange() works those out.
    for (int row = 1; row <= dw_1->rowCount(); ++row)
        dw_1->setItem(row, "col_x", row == from ? to : row == to ? from : row);
    dw_1->applySort();
    dw_1->scrollToRow(to);
}

bool w_column_set::refuse(int row, const QString &column, const QString &text)
{
    return complain(*dw_1, text, row, column);
}

bool w_column_set::check()
{
    bool anyShown = dw_1->rowCount() == 0;
    for (int row = 1; row <= dw_1->rowCount(); ++row) {
        if (f_str_isnull(dw_1->item(row, "col_cn")))
            return refuse(row, "col_cn", "显示名称不能为空");
        // One that the database was given by other means.
        if (dw_1->object("col_w") && !ListLayout::isSensibleWidth(dw_1->item(row, "col_w")))
            return refuse(row, "col_w", ListLayout::widthRange());
        anyShown = anyShown || isShown(*dw_1, row);
    }
    return anyShown || refuse(1, "print_flag", "至少要显示一列");
}

void w_column_set::arrange()
{
    if (m_order != Order::Movable)
        return;
    // check() has held every width to its range; the sum is wide all the same.
    qint64 x = 0;
    for (int row = 1; row <= dw_1->rowCount(); ++row) {
        dw_1->setItem(row, "col_x", x);
        if (!isShown(*dw_1, row))
            continue;
        if (dw_1->integer(row, "col_w") == 0)
            dw_1->setItem(row, "col_w", ListLayout::defaultWidth);
        x += dw_1->item(row, "col_w").toInt();
    }
}

void w_column_set::accept()
{
    if (store())
        close();
}

bool w_column_set::store()
{
    if (!dw_1->acceptText() || !check())
        return false;
    if (!dw_1->hasChanges())
        return true;
    arrange();
    // Stored, answered or found out later, the list is laid out again by its opener.
    unanswered_commit::onceFoundOut(sqlca(), *this, [this](bool stored) {
        m_stored = stored;
        if (stored && isOpen())
            closeWith(1);
    });
    if (!unanswered_commit::tell(dw_1->save(), sqlca(), {}, {}))
        return false;
    setDefaultResult(1);
    return true;
}

#include "moc_w_column_set.cpp"
