/*
 * Exercises the main menu inside a test frame and several edit and panel menus on plain windows. A
 * listening window records the events, named calls and close questions that reach it, and the
 * tests compare that record with what keys, clicks and direct calls should have caused. Programs
 * and pages go to a scripted desktop that records them. Callbacks for the next menu or modal
 * window must be registered before the action that opens it.
 */
#include "platform/core/settings.h"
#include "platform/ui/events.h"
#include "quillon/menus/m_edit.h"
#include "quillon/menus/m_edit_bill.h"
#include "quillon/menus/m_edit_bill_ysyf.h"
#include "quillon/menus/m_pub_popmenu.h"
#include "quillon/menus/m_sheet_list.h"
#include "support/printers.h"
#include "support/program_folder.h"
#include "support/scripted.h"
#include "support/shop.h"
#include "support/test_frame.h"
#include "support/widgets.h"

#include <QDir>
#include <QFontDatabase>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// Notes what menus ask of it.
class Listener : public Window
{
    Q_OBJECT

public:
    explicit Listener(const QStringList &eventNames = {})
    {
        // The name is captured by value because the handler outlives the loop and the
        // constructor's argument.
        for (const QString &name : eventNames)
            events::add(this, name, [this, name] { heard << name; });
    }
    // Being invokable lets a menu call it by name through Qt's meta-object system, without knowing
    // this class.
    Q_INVOKABLE void wf_cygn(const QString &request) { heard << request; }

    QStringList heard;
    bool refusesToClose = false;

protected:
    // Notes the question even when the answer is no, so a window asked twice shows two entries.
    // Returning false keeps the window open.
    bool closeQuery() override
    {
        heard << "close?";
        return !refusesToClose;
    }
};

class MainMenu : public testing::Test
{
protected:
    Listener *dockListener(const QStringList &eventNames = {})
    {
        // The frame takes ownership; the pointer handed back is good for as long as the sheet
        // stays docked.
        return frame->dockAs(1, std::make_unique<Listener>(eventNames));
    }

    // Members are built in this order: the program folder and the scripted desktop are in place
    // before the frame opens, and the frame exists before its menu is referred to.
    TempProgramFolder folder;
    ScriptedDesktop desktop;
    TestFrame *frame = TestFrame::open();
    m_frame &menu = *frame->mainMenu();
};

TEST_F(MainMenu, HasItsFifteenItemsAndShowsThree)
{
    QStringList outline;
    QSet<QString> slotNames;
    for (const auto &top : menu.items()) {
        // Reads the last item directly, so a top menu without items would break here.
        const Menu &last = *top->items().back();
        // One line per top menu: a plus if it is visible, its name, its number of items and the
        // last item's name, as in "+m_system 8 m_s_x".
        outline << QString("%1%2 %3 %4")
                       .arg(top->visible ? "+" : "", top->name)
                       .arg(top->items().size())
                       .arg(last.name);
        for (const auto &item : top->items()) {
            // Picks hidden, disabled items whose text starts with "sub_" but not "sub_menu".
            // Collecting names in a set means that a repeated name would lower the count.
            if (item->text.startsWith("sub_") && !item->text.startsWith("sub_menu") && !item->visible &&
                !item->enabled)
                slotNames << item->name;
        }
    }
    EXPECT_EQ(outline,
              (QStringList{"+m_system 8 m_s_x", "+m_edit 1 m_us", "m_operation 26 m_o_26", "m_窗口3 5 m_t_a",
                           "m_sp 20 m_sub_19", "m_库存管理 20 m_sub_190", "m_配送管理 20 m_sub_191",
                           "m_会员管理 20 m_58", "m_前台管理 20 m_sub_192", "m_数据查询 20 m_100",
                           "m_决策分析 20 m_sub_193", "m_厨打设置 20 m_136", "m_系统管理 20 m_155",
                           "m_0 20 m_sub_194", "+m_156 20 m_195"}));
    EXPECT_EQ(slotNames.size(), 214);
    // The number in an item's name and the one in its text are separate: m_101 carries sub_2.
    EXPECT_EQ(menu.find("m_101")->text, "sub_2");

    const QMenuBar *bar = frame->findChild<QMenuBar *>();
    ASSERT_TRUE(bar);
    QStringList shown;
    // The bar keeps actions for hidden menus too, so they are filtered here. The last visible one
    // has an empty text.
    for (const QAction *action : bar->actions())
        if (action->isVisible())
            shown << action->text();
    EXPECT_EQ(shown, (QStringList{"系统[&1]", "联系我们[&5]", ""}));
    widgets::screenshot(frame, "main_menu_bar");
    // The checks run when the key press below opens the menu, not here.
    widgets::inNextMenu([](QMenu &system) {
        EXPECT_EQ(widgets::itemTexts(system), (QStringList{"用户密码修改[M]", "-", "设置打印机[P]", "-",
                                                           "关于本软件", "欢迎使用", "-", "退出系统[X]"}));
        widgets::screenshot(&system, "main_menu_system");
    });
    widgets::press(Qt::Key_1, Qt::AltModifier);
}

// A drop-down shows its look: the face and size (Tahoma is not installed here, so the application's face
// stands in), a title band that shades from the title's colour, and a picture column that shades to silver
// beside text on the menu's colour.
TEST_F(MainMenu, ShowsItsLooksBandPictureColumnAndFont)
{
    ASSERT_TRUE(menu.look);
    const Menu::Look look = *menu.look;
    // Takes the largest difference among red, green and blue and allows 14, because a pixel beside
    // the end of a shaded band is close to the end colour without equalling it.
    const auto near = [](const QColor &shown, ColorCode wanted) {
        const QColor colour = colors::toColor(wanted);
        return std::max({std::abs(shown.red() - colour.red()), std::abs(shown.green() - colour.green()),
                         std::abs(shown.blue() - colour.blue())}) <= 14;
    };
    widgets::inNextMenu([&](QMenu &system) {
        EXPECT_EQ(system.font().pointSize(), look.textSize);
        EXPECT_EQ(system.font().family(),
                  QFontDatabase::hasFamily(look.face) ? look.face : QApplication::font().family());
        widgets::screenshot(&system, "main_menu_look");
        const QImage shown = system.grab().toImage();
        const QRect first = system.actionGeometry(system.actions().first());
        // The first item starts below the title band, so its top is the band's height; half of it
        // gives a row of pixels inside the band.
        ASSERT_GT(first.top(), 10) << "no title band above the items";
        const int bandMiddle = first.top() / 2;
        EXPECT_TRUE(near(shown.pixelColor(2, bandMiddle), look.titleBackground));
        // The band must grow lighter to the right by more than 10, or it would be one flat colour.
        EXPECT_GT(shown.pixelColor(shown.width() - 3, bandMiddle).lightness(),
                  shown.pixelColor(2, bandMiddle).lightness() + 10);

        // Separators count as actions: two items and two separators come first, which makes this
        // one index 4.
        QAction *about = system.actions().at(4);
        ASSERT_EQ(about->text(), "关于本软件");
        const QRect item = system.actionGeometry(about);
        const int middle = item.center().y();
        // Walks right from the item's edge to the first pixel in the menu's own background. The
        // pixel before it is the last of the picture column, where the shading has reached its
        // full colour; near the left edge it must be lighter.
        int columnEnd = item.left();
        while (columnEnd < item.right() &&
               shown.pixelColor(columnEnd, middle) != colors::toColor(look.background))
            ++columnEnd;
        EXPECT_GE(columnEnd, 20) << "no picture column";
        EXPECT_TRUE(near(shown.pixelColor(columnEnd - 1, middle), look.pictureBackground));
        EXPECT_GT(shown.pixelColor(item.left() + 1, middle).lightness(),
                  shown.pixelColor(columnEnd - 1, middle).lightness() + 10);
        EXPECT_TRUE(near(shown.pixelColor(item.right() - 2, middle), look.background));
    });
    widgets::press(Qt::Key_1, Qt::AltModifier);
}

TEST_F(MainMenu, AnOperationKeyReachesOnlyTheDocumentThatBoundIt)
{
    Listener *first = dockListener({"ue_edit"});
    // Pressed before an operation is set up, this adds nothing to what the sheet hears.
    widgets::press(Qt::Key_A, Qt::AltModifier);
    // The tag names the event that the item raises on the sheet, and the item must also be enabled
    // for its key to work.
    menu.operationItem('E')->tag = "ue_edit";
    menu.operationItem('E')->enabled = true;
    widgets::press(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(first->heard, QStringList{"ue_edit"});
    EXPECT_FALSE(QApplication::activePopupWidget()) << "the item wins over the bar's own Alt+E";

    // The new sheet listens for the same event but has not bound the key. The binding stays with
    // the first sheet, so neither hears this press.
    Listener *second = dockListener({"ue_edit"});
    widgets::press(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(second->heard, QStringList());
    EXPECT_EQ(first->heard.size(), 1);
}

TEST_F(MainMenu, EveryLetterReachesItsOperation)
{
    QStringList events;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        events << QString("ue_%1").arg(letter);
    Listener *sheet = dockListener(events);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        Menu &item = *menu.operationItem(QChar(letter));
        // The letters' distance from 'A' picks the event: 'C' gives index 2, ue_C. The key code
        // below is found in the same way.
        item.tag = events[letter - 'A'];
        item.enabled = letter != 'Q';
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        widgets::press(Qt::Key(Qt::Key_A + (letter - 'A')), Qt::AltModifier);
        // A popup left open would take the next key press, so nested ones are closed one after
        // another.
        while (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
    }
    // Alt+Q is the only key left out, so the other 25 events must arrive in alphabetical order.
    events.removeOne("ue_Q");
    EXPECT_EQ(sheet->heard, events) << "Alt+Q is disabled";
}

TEST_F(MainMenu, ClosingSheetsAsksEachOnce)
{
    // Guarded pointers become null when a closed sheet is deleted, where plain ones would dangle.
    // The sheet docked last is the current one.
    const QPointer<Listener> first = dockListener(), stubborn = dockListener(), third = dockListener(),
                             current = dockListener();
    stubborn->refusesToClose = true;
    // Closes just the current sheet; the single "close?" at the end shows that the stubborn one
    // was not asked here.
    widgets::press(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(frame->documents(), (QList<Window *>{first, stubborn, third}));

    // Goes on past the sheet that refuses: the third one, docked after it, is closed as well.
    menu.find("m_t_a")->click();
    EXPECT_EQ(frame->documents(), QList<Window *>{stubborn});
    EXPECT_EQ(stubborn->heard, QStringList{"close?"});
}

TEST_F(MainMenu, AltF4AsksOnce)
{
    auto window = std::make_unique<Listener>();
    // The refusal keeps the window open, so its record can still be read. Handling the key both in
    // the menu and in the window would leave two entries.
    window->refusesToClose = true;
    window->setMenu(std::make_unique<m_frame>());
    const Listener *open = widgets::open(std::move(window));
    widgets::press(Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(open->heard, QStringList{"close?"});
}

TEST_F(MainMenu, OutsideProgramsAndPagesGoThroughTheDesktop)
{
    // Stands in for the calculator. It needs the execute permission to be found as a program.
    ASSERT_TRUE(paths::writeFile(folder.path("kcalc"), "#!/bin/sh\n"));
    QFile::setPermissions(folder.path("kcalc"), QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // With only this folder on the search path, an installed calculator cannot be found instead.
    // The old path is put back straight after the key press.
    qputenv("PATH", folder.path().toLocal8Bit());
    widgets::press(Qt::Key_F11, Qt::ControlModifier);
    qputenv("PATH", path);
    EXPECT_EQ(desktop.started, QList<QStringList>{{folder.path("kcalc")}});

    ScriptedDialogs dialogs;
    widgets::press(Qt::Key_F1);
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(dialogs.lastText(), "尚未设置此网页的地址");
    ASSERT_TRUE((Setting{"web", "purchase_page"}.set("example.com/buy")));
    widgets::press(Qt::Key_F1);
    ASSERT_TRUE(QDir().mkpath(folder.path("372flash")) &&
                paths::writeFile(folder.path("372flash/grjk.htm"), "<html></html>"));
    menu.find("m_sub_5")->onClicked();
    EXPECT_EQ(desktop.opened, (QList<QUrl>{{"http://example.com/buy"},
                                           QUrl::fromLocalFile(folder.path("372flash/grjk.htm"))}));
    // Just the first press left a message; the two pages that opened left none.
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"尚未设置此网页的地址"});
}

// A page that the desktop cannot show is not lost in silence: the box tells where it is.
TEST_F(MainMenu, APageThatNothingShowsIsToldWhereItIs)
{
    ASSERT_TRUE((Setting{"web", "purchase_page"}.set("example.com/buy")));
    ASSERT_TRUE(QDir().mkpath(folder.path("372flash")) &&
                paths::writeFile(folder.path("372flash/grjk.htm"), "<html></html>"));
    const QString page = QDir::toNativeSeparators(folder.path("372flash/grjk.htm"));
    const QString missing = QDir::toNativeSeparators(folder.path("372flash/wlgl.htm"));
    const QString elsewhere = "\n可以复制到有浏览器的电脑上打开。";
    ScriptedDialogs dialogs;
    // From here on the desktop reports failure, so the menu has to tell the user where the page
    // is.
    desktop.succeeds = false;
    // Covers a local page that exists, a local page that does not, and a web address. The missing
    // file is reported as not found rather than blamed on the browser.
    const struct {
        const char *item;
        QString told;
    } cases[] = {
        {"m_sub_5", "本机没有可以显示网页的浏览器。\n网页在：" + page + elsewhere},
        {"m_sub_4", "找不到网页：" + missing},
        {"m_us", "本机没有可以显示网页的浏览器。\n网页的网址：http://example.com/buy" + elsewhere},
    };
    for (const auto &each : cases) {
        menu.find(each.item)->onClicked();
        EXPECT_EQ(dialogs.takeTexts(), QStringList{each.told}) << each.item;
    }
}

// The catalogue is asked whether a function opens the class; none opens w_about.
TEST_F(MainMenu, SystemItemsOpenTheirWindowsByClassName)
{
    const Shop shop;
    // The second round shows that the window can be opened again after it was closed.
    for (int round = 0; round < 2; ++round) {
        QString opened;
        // Closing the window inside the callback ends its modal loop; otherwise the key press that
        // opened it could not return.
        widgets::inNextModal([&](QWidget &window) {
            opened = static_cast<Window &>(window).className();
            window.close();
        });
        widgets::chooseInNextMenu({"关于本软件"});
        widgets::press(Qt::Key_1, Qt::AltModifier);
        // The bar opens a menu again only a moment after its last one has closed.
        EXPECT_TRUE(widgets::waitUntil([&] { return !opened.isEmpty(); }));
        EXPECT_EQ(opened, "w_about");
    }
}

TEST_F(MainMenu, ASlotDoesNothingWithoutTheClassicFrame)
{
    Menu &slot = *menu.find("m_60");
    // Even with a tag set, the click must launch nothing and leave the frame as the one open
    // window.
    slot.tag = "206005";
    slot.onClicked();
    EXPECT_TRUE(frame->launched.isEmpty());
    EXPECT_EQ(windows::all().size(), 1);
}

TEST(EditMenus, ItemsRaiseTheirEventsOnTheOwningWindow)
{
    const struct {
        std::function<Menu *()> make;
        QStringList events;
    } cases[] = {
        {[] { return new m_edit; },
         {"ue_rowappend", "ue_modify", "ue_rowdelete", "ue_init", "ue_setcolumn", "ue_savecolumn"}},
        {[] { return new m_edit_bill; },
         {"ue_sh_single", "ue_unsh_single", "ue_sh", "ue_unsh", "ue_unhx", "ue_pzxh_reset"}},
        {[] { return new m_edit_bill_ysyf; },
         {"ue_rowappend", "ue_modify", "ue_rowdelete", "ue_find", "ue_sh_single", "ue_unsh_single", "ue_sh",
          "ue_unsh", "ue_recomputer", "ue_unhx", "ue_setcolumn", "ue_savecolumn"}},
    };
    // The expected events follow the order of the menu's items, because the items are chosen from
    // top to bottom and the record is compared as a whole.
    for (const auto &c : cases) {
        Listener *window = widgets::open(std::make_unique<Listener>(c.events));
        // The factory returns a bare new menu, so this pointer takes ownership.
        const std::unique_ptr<Menu> menu(c.make());
        for (const auto &item : menu->items()) {
            if (item->isSeparator() || item->name == "m_sys")
                continue;
            // Choosing an item closes the popup, so the choice is registered and the menu is
            // opened afresh for each item.
            widgets::chooseInNextMenu({item->text});
            menu->popup(window, {100, 100});
        }
        EXPECT_EQ(window->heard, c.events);
    }

    // As the menu bar of its window.
    auto owner = std::make_unique<Listener>(QStringList{"ue_init", "ue_find"});
    owner->setMenu(std::make_unique<m_edit>());
    Listener *window = widgets::open(std::move(owner));
    QMenuBar *bar = window->findChild<QMenuBar *>();
    ASSERT_TRUE(bar);
    for (QAction *action : bar->actions())
        if (action->text() == "查找...")
            widgets::click(bar, bar->actionGeometry(action).center());
    // The window listens for ue_find as well, but 查找... in this menu raises ue_init.
    EXPECT_EQ(window->heard, QStringList{"ue_init"});
}

TEST(EditMenus, TheFunctionPopupCallsItsParentByName)
{
    Listener *window = widgets::open(std::make_unique<Listener>());
    m_pub_popmenu menu;
    // Without a parent the click has nobody to call and must do nothing; the final record holds no
    // trace of it.
    menu.m_add->onClicked(); // no parent yet
    menu.of_setparent(window);
    // Makes this line visible and usable; it is then the only one the popup shows.
    menu.m_del->visible = menu.m_del->enabled = true;
    widgets::inNextMenu([](QMenu &shown) {
        EXPECT_EQ(widgets::itemTexts(shown), QStringList{"从常用功能列表中删除"});
        widgets::choose(shown, {"从常用功能列表中删除"});
    });
    menu.m_cygn->popup(window, {100, 100});
    menu.m_add->onClicked();
    // Both lines reach wf_cygn on the parent, each with its own word, and m_add works although the
    // popup did not show it.
    EXPECT_EQ(window->heard, (QStringList{"del", "add"}));
}

TEST(EditMenus, ThePanelMenusCloseLineOnlyAsksThePanelToMove)
{
    m_sheet_list1 menu;
    // Clicks through the whole submenu while iw_parent is unset; none of the items may rely on a
    // panel being there.
    for (const auto &item : menu.find("m_option")->items())
        item->onClicked(); // no panel yet

    Listener *panel = widgets::open(std::make_unique<Listener>(QStringList{"ue_move"}));
    menu.iw_parent = panel;
    // Raises ue_move and leaves the panel open without asking it. m_closewindow is the item that
    // puts the close question and closes the panel.
    menu.find("m_close")->click();
    EXPECT_TRUE(panel->isOpen());
    menu.find("m_closewindow")->onClicked();
    EXPECT_EQ(panel->heard, (QStringList{"ue_move", "close?"}));
    EXPECT_FALSE(panel->isOpen());
}

} // namespace

#include "menus_test.moc"
