/*
 * Lets several clerks work on one shared shop database at once and checks the messages each clerk
 * gets and the notes left at the end. Where the work must overlap, every clerk gets its commands
 * through order() before any is waited for with finish(); where the sequence matters, the clerks
 * take turns through perform().
 */
#include "support/printers.h"
#include "support/shared_shop.h"
#include "support/widgets.h"

#include <QElapsedTimer>

namespace {

using ManyUsers = SharedShopTest;

const QStringList saved{"保存成功"};

TEST_F(ManyUsers, EightClerksSaveAtOnce)
{
    const int each = size(8, 200);
    const auto clerks = readyClerks(8);
    QElapsedTimer time;
    time.start();
    // Waiting for a clerk inside this loop would run the clerks one after another, so finish() has
    // a loop of its own.
    for (const auto &clerk : clerks)
        clerk->order(notes(each));
    for (const auto &clerk : clerks) {
        ASSERT_TRUE(clerk->finish());
        EXPECT_EQ(clerk->messages, QStringList(each, "保存成功"));
    }
    report(QString("%1 notes in %2 ms").arg(8 * each).arg(time.elapsed()));
    EXPECT_EQ(expectWholeNotes().size(), 8 * each);
}

// When the one who was making the day's series gives up, all the others try to make it at the same instant.
TEST_F(ManyUsers, EightClerksDrawTheFirstNumberOfTheDay)
{
    const auto clerks = readyClerks(8);
    // The notes are filled in beforehand, so that nothing but the save is left to run against the
    // row held below.
    for (int index = 0; const auto &clerk : clerks)
        clerk->perform({QString("new 客户%1-1 1").arg(++index)});
    // This insert stays uncommitted on a connection of its own, so the clerks' inserts of the same
    // key wait for it.
    TestConnection first(root.options());
    ASSERT_TRUE(first.db().execute("insert into max_tbl values ('vrn_main_tbl', ?, 1)",
                                   {"XS" + QDate::currentDate().toString("yyyyMMdd")}));
    for (const auto &clerk : clerks)
        clerk->order({"save"});
    const auto allAreWaiting = [this] {
        return root.value("select count(*) from information_schema.processlist where info like 'insert into "
                          "max_tbl%'")
                   .toInt() == 8;
    };
    EXPECT_TRUE(widgets::waitUntil(allAreWaiting, 60'000));
    first.db().rollback();

    for (const auto &clerk : clerks) {
        ASSERT_TRUE(clerk->finish());
        EXPECT_EQ(clerk->messages, saved);
    }
    EXPECT_EQ(expectWholeNotes().size(), 8);
}

TEST_F(ManyUsers, TheSecondChangeOfAFieldOrLineIsRefusedAndStaysOnScreen)
{
    const auto clerks = readyClerks(2);
    Clerk &first = *clerks[0], &second = *clerks[1];
    ASSERT_EQ(first.perform({"enter 甲 2"}), saved);

    // The cases build on each other: 上午 and the quantity 5 are still there in the later ones. The
    // stored amounts are quantity times price, so quantity 5 at price 2 gives 10.00.
    const struct {
        const char *firstChange, *secondChange, *secondScreen, *stored;
    } cases[] = {
        {"set 0 bz 上午", "set 0 bz 下午", "编辑 甲 下午 1,2", "上午 2.00,4.00"},
        {"set 2 quantity 5", "set 2 quantity 7", "编辑 甲 上午 1,7", "上午 2.00,10.00"},
        {"set 1 price 3", "set 1 quantity 9", "编辑 甲 上午 9,5", "上午 3.00,10.00"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.secondChange);
        // The second clerk opens the note before the first one saves, so its copy is out of date
        // by its own save.
        second.perform({"edit", each.secondChange});
        EXPECT_EQ(first.perform({"edit", each.firstChange, "save"}), saved);
        const QStringList told = second.perform({"save"});
        EXPECT_TRUE(told.value(0).contains("已被其他用户修改"));
        EXPECT_EQ(told.mid(1), QStringList{"保存失败"}) << "the database's words, then 保存失败";
        EXPECT_EQ(second.screen, each.secondScreen);
        EXPECT_EQ(root.value("select concat(h.bz, ' ', group_concat(je order by id)) "
                             "from vrn_main_tbl h join sh_detail_tbl using (main_id)"),
                  Value(each.stored));
    }
    EXPECT_EQ(second.perform({"edit", "set 1 quantity 9", "save"}), saved);
}

} // namespace
