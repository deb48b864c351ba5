/*
 * Checks the status bar's layout, its texts, its progress bar and its blinking item, and which bar
 * a sheet writes to. of_initstatus builds the items from a list of width shares, and the other
 * calls then address an item by its number, counted from 1. The fixture's bar sits in an ordinary
 * window; the sheet test adds a second one in a window opened as w_frame.
 */
#include "platform/ui/controls.h"
#include "quillon/frame/u_statusbar.h"
#include "quillon/frame/u_statusitem.h"
#include "quillon/frame/w_sheet.h"
#include "support/printers.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

namespace {

class StatusBar : public testing::Test
{
protected:
    StatusBar()
    {
        window->resize(816, 300);
        bar->show();
    }

    // Has to stay ahead of bar, which is created with this window as its parent.
    Window *window = widgets::open(std::make_unique<Window>());
    u_statusbar *bar = new u_statusbar(window);
};

TEST_F(StatusBar, sharesItsWidthOutAndKeepsItemsThroughARebuild)
{
    bar->of_initstatus("3/0.5/0.5/", 88);
    ASSERT_EQ(bar->ii_itemcount(), 3);
    // The bar is 22 high and lies at the bottom of 300, hence 278. Its shares add up to 4: three
    // quarters of 801 is about 601 and an eighth about 100, and each item is 2 narrower than its
    // share, which gives 599 and 98.
    EXPECT_EQ(bar->geometry(), QRect(0, 278, 801, 22)); // beside the corner grip
    EXPECT_EQ(bar->item(1)->geometry(), QRect(0, 0, 599, 22));
    EXPECT_EQ(bar->item(2)->geometry(), QRect(601, 0, 98, 22));

    bar->of_settext(1, "就绪");
    bar->of_initstatus("1/1", 88);
    EXPECT_EQ(bar->ii_itemcount(), 2);
    EXPECT_EQ(bar->item(1)->st_text->text(), "就绪");

    window->showMaximized();
    widgets::settle();
    bar->of_refresh();
    EXPECT_NEAR(bar->width(), window->width() - 3, 1);
}

TEST_F(StatusBar, skipsMissingItemsAndBuildsNoneFromWidthsOfNothing)
{
    for (const char *widths : {"", "0/0", "x"}) {
        // Two items are built first, so that each of the useless widths has something to clear
        // away.
        bar->of_initstatus("1/1", 88);
        // There is no ninth item; the calls after it have to cope with that.
        bar->of_initprogressidx(9);
        bar->of_reflash(true);
        bar->of_initstatus(widths, 88);
        bar->of_settext(1, "无");
        bar->of_setpicture(0, "New!");
        bar->of_setprogressrange(5);
        EXPECT_EQ(bar->ii_itemcount(), 0) << widths;
    }
}

TEST_F(StatusBar, theProgressBarStandsInForItsItemDuringARun)
{
    bar->of_initstatus("2/1/1", 88);
    bar->of_initprogressidx(2);
    bar->of_refresh();
    bar->of_setprogressrange(4);
    EXPECT_EQ(bar->hpb_progress->geometry(), bar->item(2)->geometry());
    EXPECT_TRUE(bar->hpb_progress->isVisible());
    EXPECT_FALSE(bar->item(2)->isVisible());

    // A range of 0 ends the run: the bar hides and the item returns.
    bar->of_setprogressrange(0);
    EXPECT_FALSE(bar->hpb_progress->isVisible());
    EXPECT_TRUE(bar->item(2)->isVisible());
}

TEST_F(StatusBar, aSheetAddressesTheClassicFramesBarAndNoOther)
{
    w_sheet sheet;
    const auto report = [&sheet] {
        sheet.of_setmessage("正在结账");
        sheet.of_setstatus("忙");
        sheet.of_setprogress(4);
        sheet.of_progressstepit();
    };
    // This bar's window was not opened as w_frame, so the sheet's report leaves it empty.
    bar->of_initstatus("1/1", 88);
    report();
    EXPECT_EQ(bar->item(1)->st_text->text(), "");

    windows::add("w_frame", [] { return new Window; });
    auto *classic = new u_statusbar(windows::open("w_frame").window);
    classic->of_initstatus("1/1", 88);
    report();
    EXPECT_EQ(classic->item(1)->st_text->text(), "正在结账");
    EXPECT_EQ(classic->item(2)->st_text->text(), "忙");
    // One step in a range of 4.
    EXPECT_EQ(classic->hpb_progress->text(), "25%");
    sheet.of_setprogress(0);
    EXPECT_TRUE(classic->hpb_progress->isHidden());
}

TEST_F(StatusBar, theSixthItemBlinks)
{
    bar->of_initstatus("1/1/1/1/1/1", 88);
    bar->of_setpicture(6, "New!", "Save!");
    // Each call with true swaps the two pictures, so three in a row show flash, bitmap, flash;
    // false goes back to the bitmap.
    for (const auto &[blink, flashes] :
         {std::pair(true, true), {true, false}, {true, true}, {false, false}}) {
        bar->of_reflash(blink);
        EXPECT_EQ(bar->item(6)->lv_flash->isVisible(), flashes);
        EXPECT_EQ(bar->item(6)->lv_bitmap->isVisible(), !flashes);
    }
}

} // namespace
