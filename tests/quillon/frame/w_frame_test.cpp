/*
 * Drives the frame window as a user would, against a test database and settings file: its tree of
 * functions, sheets, toolbar and status bar, the exit with its backup, and the count of files
 * waiting on an FTP server. ClassicFrame opens the frame when a test first asks for it, so the
 * remembered module has to be written before that. Functions are rows put into the database, and
 * TestSheet stands behind those that need no particular window. After an exit the tests look at
 * m_frame, since frame() would open a new window.
 */
#include "business/master_data/master_list.h"
#include "platform/core/clock.h"
#include "platform/core/ini.h"
#include "platform/core/settings.h"
#include "platform/ui/controls/drop_down_list.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/link.h"
#include "platform/ui/data_view.h"
#include "platform/ui/mdi_area.h"
#include "platform/ui/menu.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/admin/w_menu_manager.h"
#include "quillon/frame/u_logo.h"
#include "quillon/frame/u_splitbar.h"
#include "quillon/frame/u_statusbar.h"
#include "quillon/frame/u_statusitem.h"
#include "quillon/frame/u_toolbar.h"
#include "quillon/frame/u_toolbutton.h"
#include "quillon/frame/w_frame.h"
#include "quillon/frame/w_sheet.h"
#include "quillon/trees/ou_tvdw.h"
#include "quillon/util/window_functions.h"
#include "support/commit_cutter.h"
#include "support/delivery_notes.h"
#include "support/ftp_server.h"
#include "support/shop_test.h"
#include "support/toolbar.h"
#include "support/trees.h"
#include "support/views.h"
#include "tabrel/main_window/w_main2.h"

#include <QDir>
#include <QTest>

namespace {

using dialogs::Answer;

// A function window that may refuse to close.
class TestSheet : public Window
{
public:
    // Shared by every TestSheet, open or yet to open. The fixture's destructor sets it back to
    // true, or sheets of later tests would refuse to close.
    static inline bool willing = true;

private:
    bool closeQuery() override { return willing; }
};
// Runs while the program starts and makes the class name known to the code that opens windows by
// name. The constant is there only because a call at namespace scope needs something to
// initialise.
[[maybe_unused]] const bool registered = windows::add("w_test_sheet", [] { return new TestSheet; });

class ClassicFrame : public ShopTest
{
protected:
    // Switches the greeting tips off before a frame exists, because their window is modal and
    // would hold up the opening.
    ClassicFrame() { ini::write(context().gs_inipath, "app_env", "tips", "0"); }
    ~ClassicFrame() override
    {
        TestSheet::willing = true;
        wallclock::freeze({});
    }

    // Opens the frame on the first call and hands out the same one as long as it lives.
    w_frame &frame()
    {
        if (!m_frame)
            m_frame = widgets::open(std::make_unique<w_frame>());
        // The frame can be gone again by the time open returns, and without this second check the
        // reference would be made from a null pointer.
        if (!m_frame)
            throw std::runtime_error("the classic frame has closed");
        return *m_frame;
    }
    // Has to run before the first call of frame(), since the frame takes up the module as it
    // opens.
    void remember(const QString &module)
    {
        ini::write(context().gs_inipath, "PanelType", "lastmodul", module);
    }
    QStringList modules()
    {
        QStringList texts;
        for (int item = 0; item < frame().ddplb_1->count(); ++item)
            texts << frame().ddplb_1->itemText(item);
        return texts;
    }
    QStringList sheetTitles()
    {
        QStringList titles;
        for (const Window *sheet : frame().mdi_1->sheets())
            titles << frame().mdi_1->title(sheet);
        return titles;
    }
    QString status(int item) { return frame().uo_statusbar->item(item)->st_text->text(); }
    void addSheetFunction(int id, const QString &name) { addFunction({id, name, "w_test_sheet"}); }
    void chooseModule(const QString &name)
    {
        // findText counts from 0 and the frame from 1: the second entry is found at 1 and chosen
        // as 2. An unknown name gives -1 and so 0.
        frame().wf_choosemodule(frame().ddplb_1->findText(name) + 1);
        widgets::settle();
    }
    u_toolbutton *buttonOf(const QString &item)
    {
        for (int index = 1; index <= frame().uo_toolbar->ii_buttontotal; ++index) {
            if (u_toolbutton *button = frame().uo_toolbar->button(index); button->imenu->name == item)
                return button;
        }
        return nullptr;
    }
    void answerExit(Answer answer)
    {
        // The answer is laid down first, because the question is put while close() is still
        // running.
        dialogs.answer(answer);
        frame().close();
        widgets::settle();
    }

    // Turns null by itself when the frame is destroyed, which is how the exit tests see that it
    // has really gone.
    QPointer<w_frame> m_frame;
};

TEST_F(ClassicFrame, opensWithTheRolesModulesAndTheOneRememberedFromTheLastRun)
{
    addSheetFunction(206901, "甲");
    remember("基础数据");
    wallclock::freeze(QDateTime({2026, 3, 4}, {15, 59}));
    w_frame &classic = frame();
    QSet<QString> granted;
    // Builds the expected list from the tables: the visible modules in which user 0000 holds the
    // right to at least one visible function.
    for (const ValueList &row : rows("select t4.modulename from pub_t_groupfunc t4 join pub_t_func t1 on "
                                     "t1.upid = t4.moduleid join pub_t_userfunc t3 on t3.funcid = t1.funcid "
                                     "where t1.visible = 1 and t3.usergh = '0000' and t4.isvisible = 1"))
        granted << row[0].toText();
    const QStringList shown = modules();
    EXPECT_EQ(shown.mid(0, 2), (QStringList{"所有模块", "常用功能"}));
    // Past the two fixed entries the names are compared as sets, because the query asks for no
    // order.
    EXPECT_EQ(QSet(shown.begin() + 2, shown.end()), granted);
    EXPECT_EQ(classic.ddplb_1->text(), "基础数据");
    EXPECT_EQ(context().gs_tv, "基础数据");
    EXPECT_TRUE(trees::outline(classic.tv_1).startsWith("基础数据[常用功能,基础数据["));
    EXPECT_TRUE(trees::outline(classic.tv_1).contains("甲"));

    EXPECT_EQ(classic.windowTitle(), "飞鹊送货单打印软件");
    EXPECT_EQ(context().mainFrame, &classic);
    EXPECT_EQ(sheetTitles(), QStringList{"导航窗口"});
    EXPECT_EQ(classic.mdiwallpaper->className(), "w_module");
    EXPECT_EQ(status(1), "当前账套:测试账套");
    EXPECT_EQ(status(2), "状态:就绪");
    EXPECT_EQ(status(3), "飞鹊送货单打印软件");
    EXPECT_EQ(status(5), "2026-03-04 15:59");
    // Moves only the clock. The status bar has to notice the new minute on its own, so the test
    // waits and makes no call to it.
    wallclock::freeze(QDateTime({2026, 3, 4}, {16, 0}));
    EXPECT_TRUE(widgets::waitUntil([&] { return status(5) == "2026-03-04 16:00"; }));
    // bottom() of a rectangle is y + height - 1, so 1 is added to reach the window's height.
    EXPECT_EQ(classic.uo_statusbar->geometry().bottom() + 1, classic.height());
    EXPECT_TRUE(classic.uo_toolbar->isVisible());
    EXPECT_GT(classic.uo_toolbar->ii_buttontotal, 0);
    EXPECT_FALSE(classic.menu()->find("m_o_1")->enabled);
    widgets::screenshot(&classic, "classic_frame");

    // Choosing a module also writes it down for the next run, in the same entry that remember()
    // sets.
    chooseModule("所有模块");
    EXPECT_EQ(ini::read(context().gs_inipath, "PanelType", "lastmodul"), "所有模块");
}

TEST_F(ClassicFrame, greetsWithTheTipsUnlessTheyAreSwitchedOff)
{
    // With the space in front the value no longer counts as 0, so the tips come up.
    ini::write(context().gs_inipath, "app_env", "tips", " 0");
    // Arranged before frame(), which does not return until the modal tips window is closed.
    widgets::inNextModal([](QWidget &tips) {
        EXPECT_EQ(static_cast<Window &>(tips).className(), "w_tips");
        widgets::press(Qt::Key_Escape);
    });
    frame();
    widgets::destroyWindows();
    ini::write(context().gs_inipath, "app_env", "tips", "0");
    EXPECT_TRUE(widgets::open(std::make_unique<w_frame>()));
}

TEST_F(ClassicFrame, enterOnAFunctionInTheTreeOpensIt)
{
    addSheetFunction(206901, "甲");
    remember("基础数据");
    w_frame &classic = frame();
    trees::click(classic.tv_1, "甲");
    widgets::press(Qt::Key_Return);
    EXPECT_EQ(sheetTitles(), (QStringList{"导航窗口", "甲"}));
}

TEST_F(ClassicFrame, aFunctionOpensOnceAsAMaximisedSheetAndIsStamped)
{
    addSheetFunction(206901, "甲");
    remember("基础数据");
    wallclock::freeze(QDateTime({2031, 5, 6}, {7, 8, 9}));
    w_frame &classic = frame();
    trees::doubleClick(classic.tv_1, "甲");
    // The second double click finds the sheet open and adds none. 常用功能 is a heading without a
    // window, so the third opens nothing either.
    trees::doubleClick(classic.tv_1, "甲");
    trees::doubleClick(classic.tv_1, "常用功能");
    EXPECT_EQ(sheetTitles(), (QStringList{"导航窗口", "甲"}));
    Window *sheet = classic.mdi_1->activeSheet();
    // The sheet carries the function's id as its tag. Functions may share a title, which therefore
    // could not tell them apart.
    EXPECT_EQ(classic.mdi_1->tag(sheet), "206901");
    EXPECT_TRUE(classic.mdi_1->isMaximized(sheet));
    EXPECT_EQ(context().str_lastfunc.para, ",206901");
    EXPECT_TRUE(sheet->parameter().isEmpty());
    EXPECT_EQ(status(1), "提示：甲");
    // Calling the function up twice leaves one row for this user and function, with the time of
    // the frozen clock.
    EXPECT_EQ(rows("select userid, funcid, operdate, opertime from pub_userlast"),
              (QList<ValueList>{{"0000", 206901, QDate(2031, 5, 6), QTime(7, 8, 9)}}));

    // The two-argument form stamps the time of day too, and hands its parameter to a function that takes
    // one.
    sheet->close();
    wallclock::freeze(QDateTime({2031, 5, 7}, {8, 9, 10}));
    classic.of_select_function("206901", "选");
    EXPECT_TRUE(classic.mdi_1->activeSheet()->parameter().isEmpty());
    classic.mdi_1->activeSheet()->close();
    // With y in runhow the parameter arrives; the same call above left it empty. The sheet was
    // closed in between, since an open function is only brought up.
    run("update pub_t_func set runhow = 'y' where funcid = 206901");
    classic.of_select_function("206901", "选");
    EXPECT_EQ(classic.mdi_1->activeSheet()->parameter().text(), "选");
    // Still a single row: a new opening overwrites the earlier stamp.
    EXPECT_EQ(rows("select operdate, opertime from pub_userlast"),
              (QList<ValueList>{{QDate(2031, 5, 7), QTime(8, 9, 10)}}));

    // The tree was filled while the right still existed, so the right has to be looked up again at
    // the double click.
    run("delete from pub_t_userfunc where funcid = 206901");
    classic.mdi_1->activeSheet()->close();
    trees::doubleClick(classic.tv_1, "甲");
    EXPECT_EQ(sheetTitles(), QStringList{"导航窗口"});
    // Turns on the box that tells of a refusal. An id that is no number is refused like a missing
    // right.
    classic.wf_setnotice(true);
    classic.of_select_function("abc");
    EXPECT_EQ(dialogs.lastText(), "您没有打开该窗口的权限");

    // Grants that cannot be read are no refusal of the role's.
    classic.wf_setnotice(false);
    // Without the table the query itself fails, which must be told as a database error even with
    // the notice off. The table comes back before the checks.
    run("rename table pub_t_userfunc to pub_t_userfunc_away");
    classic.of_select_function("206901");
    run("rename table pub_t_userfunc_away to pub_t_userfunc");
    EXPECT_EQ(dialogs.lastText(), "数据库异常，可能是网络不通或数据库服务已经停止,请尝试重新进入系统");
    EXPECT_EQ(sheetTitles(), QStringList{"导航窗口"});
}

TEST_F(ClassicFrame, theMenusSlotItemsAndTheSheetsStatusCallsReachIt)
{
    // Uses w_sheet and not the test sheet, because the test needs its is_funcid and of_setstatus.
    addFunction({206901, "甲", "w_sheet"});
    w_frame &classic = frame();
    Menu *slot = classic.menu()->find("m_sub_190");
    ASSERT_TRUE(slot);
    // The slot takes the function's id from its tag, and a click on it opens that function in the
    // frame.
    slot->tag = "206901";
    slot->enabled = true;
    slot->click();
    widgets::settle();
    auto *sheet = dynamic_cast<w_sheet *>(classic.of_getactivewindow());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->is_funcid, "206901");
    sheet->of_setstatus("忙");
    EXPECT_EQ(status(2), "忙");
    widgets::screenshot(&classic, "classic_frame_sheet");
}

TEST_F(ClassicFrame, refusesTheTwentiethFunctionWindowButStillBringsAnOpenOneUp)
{
    w_frame &classic = frame();
    for (int id = 206901; id <= 206920; ++id)
        addSheetFunction(id, QString::number(id));
    for (int id = 206901; id <= 206919; ++id)
        classic.of_select_function(QString::number(id));
    // The functions 206901 to 206919 make 19 windows, and the navigation page is the twentieth
    // sheet: it does not count against the limit.
    EXPECT_EQ(classic.mdi_1->count(), w_frame::sheetLimit + 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    classic.of_select_function("206920");
    EXPECT_EQ(classic.mdi_1->count(), w_frame::sheetLimit + 1);
    EXPECT_TRUE(dialogs.lastText().startsWith("您目前设定为最多允许打开19个功能窗口"));
    // A function that is already open needs no new window, so the limit must not stop it from
    // coming to the front.
    classic.of_select_function("206901");
    EXPECT_EQ(classic.mdi_1->title(classic.mdi_1->activeSheet()), "206901");
    EXPECT_EQ(f_getsheetcount(), w_frame::sheetLimit + 1);
}

TEST_F(ClassicFrame, theTreesPopupAddsAFunctionToThisRolesFrequentlyUsedOnes)
{
    addSheetFunction(206901, "甲");
    remember("基础数据");
    w_frame &classic = frame();
    // Arranged beforehand, since the popup runs its own loop inside the right click.
    widgets::inNextMenu([](QMenu &menu) {
        EXPECT_EQ(widgets::itemTexts(menu), QStringList{"添加到常用功能列表"});
        widgets::choose(menu, {"添加到常用功能列表"});
    });
    trees::rightClick(classic.tv_1, "甲");
    EXPECT_EQ(classic.il_selectedid, 206901);
    EXPECT_EQ(classic.ids_addbill.text(1, "menu_name"), "XXX(基础数据)");
    // A comflag of 1 puts the function on the user's list, in the same table that holds the stamps
    // of use.
    EXPECT_EQ(rows("select userid, comflag from pub_userlast where funcid = 206901"),
              (QList<ValueList>{{"0000", 1}}));

    chooseModule("常用功能");
    EXPECT_EQ(trees::outline(classic.tv_1), "常用功能[常用功能[甲]]");
    // Neither hidden nor taken from the role is it offered there.
    for (const char *change : {"update pub_t_func set visible = 0 where funcid = 206901",
                               "delete from pub_t_userfunc where funcid = 206901"}) {
        // Each change takes away one condition, being visible or being granted, while the flag is
        // left alone. Going to another module and back makes the tree read the tables again.
        run(change);
        chooseModule("基础数据");
        chooseModule("常用功能");
        EXPECT_EQ(trees::outline(classic.tv_1), "常用功能[常用功能]") << change;
        // Puts the function and its right back, for the next round and for the removal after the
        // loop.
        addSheetFunction(206901, "甲");
        chooseModule("基础数据");
        chooseModule("常用功能");
    }
    widgets::inNextMenu([](QMenu &menu) { widgets::choose(menu, {"从常用功能列表中删除"}); });
    trees::rightClick(classic.tv_1, "甲");
    EXPECT_EQ(value("select comflag from pub_userlast where funcid = 206901"), 0);
}

// A function hidden in 菜单管理 leaves the tree and the page as its save goes through, and the tree keeps its
// choice.
TEST_F(ClassicFrame, theTreeFollowsASaveInTheMenuManager)
{
    addSheetFunction(206901, "甲");
    remember("基础数据");
    w_frame &classic = frame();
    ASSERT_TRUE(trees::outline(classic.tv_1).contains("甲"));
    auto manager = widgets::open(std::make_unique<w_menu_manager>());
    // Found by its key, since row numbers depend on the data. Scrolling then brings the row into
    // view, where a mouse click can reach it.
    const int module = manager->dw_1->findValue("moduleid", 206);
    manager->dw_1->scrollToRow(module);
    // The second list holds the functions of the module chosen here, so the click has to come
    // before 206901 is sought in it.
    views::click(*manager->dw_1, module, "modulename");
    const int function = manager->dw_2->findValue("funcid", 206901);
    manager->dw_2->scrollToRow(function);
    // The function was visible, as the tree showed, so one click in this column hides it.
    views::click(*manager->dw_2, function, "visible");
    widgets::clickButton(manager, "保存");
    widgets::settle();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_FALSE(trees::outline(classic.tv_1).contains("甲"));
    EXPECT_EQ(classic.is_funcid, "206"); // the page stays on the module that the tree shows
    manager->close();
    widgets::screenshot(&classic, "classic_frame_after_menu_save");
}

TEST_F(ClassicFrame, theTreeSwitchesTheNavigationPageToTheSelectedModule)
{
    addSheetFunction(206901, "甲");
    remember("基础数据");
    w_frame &classic = frame();
    trees::click(classic.tv_1, "甲");
    // The page goes by module: 206 is the front part of 206901, while 常用功能 has the number 00 of
    // its own.
    EXPECT_EQ(classic.is_funcid, "206");
    trees::click(classic.tv_1, "常用功能");
    EXPECT_EQ(classic.is_funcid, "00");
}

TEST_F(ClassicFrame, toolbarButtonsRunTheirMenuItemsAndGreyWithThem)
{
    w_frame &classic = frame();
    u_toolbutton *about = buttonOf("m_关于");
    ASSERT_TRUE(about);
    widgets::hover(about);
    widgets::screenshot(&classic, "classic_frame_hovered");
    // The toolbar shades down from pale to its colour, under its buttons too, and the button under the
    // pointer shows the toolbar's highlight.
    const QImage bar = classic.grab(classic.uo_toolbar->geometry()).toImage();
    const QImage button = about->grab().toImage();
    // The middle of the button in the toolbar's coordinates. A full width further on lies half a
    // width past the button's right edge, off its raised face.
    const int across = about->x() - classic.uo_toolbar->x() + about->width() / 2;
    // Compares a row near the top with one near the bottom; a difference of more than 8 keeps a
    // flat colour from passing as a shade.
    EXPECT_GT(bar.pixelColor(across + about->width(), 3).lightness(),
              bar.pixelColor(across + about->width(), bar.height() - 8).lightness() + 8);
    // A grey has equal red and blue, so blue more than 20 above red shows the tint of the
    // highlight.
    const QColor washed = button.pixelColor(3 * about->width() / 4, about->height() / 2);
    EXPECT_GT(washed.blue() - washed.red(), 20) << qPrintable(washed.name());
    // The window is modal, so its closing must be arranged before the click that opens it.
    widgets::inNextModal([](QWidget &window) {
        EXPECT_EQ(static_cast<Window &>(window).className(), "w_about");
        static_cast<Window &>(window).close();
    });
    widgets::click(about);
    widgets::settle();

    Menu &item = *classic.menu()->find("m_关于");
    item.enabled = false;
    item.changed();
    EXPECT_FALSE(about->st_text->isEnabled());
    widgets::click(about);
    widgets::settle();
    EXPECT_EQ(windows::find("w_about"), nullptr);
}

// A button whose item gives no toolbar text is named in its tip by the item's own text.
TEST_F(ClassicFrame, everyToolbarButtonNamesItsItemInItsTip)
{
    TipWindow::setDelay(0);
    // Restores the shared delay even when an ASSERT leaves the test early.
    const auto resetDelay = qScopeGuard([] { TipWindow::setDelay(700); });
    w_frame &classic = frame();
    classic.of_select_function("206002");
    widgets::settle();
    ASSERT_TRUE(classic.mdi_1->activeSheet());
    QMap<QString, QString> tips;
    for (int index = 1; index <= classic.uo_toolbar->ii_buttontotal; ++index) {
        u_toolbutton *button = classic.uo_toolbar->button(index);
        if (!button->isVisibleTo(&classic))
            continue;
        // Takes the pointer off the buttons in between, so that each tip is raised anew by its own
        // button and is not left over from the one before.
        widgets::hover(classic.mdi_1);
        widgets::hover(button);
        tips[button->imenu->name] = classic.uo_toolbar->tips().shownText();
    }
    widgets::screenshot(&classic, "classic_frame_toolbar_tip");
    EXPECT_EQ(tips, (QMap<QString, QString>{
                        {"m_s_p", "设置打印机"}, {"m_关于", "关于本软件"}, {"m_mryt", "欢迎使用"}}));
}

// The frame docks every function, but a picker opens over it as a modal window, centred.
TEST_F(ClassicFrame, theCustomerPickerOpensCentred)
{
    // In pixels, of the window's centre from the screen's.
    const auto offCentre = [](const QWidget &window) {
        // Adds up the horizontal and the vertical distance. Halving odd sizes can put a centred
        // window one pixel off each way, hence the 2 allowed below.
        return (window.frameGeometry().center() - window.screen()->availableGeometry().center())
            .manhattanLength();
    };
    w_frame &classic = frame();
    ASSERT_EQ(classic.of_select_tools(206002), 1);
    // The handler has to close the picker, because windows::open does not return while the modal
    // window is up.
    widgets::inNextModal<w_kh>([&](w_kh &picker) {
        widgets::screenshot(&picker, "classic_customer_picker");
        EXPECT_LE(offCentre(picker), 2);
        picker.close();
    });
    windows::open("w_kh", "yes", &classic);
}

// A note's commit whose answer was lost is found out by the frame's next step too, whose box takes the
// release of the button that brought it up; the button's item of the 系统 menu runs all the same.
TEST_F(ClassicFrame, aToolbarButtonThatFindsOutALostCommitGoesOnAfterTheBox)
{
    delivery_notes::addMasterData(*this);
    frame().of_select_function(QString::number(delivery_notes::function));
    widgets::settle();
    auto *note = dynamic_cast<w_delivery_note *>(frame().mdi_1->activeSheet());
    ASSERT_TRUE(note);
    CommitCutter network;
    delivery_notes::fill(*note, "甲", 1);
    network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
    toolbar::click(*note->dw_toolbar, "保存");
    // takeTexts also empties the list, so the check further down sees only what the toolbar button
    // brings up.
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});

    QString opened;
    widgets::inNextModal([&](QWidget &window) {
        opened = static_cast<Window &>(window).className();
        static_cast<Window &>(window).close();
    });
    // The next box must appear as a real window, since only then can it take the mouse release
    // away from the button.
    dialogs.showNextForReal();
    {
        // Kept to this one click by the braces: the mouse button is let go while the box is
        // already up, as a quick user would do it.
        const widgets::LetGoInModal quickUser;
        widgets::click(buttonOf("m_关于"));
    }
    widgets::settle();
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()),
              QStringList{unanswered_commit::settledText("保存", true)});
    EXPECT_EQ(opened, "w_about");
}

TEST_F(ClassicFrame, escClosesTheActiveSheetButNeverTheNavigationPage)
{
    addSheetFunction(206901, "甲");
    w_frame &classic = frame();
    // The navigation page is a sheet like the others, yet Esc must leave it open. With a
    // function's sheet in front the same key closes that sheet.
    widgets::focus(classic.mdiwallpaper);
    widgets::press(Qt::Key_Escape);
    EXPECT_EQ(sheetTitles(), QStringList{"导航窗口"});
    classic.of_select_function("206901");
    widgets::settle();
    widgets::press(Qt::Key_Escape);
    EXPECT_EQ(sheetTitles(), QStringList{"导航窗口"});
}

TEST_F(ClassicFrame, theSplitterHoldsTheMouseAndKeepsThePanelAtLeast200Wide)
{
    w_frame &classic = frame();
    u_splitbar *bar = classic.st_splitbar;
    QWindow *window = classic.windowHandle();
    const QPoint start = bar->mapTo(&classic, bar->rect().center());
    // The events go to the window and not to the bar. At x = 2 the pointer is far from the bar, so
    // the drag goes on only because the bar holds the mouse after the press.
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, QPoint(2, start.y()));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(2, start.y()));
    widgets::settle();
    EXPECT_FALSE(bar->dragging());
    // The drag to 2 pixels stops at 200, which counts in the program's own units and not in
    // pixels.
    EXPECT_EQ(classic.ii_width, 200);
    EXPECT_EQ(units::geometry(classic.tv_1).width(), 200);

    classic.showNormal();
    classic.resize(units::toPixelsX(1100), classic.height());
    widgets::settle();
    const QPoint again = bar->mapTo(&classic, bar->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, again);
    // A move of 100 pixels to the right would widen the panel, but in a frame 1100 units wide it
    // has to stay at 200.
    QTest::mouseMove(window, again + QPoint(100, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, again + QPoint(100, 0));
    widgets::settle();
    EXPECT_EQ(classic.ii_width, 200);
}

TEST_F(ClassicFrame, aBlankRememberedModuleLeavesThePanelOut)
{
    // Two spaces count as no module: no list, an empty tree, and the sheets begin at the left
    // edge.
    remember("  ");
    w_frame &classic = frame();
    EXPECT_FALSE(classic.ddplb_1->isVisible());
    EXPECT_EQ(classic.ii_width, 0);
    EXPECT_EQ(classic.mdi_1->x(), 0);
    EXPECT_EQ(trees::outline(classic.tv_1), "");
}

TEST_F(ClassicFrame, theLogoLinksToTheSupportPageOnceOneIsSet)
{
    w_frame &classic = frame();
    widgets::click(classic.uo_logo->shl_1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"尚未设置此网页的地址"});
    ASSERT_TRUE((Setting{"web", "support_site"}.set("http://www.example.cn/")));
    widgets::click(classic.uo_logo->shl_1);
    EXPECT_EQ(desktop.opened, QList{QUrl("http://www.example.cn/support.htm")});
}

// The longest run of the link's colour in a row of the corner as it shows on the screen.
int longestLinkColouredRun(const u_logo &logo)
{
    const QImage shown = const_cast<u_logo &>(logo).grab().toImage();
    const QColor ink = logo.shl_1->palette().color(QPalette::WindowText);
    int longest = 0;
    for (int y = 0; y < shown.height(); ++y) {
        // The run starts at 0 in each row, so it cannot carry on from the end of one row into the
        // next.
        for (int x = 0, run = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            // Near matches count too, because smoothing mixes the ink with the ground: differences
            // of 20, 20 and 19 add up to 59 and pass, a sum of 60 does not.
            const bool inked = std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green()) +
                                   std::abs(pixel.blue() - ink.blue()) <
                               60;
            run = inked ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

TEST_F(ClassicFrame, theLogosLinkShowsItsUnderlineWithinTheCorner)
{
    w_frame &classic = frame();
    const u_logo &logo = *classic.uo_logo;
    const int textWidth = QFontMetrics(logo.shl_1->font()).horizontalAdvance(logo.shl_1->text());
    // Letters break the colour after a few pixels, so a run this long takes an underline. For a
    // text 100 pixels wide, 80 have to be unbroken.
    EXPECT_GE(longestLinkColouredRun(logo), textWidth * 4 / 5);
    widgets::screenshot(classic.uo_logo, "classic_logo");
}

TEST_F(ClassicFrame, theStatusBarAndThePanelComeAndGo)
{
    w_frame &classic = frame();
    classic.ue_hidetv();
    EXPECT_FALSE(classic.tv_1->isVisible());
    EXPECT_EQ(classic.mdi_1->x(), 0);
    // Showing the panel again sets its width to 700 and the choice to 所有模块.
    classic.ue_showtv();
    EXPECT_EQ(classic.ii_width, 700);
    EXPECT_EQ(context().gs_tv, "所有模块");
    classic.ue_hidestatus();
    // Without the status bar the sheets reach the lower edge of the window; with it they end where
    // the bar begins.
    EXPECT_EQ(classic.mdi_1->geometry().bottom() + 1, classic.height());
    classic.ue_showstatus();
    EXPECT_EQ(classic.mdi_1->geometry().bottom() + 1, classic.uo_statusbar->y());
    EXPECT_EQ(classic.ue_print(), 1);
}

class ClassicExit : public ClassicFrame
{
protected:
    // Looks in the folder named after today's date. A folder that does not exist gives an empty
    // list, so the tests can also use this to show that no backup was written.
    QStringList backups() const
    {
        return QDir(folder.path("backup/" + wallclock::today().toString("yyyy-MM-dd")))
            .entryList({"*.sql"}, QDir::Files);
    }
    // Loads the file into an empty database and counts its tables.
    int restoredTables(const QString &file)
    {
        // Starts out empty, so the tables counted at the end all come from the file.
        TestDatabase restored;
        QFile dump(file);
        EXPECT_TRUE(dump.open(QIODevice::ReadOnly));
        const QByteArray text = dump.readAll();
        // Such a statement would lead the load away from the empty database, and the count would
        // then say nothing about the file.
        EXPECT_FALSE(text.contains("USE `") || text.contains("CREATE DATABASE"))
            << "it loads into any database, not only its own";
        restored.load(text);
        return restored
            .value("select count(*) from information_schema.tables where table_schema = database()")
            .toInt();
    }
};

// What a window shows of its lists: each shown one's definition, headings and number of rows.
QStringList listsOf(const Window &window)
{
    QStringList lists;
    for (const DataView *list : window.findChildren<DataView *>()) {
        // Leaves out lists that are hidden within the window, whether or not the window itself is
        // on the screen.
        if (!list->isVisibleTo(&window))
            continue;
        QStringList headings;
        for (const Element &element : list->definition().elements) {
            if (element.band == Band::Header && element.kind == Element::Kind::Text && element.visible)
                headings << element.text;
        }
        // A list d_x with the headings No and Name and three rows gives "d_x: No|Name (3)".
        // Without a definition name the text begins with a colon, which the test below looks for.
        lists << QString("%1: %2 (%3)").arg(list->definitionName(), headings.join('|')).arg(list->rowCount());
    }
    return lists;
}

// Every function, whatever their number, opens as a sheet that shows what the main window shows of it. The
// frame holds only so many sheets, so the oldest closes to make room, and the rest close at the exit.
TEST_F(ClassicExit, everySeededFunctionOpensAsASheetAndClosesUnaskedAtTheExit)
{
    wallclock::freeze(QDateTime({2026, 3, 18}, {9, 0}));
    // One row in each of four tables, so that lists can show data and not just headings; the check
    // of the statement below needs at least one row.
    run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('1', '华东', 'HD')");
    run("insert into vrn_main_tbl (main_id, bill_no, bill_date, kh_mc) values (1, 'XS1', '2026-03-02', "
        "'华东')");
    run("insert into sh_detail_tbl (main_id, cp_mc, quantity, price, je) values (1, '螺丝', 2, 5, 10)");
    run("insert into bill_tbl (bill_no, bill_date, kh_mc, je) values ('SK1', '2026-03-03', '华东', 4)");
    // The column docked comes out as 1 or 0. Functions with 0 are left out in the main window and
    // so have nothing to be compared with later.
    const auto functions = rows("select funcid, funcname, upper(runhow) = 'N' as docked, runwhat from "
                                "pub_t_func where visible = 1 and "
                                "runwhat <> '' order by funcid");
    ASSERT_FALSE(functions.isEmpty());

    // The main window opens only its tabs without a question.
    QHash<QString, QStringList> shownByMainWindow;
    {
        QPointer<w_main2> main = widgets::open(std::make_unique<w_main2>());
        ASSERT_TRUE(main);
        for (const ValueList &function : functions) {
            if (function[2].toInteger() == 0)
                continue;
            main->of_select_function(function[0].toInteger());
            widgets::settle();
            Window *document = main->of_getactivewindow();
            ASSERT_TRUE(document) << function[1].toText().toStdString();
            shownByMainWindow.insert(function[0].toText(), listsOf(*document));
            document->close();
            widgets::settle();
        }
        widgets::destroyWindows();
    }
    ASSERT_FALSE(shownByMainWindow.isEmpty());

    for (const ValueList &function : functions) {
        const QString id = function[0].toText();
        SCOPED_TRACE(function[1].toText().toStdString());
        // The page and 19 functions make a full frame. The page is sheet 0 and new sheets go to
        // the end, so index 1 is the oldest function.
        if (frame().mdi_1->count() == w_frame::sheetLimit + 1) {
            Window *oldest = frame().mdi_1->sheets()[1];
            oldest->close();
            widgets::settle();
            ASSERT_EQ(frame().mdi_1->count(), w_frame::sheetLimit);
        }
        frame().of_select_function(id);
        widgets::settle();
        EXPECT_EQ(sheetTitles().last(), function[1].toText());
        const QStringList lists = listsOf(*frame().mdi_1->activeSheet());
        for (const QString &list : lists)
            EXPECT_FALSE(list.startsWith(':')) << "a list without a definition";
        if (shownByMainWindow.contains(id)) {
            EXPECT_EQ(lists, shownByMainWindow[id]);
        }
        // Exactly one list has to be a statement with headings and rows: the count in brackets may
        // not start with 0, so "(1)" passes and "(0)" does not.
        if (function[3].toText() == "w_statement") {
            EXPECT_EQ(lists.filter(QRegularExpression("^d_statement_\\w+: .+ \\([1-9]\\d*\\)$")).size(), 1)
                << lists.join('\n').toStdString();
        }
        widgets::screenshot(&frame(), "classic_" + id);
    }
    // For 30 functions this is min(30, 19) + 1 = 20, for 5 it is 6.
    EXPECT_EQ(sheetTitles().size(), std::min<int>(functions.size(), w_frame::sheetLimit) + 1);
    EXPECT_EQ(dialogs.texts(), QStringList());
    answerExit(Answer::Yes);
    EXPECT_FALSE(m_frame);
    // The question of the exit is the only text, so no sheet has asked anything of its own.
    EXPECT_EQ(dialogs.texts(), QStringList{"您真的要退出系统吗？"});
}

TEST_F(ClassicExit, noKeepsEverythingOpen)
{
    addSheetFunction(206901, "甲");
    frame().of_select_function("206901");
    answerExit(Answer::No);
    EXPECT_EQ(sheetTitles(), (QStringList{"导航窗口", "甲"}));
    // An exit that is called off must not have written a backup.
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(ClassicExit, yesClosesTheSheetsAndWritesABackupThatLoadsIntoAnEmptyDatabase)
{
    // Two sheets alike in class and title are still two sheets.
    addSheetFunction(206901, "甲");
    addSheetFunction(206902, "甲");
    frame().of_select_function("206901");
    frame().of_select_function("206902");
    // Counted before the exit, which closes the connection.
    const int tables =
        value("select count(*) from information_schema.tables where table_schema = database()").toInt();
    answerExit(Answer::Yes);
    EXPECT_FALSE(m_frame);
    EXPECT_FALSE(sqlca().isConnected());
    EXPECT_EQ(dialogs.texts(), QStringList{"您真的要退出系统吗？"});
    ASSERT_EQ(backups().size(), 1);
    const QString file =
        folder.path("backup/" + wallclock::today().toString("yyyy-MM-dd") + '/' + backups()[0]);
    // The file holds the program's data, so other users of the machine must have no right to read
    // it.
    EXPECT_EQ(QFileInfo(file).permissions() & QFileDevice::ReadOther, 0);
    EXPECT_EQ(restoredTables(file), tables);
}

TEST_F(ClassicExit, aSheetThatRefusesKeepsTheFrameOpenAndClosingForbidden)
{
    addSheetFunction(206901, "甲");
    addSheetFunction(206902, "乙");
    frame().of_select_function("206901");
    // Holds for the sheet opened before it too, since the flag is shared and is asked at closing.
    TestSheet::willing = false;
    frame().of_select_function("206902");
    answerExit(Answer::Yes);
    EXPECT_TRUE(m_frame);
    // One refusal has to leave the program usable: closing stays forbidden, the database stays
    // connected and no backup is written.
    EXPECT_FALSE(context().gb_allowclose);
    EXPECT_TRUE(sqlca().isConnected());
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(ClassicExit, aBackupFolderThatCannotBeWrittenIsToldAndTheExitGoesOn)
{
    // A plain file stands where the backup folder should be. No folder can be made inside it, so
    // writing fails whatever rights the user has.
    QFile blocker(folder.path("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    ini::write("config.ini", "boot", "bakpath", "blocked");
    answerExit(Answer::Yes);
    EXPECT_FALSE(m_frame);
    EXPECT_TRUE(dialogs.lastText().startsWith("自动备份没有成功：无法写入备份文件夹"))
        << dialogs.lastText().toStdString();
}

class UpdateCount : public ClassicFrame
{
protected:
    void configure(const FtpServer &server)
    {
        ASSERT_TRUE((Setting{"update", "ftp_server"}.set("127.0.0.1")));
        ASSERT_TRUE((Setting{"update", "ftp_port"}.set(QString::number(server.port()))));
        ASSERT_TRUE((Setting{"update", "ftp_user"}.set(FtpServer::user)));
        ASSERT_TRUE((Setting{"update", "ftp_password"}.set(FtpServer::password)));
        ASSERT_TRUE((Setting{"update", "ftp_folder"}.set("程序")));
    }
    // The file stays empty, as the tests set up only names and times on both sides.
    void putLocal(const QString &name, const QDateTime &written)
    {
        QDir().mkpath(QFileInfo(folder.path(name)).path());
        QFile file(folder.path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The time is set while the file is open, which setFileTime needs.
        file.setFileTime(written, QFileDevice::FileModificationTime);
    }
};

TEST_F(UpdateCount, countsNewerAndMissingFilesAndFoldersOnTheServer)
{
    const QDateTime time(QDate(2026, 3, 5), QTime(7, 8, 9), Qt::UTC);
    FtpServer server;
    server.put("程序/newer.txt", time.addSecs(60));
    server.put("程序/same.txt", time);
    server.put("程序/older.txt", time.addSecs(-60));
    server.put("程序/missing.txt", time);
    for (const char *name : {"a", "b", "c"})
        server.put(QString("程序/报表/%1.psr").arg(name), time);
    for (const char *name : {"newer.txt", "same.txt", "older.txt"})
        putLocal(name, time);
    configure(server);
    // The frame is constructed but not opened, which is enough for the count.
    w_frame classic;
    // newer.txt and missing.txt make 2, the folder 报表 makes 1 and its three files 3, so 6 in all.
    // same.txt and older.txt do not count.
    EXPECT_EQ(classic.f_ftpcount(), 6);

    // A server that does not answer gives -1, which keeps a failure apart from 0, nothing to
    // fetch.
    server.stop();
    EXPECT_EQ(classic.f_ftpcount(), -1);
}

TEST_F(UpdateCount, anEmptyFolderCountsNothingAndAMissingOneFails)
{
    FtpServer server;
    server.makeFolder("程序");
    configure(server);
    w_frame classic;
    EXPECT_EQ(classic.f_ftpcount(), 0);
    // The settings are read anew at each count, so the same frame sees the missing folder and then
    // the empty server name, and answers both with -1.
    ASSERT_TRUE((Setting{"update", "ftp_folder"}.set("无")));
    EXPECT_EQ(classic.f_ftpcount(), -1);
    ASSERT_TRUE((Setting{"update", "ftp_server"}.set("")));
    EXPECT_EQ(classic.f_ftpcount(), -1);
}

TEST_F(UpdateCount, theUpdaterIsLookedForInTheProgramFolder)
{
    w_frame classic;
    classic.ue_netupdate();
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"您没有安装自动更新功能"});
    // An empty file of this name is enough, since the message depends on its absence. The
    // temporary object closes it at the end of the statement, before the second call looks for it.
    QFile(folder.path("ftpget")).open(QIODevice::WriteOnly);
    classic.ue_netupdate();
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
