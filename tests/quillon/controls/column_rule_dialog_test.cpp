/*
 * Drives two modal dialogs that act on a shared four-row list: one builds a sort order, the other
 * hides columns. Each test queues its clicks with inNextModal before windows::open, then checks
 * the list itself for the effect.
 */
#include "platform/core/units.h"
#include "quillon/controls/w_systemcolumn_view.h"
#include "quillon/controls/w_systemsort.h"
#include "support/scripted.h"
#include "support/views.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

namespace {

class ColumnRuleDialogs : public testing::Test
{
protected:
    ColumnRuleDialogs()
    {
        // Codes run against their labels, 1 showing as Z and 2 as A, so sorting by label differs
        // from sorting by stored value.
        list.setDefinition(views::definition(R"({
            "order": ["kind", "name"],
            "columns": [{"name": "name", "title": "名称", "width": 400},
                        {"name": "secret", "title": "隐藏", "width": 400, "visible": false},
                        {"name": "kind", "title": "类别", "width": 400, "codes": [["Z", "1"], ["A", "2"]]}],
            "rows": [["a", "", "1"], ["b", "", "2"], ["c", "", "1"], ["d", "", "2"]]})"));
    }

    QString names() const
    {
        return list.text(1, "name") + list.text(2, "name") + list.text(3, "name") + list.text(4, "name");
    }

    // Clicks the first, second or third of a row's radio buttons.
    static void chooseRule(DataView &grid, int row, int rule)
    {
        // Rule counts from 0: in a cell 300 pixels wide, rule 2 clicks 212 pixels from its left
        // edge.
        const QRect cell = units::toPixels(grid.cellRect(row, "sortrole"));
        widgets::click(&grid, QPoint(cell.x() + cell.width() * rule / 3 + 12, cell.center().y()));
    }

    ScriptedDialogs dialogs;
    RowStore list;
};

TEST_F(ColumnRuleDialogs, sortsByDisplayedValuesFromLeftToRight)
{
    widgets::inNextModal<w_systemsort>([](w_systemsort &dialog) {
        ASSERT_EQ(dialog.dw_condition->rowCount(), 2);
        // Rows follow the visible column order, so row 2 is name and row 1 is kind. Choosing name
        // first shows that click order does not set sort priority.
        chooseRule(*dialog.dw_condition, 2, 2);
        chooseRule(*dialog.dw_condition, 1, 1);
        widgets::screenshot(&dialog, "systemsort");
        widgets::clickButton(&dialog, "排序");
    });
    windows::open("w_systemsort", Parcel::of<RowStore *>(&list));
    EXPECT_EQ(dialogs.lastText(), "LookUpDisplay(#3)  asc  ,LookUpDisplay(#1)  desc  ");
    // A (b, d) precedes Z (a, c), and names descend within each: d, b, c, a.
    EXPECT_EQ(names(), "dbca");

    widgets::inNextModal<w_systemsort>([](w_systemsort &dialog) {
        chooseRule(*dialog.dw_condition, 2, 1);
        // Had the ascending name rule survived the clearing, the result would be "abcd".
        widgets::clickButton(&dialog, "清空R");
        widgets::clickButton(&dialog, "排序");
    });
    windows::open("w_systemsort", Parcel::of<RowStore *>(&list));
    EXPECT_EQ(names(), "dbca");
}

TEST_F(ColumnRuleDialogs, hidesTheUntickedColumns)
{
    widgets::inNextModal<w_systemcolumn_view>([](w_systemcolumn_view &dialog) {
        views::click(*dialog.dw_condition, 1, "isvisible");
        widgets::screenshot(&dialog, "systemcolumn_view");
        widgets::clickButton(&dialog, "确定");
    });
    windows::open("w_systemcolumn_view", Parcel::of<RowStore *>(&list));
    EXPECT_FALSE(list.object("kind")->visible);
    EXPECT_TRUE(list.object("name")->visible);
}

} // namespace
