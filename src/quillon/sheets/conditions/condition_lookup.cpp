#include "quillon/sheets/conditions/condition_lookup.h"

#include "context/context.h"
#include "context/main_frame.h"
#include "platform/ui/controls/picture_button.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/conditions/condition_text.h"

#include <utility>

ConditionLookup::ConditionLookup(DataView *grid) : LookupList(grid)
{
    const auto entered = [this](const auto &...) { onCellEntered(); };
    grid->onFocusIn.extend(entered);
    grid->onItemFocusChanged.extend(entered);
    grid->onRowFocusChanged.extend([this](int) {
        if (m_grid.hasFocus())
            onCellEntered();
    });
    grid->onFocusOut.extend([this] {
        // A picker or another program takes the focus only for a while.
        if (m_grid.window()->focusWidget() != &m_grid)
            enterCell(Shape::Rows, false, false);
    });
    grid->onKey.replace([this](const KeyPress &press) { return key(press); });
    cb_cx->onClicked.replace([this] { pick(); });
    onTaken.extend([this](const QString &column, const QString &value) {
        if (column != "value1")
            return;
        const QString keyColumn = keyColumnOfList();
        const int record = list().currentRow();
        const QString key = keyColumn.isEmpty() ? QString() : list().text(record, keyColumn);
        const QString sameColumn = identifyingColumnOfList();
        conditions::markTaken(
            m_grid, m_grid.currentRow(), value, {keyColumn, key},
            {sameColumn, sameColumn.isEmpty() ? QString() : list().text(record, sameColumn)});
    });
}

QString ConditionLookup::keyColumnOfList() const
{
    for (const Column &column : list().definition().columns) {
        if (column.key)
            return column.name;
    }
    return {};
}

QString ConditionLookup::identifyingColumnOfList() const
{
    for (const Column &column : list().definition().columns) {
        if (column.identifying)
            return column.name;
    }
    return {};
}

QString ConditionLookup::field(const char *name) const
{
    return m_grid.text(m_grid.currentRow(), name);
}

void ConditionLookup::prepare()
{
    const bool isAuxiliary = hasFlag("database_flag");
    const bool isConfigured = hasFlag("pop_flag");
    enterCell(Shape::Rows, isAuxiliary, isConfigured);
    // A list of its own may be costly to read, and the cursor often only rests in the cell.
    m_unread = isConfigured && field("dddw_dataobj") != auxiliaryDefinition;
    if (isConfigured) {
        bind(field("dddw_dataobj"), field("dddw_sour_col"), field("dddw_last_col"));
    } else if (isAuxiliary) {
        bindAuxiliaryValues();
        list().retrieve({bill_xh, field("col_en")});
    }
}

void ConditionLookup::typed(const QString &, const QString &text)
{
    is_filter = field("cfilter");
    if (text.isEmpty() || !(hasFlag("database_flag") || hasFlag("pop_flag")))
        return hide();
    is_data = text;
    onTyped();
    // A match that was taken needs no list, also where the window's Enter took nothing.
    if (ib_found)
        hide();
    else
        offer();
}

void ConditionLookup::narrow()
{
    if (std::exchange(m_unread, false))
        list().retrieve();
    filter(is_data, is_filter);
    ib_found = isExactMatch(is_data, is_filter);
    if (!ib_found)
        return;
    offer();
    list().highlightOnly(1);
    m_grid.onEnter();
}

void ConditionLookup::pick()
{
    const int row = m_grid.currentRow();
    const QString column = m_grid.currentColumn();
    MainFrame *frame = context().mainFrame;
    if (row < 1 || !frame || frame->of_select_tools(field("pop_funcid").toLongLong()) != 1)
        return;
    // A record that has a key comes back by its key, and is taken from the list as if clicked there.
    const QString keyColumn = keyColumnOfList();
    const QString asked = keyColumn.isEmpty() ? field("dddw_sour_col") : keyColumn;
    const QString value = windows::open(field("pop_win"), asked, Window::of(&m_grid)).result.text();
    if (value.isEmpty())
        return;
    m_grid.setFocus();
    if (keyColumn.isEmpty()) {
        hide();
        m_grid.setItem(row, column, value);
        onTaken(column, value);
        return;
    }
    // The picker may have added the record. A failed read has been told by the list.
    if (list().retrieve().failed())
        return;
    m_unread = false;
    if (const int chosen = list().findValue(keyColumn, value); chosen > 0)
        take(chosen);
    else
        dialogs::message("提示", QString("找不到编码为“%1”的记录，请重新选择。").arg(value));
}
