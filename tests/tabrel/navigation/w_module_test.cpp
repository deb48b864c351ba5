/*
 * Drives the navigation page w_module with simulated clicks and keys, then checks both the screen
 * and the database rows behind it. The Navigation fixture cuts the function table down to a known
 * set, and its helpers turn a visible text into the module button or card to click. Choosing a
 * module fills dw_mid, functions without a place there are listed in dw_but, and dw_right holds
 * the recently used ones. The page shows what the tables and context hold when it is read, so the
 * order of run(), page() and choose() within a test matters.
 */
#include "platform/ui/controls/check_box.h"
#include "platform/ui/document_dock.h"
#include "platform/ui/geometry.h"
#include "quillon/menus/m_frame.h"
#include "support/main_window_test.h"
#include "support/views.h"
#include "tabrel/navigation/function_page.h"
#include "tabrel/navigation/module_bar.h"
#include "tabrel/navigation/w_module.h"

namespace {

// Rows count from 1, so the loop includes rowCount(); an empty list gives an empty QStringList.
QStringList names(const RowStore &list, const char *column = "funcname")
{
    QStringList texts;
    for (int row = 1; row <= list.rowCount(); ++row)
        texts << list.text(row, column);
    return texts;
}

class Navigation : public MainWindowTest
{
protected:
    Navigation()
    {
        // The functions under 207 stay, which is why 系统管理 is among the modules although no test
        // adds a function to it.
        run("delete from pub_t_func where upid <> 207");
        add(202111, "送货单");
        add(206003, "货品资料");
    }

    void add(int id, const QString &name)
    {
        // The module is the id without its last three digits: 202111 / 1000 = 202. The one
        // operation S is what the first test finds as the frame's item 'S'.
        addFunction({id, name, "w_sheet", {{"S", "保存", "ue_save"}}, "", id / 1000});
    }

    // Casting to a reference throws std::bad_cast if the first document is another window, so a
    // test fails here and not on a null pointer later.
    w_module &page() { return dynamic_cast<w_module &>(*mainWindow().documents().first()); }
    void choose(const QString &module) { widgets::clickButton(page().uo_1, module); }

    const Element &caption(const QString &text)
    {
        const std::vector<Element> &elements = page().dw_mid->definition().elements;
        // For a text that is not on the page the index equals the size, and at() throws instead of
        // reading past the end.
        return elements.at(std::ranges::find(elements, text, &Element::text) - elements.begin());
    }
    QPoint card(const QString &text) { return views::centreOf(*page().dw_mid, 1, caption(text).name); }

    static void pointAndClick(DataView &list, int row, const QString &object)
    {
        widgets::hover(&list, views::centreOf(list, row, object));
        views::click(list, row, object);
    }
};

TEST_F(Navigation, showsTheRolesModulesAndOpensAFunctionFromItsCard)
{
    EXPECT_EQ(names(*page().dw_module, "modulename"),
              (QStringList{"常用功能", "送货管理", "基础数据", "系统管理"}));
    // The page opens on the first module with functions of its own, not on 常用功能, which heads the
    // list.
    EXPECT_EQ(page().uo_1->selectedText(), "送货管理");
    EXPECT_EQ(caption("送货单").color.value, 16711680u);

    widgets::press(Qt::Key_Down);
    EXPECT_EQ(page().uo_1->selectedText(), "基础数据");
    widgets::click(page().dw_mid, card("货品资料"));
    EXPECT_EQ(documentTitles(), (QStringList{"功能导航", "货品资料"}));
    EXPECT_TRUE(m_frame::current()->operationItem('S')->enabled);

    // These two values are changed by hand so that the return to the navigation page has something
    // to reset beyond what the sheet itself set.
    Menu &save = *m_frame::current()->operationItem('S');
    save.checked = true;
    save.toolbar.order = 3;

    // The sheet's items are gone, all of them back to their empty places: none can raise an event.
    mainWindow().wf_home();
    const auto &items = m_frame::current()->operationMenu().items();
    ASSERT_EQ(items.size(), 26u);
    for (size_t index = 0; index < items.size(); ++index) {
        const Menu &item = *items[index];
        // Index 0 gives A and index 25 gives Z, hence the 26 items asserted above.
        const QChar letter(char16_t(u'A' + index));
        EXPECT_EQ(item.text, QString("sub_menu_%1[&%1]").arg(letter));
        EXPECT_TRUE(item.tag.isEmpty() && item.help.isEmpty()) << qPrintable(item.text);
        EXPECT_FALSE(item.visible || item.enabled || item.checked) << qPrintable(item.text);
        EXPECT_FALSE(item.toolbar.visible || item.toolbar.down) << qPrintable(item.text);
        EXPECT_EQ(QList({item.toolbar.order, item.toolbar.space, item.toolbar.bar}), QList({0, 0, 1}));
        EXPECT_TRUE(item.toolbar.text.isEmpty() && item.toolbar.downPicture.isEmpty());
    }
    for (const char *name : {"m_t_n", "m_-10", "m_t_x"})
        EXPECT_FALSE(m_frame::current()->find(name)->visible) << name;
}

TEST_F(Navigation, aRevokedFunctionIsGreyAndOffersNothing)
{
    add(202118, "收款");
    // The page is brought up while the role still holds the function, so the revocation has to
    // show when a module is chosen on a page already open.
    page();
    run("delete from pub_t_userfunc where usergh = '0000' and funcid = 202111");
    choose("送货管理");
    EXPECT_EQ(caption("送货单").color.value, 8421504u);
    EXPECT_EQ(caption("送货单").tag, "000000");

    widgets::click(page().dw_mid, card("送货单"));
    widgets::rightClick(page().dw_mid, card("送货单"));
    // Neither button had an effect: only the navigation page is open, and no use or favourite was
    // recorded.
    EXPECT_EQ(documentTitles().size(), 1);
    EXPECT_EQ(value("select count(*) from pub_userlast"), 0);
}

TEST_F(Navigation, theRightButtonKeepsTheRolesFrequentlyUsedFunctions)
{
    // A favourite of another user, which must not turn up in the list of '0000' below.
    run("insert into pub_userlast (userid, funcid, comflag) values ('4', 206003, 1)");
    // The handler has to be in place before the right click that raises the menu.
    widgets::inNextMenu([](QMenu &menu) {
        EXPECT_EQ(widgets::itemTexts(menu), QStringList{"添加到常用功能列表"});
        widgets::choose(menu, {"添加到常用功能列表"});
    });
    widgets::rightClick(page().dw_mid, card("送货单"));

    choose("常用功能");
    DataView &grid = *page().dw_mid;
    EXPECT_EQ(names(grid), QStringList{"送货单"});
    widgets::screenshot(&mainWindow(), "favourites");
    pointAndClick(grid, 1, "p_1");
    EXPECT_EQ(documentTitles().last(), "送货单");

    mainWindow().wf_home();
    widgets::chooseInNextMenu({"从常用功能列表中删除"});
    widgets::rightClick(&grid, views::centreOf(grid, 1, "funcname_1"));
    choose("常用功能");
    EXPECT_EQ(grid.rowCount(), 0);
    // Removal from the favourites keeps the row, because it also carries the date of the last
    // opening, which the recent list sorts by.
    EXPECT_EQ(value("select count(*) from pub_userlast where userid = '0000' and operdate is not null"), 1);
}

TEST_F(Navigation, aModuleWithoutADesignedPageShowsTheGridEvenWithoutAButton)
{
    // The apostrophe would end a string literal if the name were pasted into an SQL statement.
    run("insert into pub_t_groupfunc (moduleid, modulename) values (300, ?)", {"O'Brien"});
    for (int id = 300001; id <= 300004; ++id)
        add(id, QString("功能%1").arg(id % 10));
    // The new module is fifth, after the four that the first test lists. It has no button in uo_1,
    // so it is chosen in dw_module and selectedText() is empty.
    views::click(*page().dw_module, 5, "modulename");
    DataView &grid = *page().dw_mid;
    EXPECT_EQ(page().uo_1->selectedText(), "");
    EXPECT_EQ(grid.object("t_1")->text, " —— O'Brien");
    widgets::screenshot(&mainWindow(), "grid");

    // The grid places three functions side by side, so the fourth starts the second line at p_1.
    // The x of p_2 with the y of row 4 is where a fifth would lie, and a click there must open
    // nothing.
    const QPoint emptyPlace(views::centreOf(grid, 2, "p_2").x(), views::centreOf(grid, 4, "p_1").y());
    widgets::click(&grid, emptyPlace);
    EXPECT_EQ(documentTitles().size(), 1);
    pointAndClick(grid, 3, "funcname_3");
    EXPECT_EQ(documentTitles().last(), "功能3");
}

TEST_F(Navigation, theSwitchGivesEveryModuleTheGrid)
{
    page().cbx_nav->click();
    EXPECT_EQ(page().dw_mid->definitionName(), "d_sys_function");
    EXPECT_EQ(names(*page().dw_mid), QStringList{"送货单"});
}

TEST_F(Navigation, functionsThatAreNotOnThePageAreListedBelowIt)
{
    add(202901, "非菜单功能");
    add(202902, "新增的功能");
    // Its window does not exist, so it is missing from the expected list, while 202901 is listed
    // although efismenu is 0.
    addFunction({202903, "没有窗口", "w_missing", {}, "", 202});
    run("update pub_t_func set efismenu = 0 where funcid = 202901");
    DataView &others = *page().dw_but;
    EXPECT_EQ(names(others), (QStringList{"非菜单功能", "新增的功能"}));
    widgets::screenshot(&mainWindow(), "others");

    // In this list a click on the picture object opens nothing; only the name does.
    pointAndClick(others, 2, "p_2");
    EXPECT_EQ(documentTitles().size(), 1);
    pointAndClick(others, 2, "funcname_2");
    EXPECT_EQ(documentTitles().last(), "新增的功能");
}

TEST_F(Navigation, theRecentListHoldsTheRolesLastTenAndIsFreshOnReturn)
{
    for (int day = 1; day <= 11; ++day) {
        add(206900 + day, QString::number(day));
        run("insert into pub_userlast (userid, funcid, operdate) values ('0000', ?, ?)",
            {206900 + day, QDate(2020, 1, day)});
    }
    // Later than all the dates above but another user's, so it must not lead the list.
    run("insert into pub_userlast (userid, funcid, operdate) values ('4', 202111, '2020-02-01')");
    DataView &recent = *page().dw_right;
    EXPECT_EQ(names(recent).join(' '), "11 10 9 8 7 6 5 4 3 2");

    // Row 4 of 11 10 9 8 is "8". Opening it dates it anew, so it moves to the front, and since it
    // was already among the ten, 2 stays.
    pointAndClick(recent, 4, "funcname");
    EXPECT_EQ(documentTitles().last(), "8");
    mainWindow().wf_home();
    EXPECT_EQ(names(recent).join(' '), "8 11 10 9 7 6 5 4 3 2");
}

TEST_F(Navigation, aRoleWithoutGrantsIsToldAndStays)
{
    // The role is set before page() is first called, so the page opens without modules.
    context().gs_roleid = "9";
    EXPECT_EQ(page().uo_1->count(), 0);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"该操员没有分配权限"});
}

// The failure is the database's, not a role without modules; the page can be opened again once it is mended.
TEST_F(Navigation, modulesThatCannotBeReadAreToldAndLeaveTheMainWindowOpen)
{
    run("rename table pub_t_groupfunc to groupfunc_away");
    w_main2 *frame = &mainWindow();
    const QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("pub_t_groupfunc")) << qPrintable(told[0]);
    EXPECT_EQ(windows::all(), QList<Window *>{frame});

    run("rename table groupfunc_away to pub_t_groupfunc");
    frame->wf_home();
    EXPECT_TRUE(windows::find("w_module"));
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(Navigation, theMiddleColumnIsCentredOnlyWhenThereIsRoom)
{
    const struct {
        const char *tree;
        int width;
        QRect page;
    } cases[] = {{"", 3845, {800, 0, 2445, 692}},
                 {"", 4845, {1300, 80, 2945, 692}},
                 {"所有模块", 3045, {0, 0, 2445, 692}}};
    auto *window = widgets::open(std::make_unique<w_module>());
    for (const auto &[tree, width, expected] : cases) {
        // Set before the resize, whose layout depends on it.
        context().gs_tv = tree;
        units::resize(window, width, 1000);
        widgets::settle();
        EXPECT_EQ(units::geometry(window->dw_mid), expected);
        EXPECT_EQ(units::geometry(window->dw_but), QRect(expected.x(), 700, 2391, 300));
        EXPECT_EQ(units::geometry(window->dw_right).x(), width - 600);
    }
}

TEST_F(Navigation, everyDesignedPageFitsCommonScreens)
{
    for (const int id :
         {202118, 202114, 202130, 202115, 202153, 206002, 206005, 206006, 206008, 206009, 206010})
        add(id, "功能");
    launch(202111);
    launch(206003);
    mainWindow().wf_home();
    mainWindow().showNormal();
    for (const QSize size :
         {QSize(1024, 700), QSize(1366, 700), QSize(1366, 768), QSize(1920, 1010), QSize(1920, 1080)}) {
        mainWindow().resize(size);
        for (const QString module : {"送货管理", "基础数据", "系统管理", "常用功能"}) {
            widgets::settle();
            choose(module);
            const Definition &shown = page().dw_mid->definition();
            // The elements' coordinates are relative to the page, so the room starts at 0,0 and
            // takes only the size of dw_mid.
            const QRect room({}, units::geometry(page().dw_mid).size());
            for (const Element &element : shown.elements)
                EXPECT_TRUE(room.contains({element.x, element.y, element.width, element.height}));
            widgets::screenshot(&mainWindow(),
                                QString("%1%2x%3").arg(module).arg(size.width()).arg(size.height()));
        }
    }
}

TEST_F(Navigation, theSystemParametersCardOpensTheParameters)
{
    choose("系统管理");
    // This is the colour that the revoked card has above, so the role must hold this function.
    EXPECT_NE(caption("系统参数").color.value, 8421504u);
    // Registered before the click, since the modal window holds up the click until it is closed.
    widgets::inNextModal([](QWidget &parameters) {
        EXPECT_EQ(parameters.windowTitle(), "系统参数");
        widgets::clickButton(&parameters, "取消(C)");
    });
    widgets::click(page().dw_mid, card("系统参数"));
}

} // namespace
