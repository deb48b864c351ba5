#include "quillon/sheets/list/list_layout.h"

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/input.h"
#include "quillon/util/string_functions.h"

#include <algorithm>

namespace {

constexpr int defaultWidth = 500;

bool captureColumn(RowStore &rows, int kind, const RowStore &list, const Element &element)
{
    const Element *heading = list.object(element.name + "_t");
    const Column *column = list.column(element.column.isEmpty() ? element.name : element.column);
    if (element.kind != Element::Kind::Column || element.tag == "n" || !heading || !column)
        return true;

    const int storedRow = rows.findValue("col_en", element.name);
    const bool takesCaption = storedRow < 1 && element.band == Band::Detail;
    const bool shown = element.visible && element.visible.expression.isEmpty();
    QList<std::pair<const char *, Value>> fields = {{"bill_xh", kind},
                                                    {"col_en", element.name},
                                                    {"dddw_data", takesCaption ? "0" : "1"},
                                                    {"db_col", column->dbName},
                                                    {"col_font", element.font.face},
                                                    {"col_fontheight", element.font.height.value},
                                                    {"data_type", column->typeName().left(3)},
                                                    {"print_flag", shown ? 1 : 0}};
    if (shown)
        fields.append({{"col_x", element.x}, {"col_y", element.y}, {"col_w", element.width}});
    if (takesCaption)
        fields.append({{"col_cn", heading->text}, {"col_org", heading->text}});

    const int row = storedRow < 1 ? rows.insertRow() : storedRow;
    return std::ranges::all_of(
        fields, [&](const auto &field) { return rows.setItem(row, field.first, field.second); });
}

} // namespace

ListLayout::ListLayout(RowStore &list) : m_list(list), m_rows("d_column_set", &sqlca()) {}

ListLayout::Loaded ListLayout::load(int kind)
{
    const WaitPointer waiting;
    const int count = m_rows.retrieve({kind});
    if (count < 1)
        return count == 0 ? Loaded::NothingStored : Loaded::Failed;
    il_last_x = 0;
    for (int row = 1; row <= count; ++row) {
        if (!f_str_isnull(m_rows.item(row, "col_cn")))
            applyRow(row);
    }
    return Loaded::Applied;
}

void ListLayout::applyRow(int row)
{
    const QString name = m_rows.text(row, "col_en");
    const auto stored = [&](const char *field) { return m_rows.item(row, field); };
    const auto applyPosition = [&](const char *field, int Element::*position) {
        if (!stored(field).isNull())
            m_list.modify(name).*position = stored(field).toInt();
    };

    if (name.startsWith("l_")) {
        if (stored("col_y") == stored("col_y2"))
            return;
        applyPosition("col_x2", &Element::x2);
        applyPosition("col_y2", &Element::y2);
    }
    const bool shown = stored("print_flag") != Value(0);
    m_list.modify(name).visible = shown;
    if (!shown) {
        m_list.modify(name).width = 0;
        return;
    }
    applyPosition("col_x", &Element::x);
    applyPosition("col_y", &Element::y);
    const int width = stored("col_w").toInt();
    m_list.modify(name).width = width == 0 ? defaultWidth : width;
    m_list.modify(name + "_t").text = stored("col_cn").toText();
    m_list.modify(name + "_t").visible = true;

    if (stored("col_x").toInt() > il_last_x) {
        is_last_col = name;
        il_last_x = stored("col_x").toInt();
        il_last_w = stored("col_w").maybeInteger();
    }
}

bool ListLayout::capture(int kind)
{
    const auto store = [&] {
        const WaitPointer waiting;
        RowStore rows("d_column_set", &sqlca());
        const auto captured = [&](const Element &element) {
            return captureColumn(rows, kind, m_list, element);
        };
        return rows.retrieve({kind}) >= 0 && std::ranges::all_of(m_list.definition().elements, captured) &&
               rows.save();
    };
    if (store())
        return true;
    dialogs::message("提示", "保存列失败");
    return false;
}

bool ListLayout::wasRearranged() const
{
    if (is_last_col.isEmpty())
        return false;
    const Element *last = m_list.object(is_last_col);
    return !last || last->x != il_last_x || last->width != il_last_w.value_or(last->width);
}

bool ListLayout::remove(int kind)
{
    const WaitPointer waiting;
    RowStore rows("d_column_setting", &sqlca());
    const int count = rows.retrieve({kind});
    for (int row = count; row > 0; --row)
        rows.deleteRow(row);
    const bool removed = count >= 0 && rows.save();
    dialogs::message("提示", removed ? "恢复默认格式成功，重新打开窗口生效！" : "恢复默认格式失败");
    return removed;
}
