/*
 * Drives the main window as a user would and checks what it opens, shows, records and refuses.
 * Tests first shape the function catalogue, the rights and the role with addFunction, run and
 * gs_roleid. They then press strip buttons or launch functions by id. The outcome is read back
 * from the document titles, the stamps in pub_userlast and the texts of the dialogs. The window is
 * built on the first call of mainWindow(), so whatever must hold at its start is set before that
 * call.
 */
#include "platform/core/clock.h"
#include "platform/core/ini.h"
#include "platform/core/settings.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/data_view.h"
#include "platform/ui/document_dock.h"
#include "quillon/admin/w_menu_manager.h"
#include "quillon/frame/u_cst_toolbarstrip.h"
#include "quillon/frame/u_statusbar.h"
#include "quillon/frame/u_statusitem.h"
#include "quillon/frame/w_sheet.h"
#include "support/commit_cutter.h"
#include "support/main_window_test.h"
#include "support/toolbar.h"
#include "support/views.h"
#include "tabrel/main_window/w_tips.h"
#include "tabrel/navigation/function_page.h"
#include "tabrel/navigation/w_module.h"

namespace {

using dialogs::Answer;

// Stands for a document with unsaved edits.
class UnwillingWindow : public Window
{
public:
    // A test flips this midway, so that the same window first blocks leaving and then allows it.
    bool willing = false;

private:
    bool closeQuery() override { return willing; }
};

class MainWindow : public MainWindowTest
{
protected:
    // Passes an empty time after each test, so that a time frozen in one test does not reach the
    // next.
    ~MainWindow() override { wallclock::freeze({}); }

    QString status(int item) { return mainWindow().uo_statusbar->item(item)->st_text->text(); }
    // Finds the button by its exact label, inner spaces included: "送  货  单" is not "送货单".
    void clickStrip(const QString &label) { widgets::click(mainWindow().uo_1->button(label)); }
    // Reads the table without a filter, so a comparison with the result also proves that no other
    // stamp was written.
    QList<ValueList> stamps() { return rows("select userid, funcid, operdate, opertime from pub_userlast"); }
};

TEST_F(MainWindow, startsOnTheNavigationPageWithATickingStatusBar)
{
    // Frozen before the first mainWindow(), so that the very first text of the clock is known.
    wallclock::freeze(QDateTime({2026, 3, 4}, {15, 59}));
    w_main2 &frame = mainWindow();
    EXPECT_EQ(frame.windowTitle(), "飞鹊送货单打印软件--测试账套");
    EXPECT_EQ(context().mainFrame, &frame);
    EXPECT_EQ(documentTitles(), QStringList{"功能导航"});
    EXPECT_EQ(status(1), "当前账套:测试账套");
    EXPECT_EQ(status(4), "系统操作员");
    EXPECT_EQ(status(5), "2026-03-04 15:59");
    // QRect::bottom() is y + height - 1, hence the + 1: a dock at y 0 with height 700 has its
    // bottom at 699, and the bar starts at 700. Together the two checks allow no gap or overlap
    // down to the lower edge.
    EXPECT_EQ(frame.uo_powerdock->geometry().bottom() + 1, frame.uo_statusbar->y());
    EXPECT_EQ(frame.uo_statusbar->geometry().bottom() + 1, frame.height());

    // Nothing asks the bar to refresh, so the test waits until its own tick picks up the new time.
    wallclock::freeze(QDateTime({2026, 3, 4}, {16, 0}));
    EXPECT_TRUE(widgets::waitUntil([&] { return status(5) == "2026-03-04 16:00"; }));
}

TEST_F(MainWindow, greetsWithTheTipsUnlessTheyAreSwitchedOff)
{
    widgets::inNextModal<w_tips>([](w_tips &) { widgets::press(Qt::Key_Escape); });
    widgets::open(std::make_unique<w_main2>());
    EXPECT_EQ(ini::read(context().gs_inipath, "app_env", "tips"), "1");
}

// The ids are repeated in the query of heldAndVisible below; a button added here must be added
// there too.
const std::pair<QString, int> stripFunctions[] = {
    {"送  货  单", 202111}, {"收    款", 202118},   {"送货单列表", 202114},
    {"收款单列表", 202130}, {"销售对账单", 202115}, {"应收明细表", 202153},
    {"货品资料", 206003},   {"客户资料", 206002},   {"辅助资料", 206005}};

TEST_F(MainWindow, eachStripButtonOpensItsFunction)
{
    for (const auto &[label, id] : stripFunctions) {
        // The id doubles as the name, so the title of the newest document tells which function the
        // button opened.
        addFunction({id, QString::number(id), "w_sheet"});
        clickStrip(label);
        EXPECT_EQ(documentTitles().last(), QString::number(id));
    }
    clickStrip("功能导航");
    EXPECT_EQ(mainWindow().of_getactivewindow()->className(), "w_module");
    // Nine functions and the navigation page; the press on 功能导航 returned to the page that was open
    // and added none.
    EXPECT_EQ(documentTitles().size(), 10);

    mainWindow().uo_1->onButtonClicked("帮助");
    EXPECT_EQ(desktop.opened, QList{QUrl::fromLocalFile(folder.path("help.html"))});
}

TEST_F(MainWindow, everySeededDocumentOpensAndClosesAgainUnasked)
{
    // Takes the visible functions with open mode N, the ones expected as documents in the dock.
    // The check for an empty list keeps the loop from passing without having opened anything.
    const auto functions = rows("select funcid, funcname from pub_t_func where visible = 1 and runhow = 'N'");
    ASSERT_FALSE(functions.isEmpty());
    for (const ValueList &function : functions) {
        launch(function[0].toInteger());
        EXPECT_EQ(documentTitles().last(), function[1].toText());
        widgets::screenshot(&mainWindow(), function[0].toText());
    }
    mainWindow().wf_home();
    widgets::screenshot(&mainWindow(), "home");
    dialogs.answer(Answer::Yes);
    EXPECT_TRUE(mainWindow().close());
    // One text for the whole close: the question about leaving. A document that asked on its own
    // account would add a second.
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(MainWindow, aFunctionOpensOnceWithItsRecordAndMethodsAndIsStamped)
{
    // The class name is in capitals here and the open mode in lower case below, so the launch
    // succeeds only if the case of both is ignored.
    addFunction({206901, "甲", "W_SHEET", {{"S", "保存", "ue_save"}}, "p"});
    run("update pub_t_func set runhow = 'n' where funcid = 206901");
    context().str_lastfunc = {};
    auto &sheet = launch<w_sheet>(206901);
    EXPECT_EQ(sheet.is_funcid + sheet.is_funcname + sheet.is_para, "206901甲p");
    EXPECT_TRUE(toolbar::captions(*sheet.dw_toolbar).contains("保存"));

    // Leaves the sheet and moves the clock before the second launch. That launch must then return
    // the same sheet, and the single stamp must carry the later time, so it replaced the first
    // one.
    mainWindow().wf_home();
    wallclock::freeze(QDateTime({2031, 5, 6}, {7, 8, 9}));
    EXPECT_EQ(&launch(206901), &sheet);
    EXPECT_EQ(documentTitles(), (QStringList{"功能导航", "甲"}));
    EXPECT_EQ(stamps(), (QList<ValueList>{{"0000", 206901, QDate(2031, 5, 6), QTime(7, 8, 9)}}));
}

TEST_F(MainWindow, anotherOpenModeGivesAWindowOfItsOwnEvenWhenTheStampFails)
{
    addFunction({206901, "甲", "w_sheet"});
    run("update pub_t_func set runhow = 'Y' where funcid = 206901");
    // The constraint rejects a stamp for 206901. The window has to open all the same, and the
    // failed write must not leave a transaction pending.
    run("alter table pub_userlast add constraint refuses check (funcid < 0)");
    EXPECT_TRUE(launch(206901).isWindow());
    EXPECT_EQ(documentTitles().size(), 1);
    EXPECT_FALSE(sqlca().hasPendingWrites());
}

TEST_F(MainWindow, aPickerIsPreparedButNotOpened)
{
    addFunction({206901, "甲", "w_sheet", {}, "12"});
    EXPECT_EQ(mainWindow().of_select_tools(206901), 1);
    // The function's own parameter comes first, then its id, joined by a comma: "12" and 206901
    // give "12,206901".
    EXPECT_EQ(context().str_lastfunc.para, "12,206901");
    EXPECT_EQ(documentTitles().size(), 1);
    EXPECT_EQ(stamps().size(), 1);
}

TEST_F(MainWindow, refusedFunctionsOpenNothingAndLeaveNoStamp)
{
    // Pairs each damage with the messages of of_select_function; a missing right and a missing row
    // are refused silently. Nothing in the loop puts the dropped column back, so that case stands
    // last.
    const std::pair<QString, QStringList> cases[] = {
        {"delete from pub_t_userfunc where usergh = '0000' and funcid = 202111", {}},
        {"delete from pub_t_func where funcid = 202111", {}},
        {"update pub_t_func set runwhat = ' '", {"该功能没有配置相应的窗口，无法打开！"}},
        {"update pub_t_func set runhow = null", {"调用参数配置错误！"}},
        {"alter table pub_t_func drop islog",
         {"数据库异常，可能是网络不通或数据库服务已经停止,请尝试重新进入系统"}},
    };
    for (const auto &[damage, messages] : cases) {
        SCOPED_TRACE(damage.toStdString());
        // Set up anew in each round, because the round before may have deleted the right or the
        // row.
        addFunction({202111, "送货单", "w_sheet"});
        run(damage);
        mainWindow().of_select_function(202111);
        EXPECT_EQ(dialogs.takeTexts(), messages);
        EXPECT_EQ(mainWindow().of_select_tools(202111), -1);
        // Discards what of_select_tools said, which would otherwise count as messages of the next
        // case.
        dialogs.takeTexts();
        EXPECT_EQ(documentTitles().size(), 1);
        EXPECT_TRUE(stamps().isEmpty());
    }
}

// The strip and the functions used last offer what the navigation pages offer: the functions that the role
// holds and that are visible. A button that has gone stale meanwhile says why it opens nothing.
TEST_F(MainWindow, theStripAndTheRecentFunctionsFollowTheRole)
{
    // Sorts the ids because the strip's order is not numeric (202111, 202118, 202114), while the
    // query it is compared with sorts by funcid. isHidden() is true only for a button that was
    // itself hidden, not for one whose window is not shown.
    const auto offeredOnStrip = [this] {
        QList<int> shown;
        for (const auto &[label, id] : stripFunctions) {
            if (!mainWindow().uo_1->button(label)->isHidden())
                shown << id;
        }
        std::ranges::sort(shown);
        QStringList ids;
        for (const int id : shown)
            ids << QString::number(id);
        return ids.join(' ');
    };
    // Works out the expected ids from the tables alone, in the same form as offeredOnStrip, such
    // as "202111 202114".
    const auto heldAndVisible = [this] {
        return value(
                   "select group_concat(funcid order by funcid separator ' ') from pub_t_func join "
                   "pub_t_userfunc "
                   "using (funcid) where usergh = '4' and visible = 1 and funcid in (202111, 202118, 202114, "
                   "202130, 202115, 202153, 206003, 206002, 206005)")
            .toText();
    };
    const char *cases[] = {"delete from pub_t_userfunc where usergh = '4' and funcid = 202115",
                           "update pub_t_func set visible = 0 where funcid = 202115"};
    context().gs_roleid = "4";
    for (const char *change : cases) {
        SCOPED_TRACE(change);
        // The next mainWindow() then builds a new window, which reads the changed rights from the
        // start.
        widgets::destroyWindows();
        // 202115 gets the later date, so by date alone it would come before 202111 among the
        // recent functions. Its absence below is therefore due to the change.
        run("insert into pub_userlast (userid, funcid, operdate, opertime) values ('4', 202115, "
            "'2026-03-05', "
            "'10:00:00'), ('4', 202111, '2026-03-04', '10:00:00') on duplicate key update operdate = "
            "values(operdate)");
        run(change);
        EXPECT_EQ(offeredOnStrip(), heldAndVisible());
        EXPECT_FALSE(offeredOnStrip().contains("202115"));
        auto *home = qobject_cast<w_module *>(mainWindow().documents().value(0));
        ASSERT_TRUE(home);
        // findValue gives 0 when no row matches; a row that is found has a number above 0.
        EXPECT_EQ(home->dw_right->findValue("funcid", 202115), 0);
        EXPECT_GT(home->dw_right->findValue("funcid", 202111), 0);
        widgets::screenshot(&mainWindow(), "strip_for_role_4");
        // Undoes either change, whichever was made. The second case needs the right back, so that
        // only the visibility can remove the button.
        run("insert into pub_t_userfunc (usergh, funcid) values ('4', 202115) on duplicate key update funcid "
            "= "
            "funcid");
        run("update pub_t_func set visible = 1 where funcid = 202115");
    }

    // Taken away while the window stands: its button says so when it is pressed, and goes.
    widgets::destroyWindows();
    // This first call also builds the window while the role still holds 202130, which leaves the
    // button stale after the delete.
    ASSERT_TRUE(offeredOnStrip().contains("202130"));
    run("delete from pub_t_userfunc where usergh = '4' and funcid = 202130");
    clickStrip("收款单列表");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"您没有打开该窗口的权限"});
    EXPECT_EQ(documentTitles().size(), 1);
    EXPECT_EQ(offeredOnStrip(), heldAndVisible());
    // Hidden, or deleted, while the window stands: the button names that, and no right that the role holds.
    ASSERT_TRUE(offeredOnStrip().contains("202114"));
    run("update pub_t_func set visible = 0 where funcid = 202114");
    clickStrip("送货单列表");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"该功能在菜单管理中设为不可见，不能从这里打开"});
    run("update pub_t_func set visible = 1 where funcid = 202114");
    ASSERT_TRUE(offeredOnStrip().contains("202115"));
    run("delete from pub_t_func where funcid = 202115");
    clickStrip("销售对账单");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"该功能已从功能目录中删除，无法打开"});
    EXPECT_EQ(documentTitles().size(), 1);

    // Hidden in 菜单管理: the strip and the page follow at once.
    context().gs_roleid = "0000";
    widgets::destroyWindows();
    auto *home = qobject_cast<w_module *>(mainWindow().documents().value(0));
    // The cast gives null if the first document is not the navigation page, and the && then keeps
    // offers() from being called on it.
    ASSERT_TRUE(home && home->dw_mid->offers(202153));
    auto manager = widgets::open(std::make_unique<w_menu_manager>());
    const int module = manager->dw_1->findValue("moduleid", 202);
    // The row is scrolled into view before the click, and the module is chosen before its function
    // is looked up in the second list.
    manager->dw_1->scrollToRow(module);
    views::click(*manager->dw_1, module, "modulename");
    const int function = manager->dw_2->findValue("funcid", 202153);
    manager->dw_2->scrollToRow(function);
    views::click(*manager->dw_2, function, "visible");
    widgets::clickButton(manager, "保存");
    // Lets pending events run. The frame and the page checked next are the ones opened before the
    // save, so they must have been updated in place.
    widgets::settle();
    EXPECT_TRUE(mainWindow().uo_1->button("应收明细表")->isHidden());
    EXPECT_FALSE(home->dw_mid->offers(202153));
}

// Killed, or stopped so that it answers nothing: a strip button says so once, opens nothing and stays.
TEST_F(MainWindow, aStripButtonWithoutTheServerSaysSoAndOpensNothing)
{
    ASSERT_TRUE((Setting{"database", "timeout"}.set("1")));
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Nothing); // only to reach the server through it
    // Built while the server still answers, so that only the press of the button meets the fault.
    mainWindow();
    for (const auto fault : {&CommitCutter::setServerGone, &CommitCutter::setServerHung}) {
        (network.*fault)(true);
        clickStrip("送货单列表");
        const QStringList texts = dialogs.takeTexts();
        EXPECT_EQ(texts.size(), 1) << qPrintable(texts.join('|'));
        (network.*fault)(false);
        EXPECT_EQ(documentTitles().size(), 1);
        EXPECT_FALSE(mainWindow().uo_1->button("送货单列表")->isHidden());
    }
    // The same button works once the server is back: the count goes from 1 to 2, so neither fault
    // left the window unusable.
    clickStrip("送货单列表");
    EXPECT_EQ(documentTitles().size(), 2);
}

TEST_F(MainWindow, aRefusalIsExplainedOnlyOnRequest)
{
    context().gs_roleid = "4";
    // Without this flag a missing right is refused silently, as the first case of
    // refusedFunctionsOpenNothingAndLeaveNoStamp expects.
    mainWindow().launcher.ib_notice = true;
    mainWindow().of_select_function(207000);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"您没有打开该窗口的权限"});
}

TEST_F(MainWindow, leavingNeedsAYesAndTheConsentOfEveryDocument)
{
    const QPointer<w_main2> frame = &mainWindow();
    // The navigation page refuses to be closed on its own.
    EXPECT_FALSE(frame->of_getactivewindow()->close());
    auto *document = static_cast<UnwillingWindow *>(
        frame->uo_powerdock->open(std::make_unique<UnwillingWindow>(), "未保存"));

    // No stops at the question; Yes gets past it but fails on the unwilling document. Both must
    // leave the documents and the connection as they were.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        dialogs.answer(answer);
        clickStrip("退出系统");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"您真的要退出系统吗？"});
        EXPECT_EQ(documentTitles(), (QStringList{"功能导航", "未保存"}));
        EXPECT_TRUE(sqlca().isConnected());
    }

    document->willing = true;
    dialogs.answer(Answer::Yes);
    clickStrip("退出系统");
    EXPECT_TRUE(windows::all().isEmpty());
    EXPECT_FALSE(sqlca().isConnected());
    EXPECT_EQ(context().mainFrame, nullptr);
}

TEST_F(MainWindow, leavingAlsoAsksAndClosesWindowsOutsideTheDock)
{
    w_main2 &frame = mainWindow();
    auto *unsaved = widgets::open(std::make_unique<UnwillingWindow>());
    launch(207000);
    dialogs.answer(Answer::Yes);
    // The question was answered with Yes, yet the refusal of a window outside the dock is enough
    // to keep the frame, its navigation page and the connection.
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(documentTitles(), QStringList{"功能导航"});
    EXPECT_TRUE(sqlca().isConnected());

    unsaved->willing = true;
    dialogs.answer(Answer::Yes);
    EXPECT_TRUE(frame.close());
    EXPECT_TRUE(windows::all().isEmpty());
}

TEST_F(MainWindow, theListsAndStatementsOfferTheGuide)
{
    context().gs_roleid = "4";
    for (const int id : {206002, 206003, 206005, 206006, 206008, 202118, 202114, 202115, 202130, 202153}) {
        // Cleared for each id, because the check expects exactly two entries: one from the toolbar
        // button and one from Alt+H.
        desktop.opened.clear();
        toolbar::click(*launch<w_sheet>(id).dw_toolbar, "帮助");
        widgets::press(Qt::Key_H, Qt::AltModifier);
        EXPECT_EQ(desktop.opened, QList<QUrl>(2, QUrl::fromLocalFile(folder.path("help.html")))) << id;
    }
}

} // namespace
