/*
 * Tests a uo_select panel that lists the fruit table beside the basket list. Keys, clicks and
 * buttons on the panel raise hooks that the tests replace with their own functions, and
 * wf_get_enterdata carries the highlighted fruit into the basket's list.
 */
#include "quillon/frame/u_cst_toolbarstrip.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/list_fixture.h"
#include "quillon/lists/uo_select.h"

namespace {

class SelectionPanel : public ListFixture<dw_keysearch>
{
protected:
    SelectionPanel()
    {
        panel.dw_1->setDefinition("d_test_fruit_list");
        panel.dw_1->setTransaction(&sqlca());
        panel.dw_1->retrieve();
        widgets::show(&panel);
        widgets::focus(panel.dw_1);
    }

    uo_select panel;
};

TEST_F(SelectionPanel, ReportsTheOneHighlightedRow)
{
    int taken = 0;
    panel.ue_enter.replace([&] { taken = uo_select::wf_get_enterdata(*panel.dw_1, "name", *list, "name"); });
    panel.dw_1->ib_manyrows = true;
    views::click(*panel.dw_1, 1, "name");
    views::click(*panel.dw_1, 3, "name", Qt::ShiftModifier);
    // The shift-click highlights rows 1 to 3; moving down leaves row 4, 苹果汁, as the one that Enter
    // reports.
    widgets::press(Qt::Key_Down);
    widgets::type("\n");
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(list->text(1, "name"), "苹果汁");
    // A fruit's name does not fit the numeric amount column, so the transfer gives -1.
    EXPECT_EQ(uo_select::wf_get_enterdata(*panel.dw_1, "name", *list, "amount"), -1);

    panel.ue_doubleclicked.replace([&](int row) { taken = row; });
    views::doubleClick(*panel.dw_1, 5, "code");
    EXPECT_EQ(taken, 5);
    views::click(*panel.dw_1, 0, "name_t");
    EXPECT_EQ(uo_select::wf_get_enterdata(*panel.dw_1, "name", *list, "name"), -1);
}

TEST_F(SelectionPanel, ButtonsRaiseTheirHooks)
{
    EXPECT_FALSE(panel.uo_tool->isVisible());
    units::setHeight(&panel, 1250);
    panel.uo_tool->show();
    QStringList raised;
    panel.ue_copy.replace([&] { raised << "copy"; });
    // The hook reads the filter, which shows that the button raises it while "price > 5" is still
    // set.
    panel.ue_refresh.replace([&] { raised << "refresh " + panel.dw_1->filter(); });
    panel.dw_1->setFilter("price > 5");
    widgets::clickButton(&panel, "复制增加");
    widgets::clickButton(&panel, "显示全部");
    EXPECT_EQ(raised, (QStringList{"copy", "refresh price > 5"}));
    // Three fruits cost more than 5, so a count of six shows that the filter is not in force.
    EXPECT_EQ(panel.dw_1->rowCount(), 6);
    widgets::screenshot(&panel, "selection_panel");
    widgets::clickButton(&panel, "关闭");
    EXPECT_FALSE(panel.isVisible());
}

} // namespace
