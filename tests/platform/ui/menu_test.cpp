/*
 * Tests a window's menu in its three uses: as shortcuts, as the bar above the client area and as a
 * popup. The entries log their names when chosen, and the window logs into a list of its own, so
 * what a menu does to its window can be told apart. Menus block while they are open, so the choice
 * is registered before the key or call that opens one.
 */
#include "platform/ui/menu.h"

#include "platform/ui/events.h"
#include "support/logging_window.h"
#include "support/printers.h"
#include "support/widgets.h"

#include <QApplication>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// Builds one visible menu and one hidden one, whose entry "secret" is hidden as well. Alt+E is
// deliberately given twice: as the mnemonic of the visible menu and as the shortcut of "export".
class Menus : public testing::Test
{
protected:
    Menus()
    {
        auto menu = std::make_unique<Menu>();
        Menu &edit = menu->add("m_edit", "编辑[&E]");
        add(edit, "all").shortcut = QKeySequence("Ctrl+A");
        Menu &hidden = menu->add("m_hidden", "操作");
        hidden.visible = false;
        add(hidden, "export").shortcut = QKeySequence("Alt+E");
        Menu &secret = add(hidden, "secret");
        secret.shortcut = QKeySequence("Ctrl+F11");
        secret.visible = false;

        auto made = std::make_unique<LoggingWindow>(windowLog, "a");
        made->setMenu(std::move(menu));
        window = widgets::open(std::move(made));
        bar = window->findChild<QMenuBar *>();
        // Drops what opening the window logged, so that the tests see only later events.
        windowLog.clear();
    }

    // The name is also the text shown, and choosing the entry logs it.
    Menu &add(Menu &menu, const QString &name)
    {
        return menu.add(name, name, [this, name] { log << name; });
    }

    QStringList log, windowLog;
    LoggingWindow *window;
    QMenuBar *bar;
};

TEST_F(Menus, ShortcutsWorkWhileHiddenAndComeBeforeTheBarsMnemonicButNotBeforeEditing)
{
    type("abc");
    // The field has the focus and takes Ctrl+A to select its text, so "all" is not logged.
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window->field->selectedText(), "abc");
    press(Qt::Key_F11, Qt::ControlModifier);
    press(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(log, QStringList({"secret", "export"}));
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_TRUE(window->field->hasFocus());

    // With "export" disabled, Alt+E is free for the mnemonic and opens the visible menu. find()
    // ignores letter case.
    window->menu()->find("EXPORT")->enabled = false;
    chooseInNextMenu({"all"});
    press(Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log.last(), "all");
}

TEST_F(Menus, AModalWindowKeepsTheShortcutsOfTheWindowBeneathFromWorking)
{
    inNextModal([](QWidget &) {
        press(Qt::Key_F11, Qt::ControlModifier);
        press(Qt::Key_Escape);
    });
    // Returns only after the handler's Esc has closed the modal window. The shortcut pressed in it
    // must have logged nothing.
    windows::open(std::make_unique<LoggingWindow>(windowLog, "modal", Window::Kind::Modal));
    EXPECT_EQ(log, QStringList());
}

TEST_F(Menus, TheBarFollowsItsItemsAndLiesAboveTheClientArea)
{
    EXPECT_EQ(itemTexts(*bar), QStringList({"编辑[E]"}));
    Menu *hidden = window->menu()->find("m_hidden");
    hidden->visible = true;
    // visible is assigned directly, so the change is announced by hand. Adding and removing
    // entries below needs no such signal.
    Q_EMIT hidden->changed();
    add(*window->menu(), "leaf");
    window->menu()->remove(window->menu()->find("m_edit"));
    EXPECT_EQ(itemTexts(*bar), QStringList({"操作", "leaf"}));
    click(bar, bar->actionGeometry(bar->actions().last()).center());
    EXPECT_EQ(log, QStringList({"leaf"}));

    // In units the field keeps its place in the client area. In pixels it moves down by the height
    // of the bar, and the client area loses that height.
    EXPECT_EQ(units::geometry(window->field).y(), 40);
    EXPECT_EQ(window->field->y(), bar->height() + 10);
    EXPECT_EQ(window->clientSize.height(), 802 - units::fromPixelsY(bar->height()));
}

TEST_F(Menus, APopupHoldsPostedEventsAndReturnsAfterTheChosenHandler)
{
    Menu menu;
    add(menu, "first").checked = true;
    menu.addSeparator();
    add(menu, "hidden").visible = false;
    Menu &more = menu.add("m_more", "更多");
    // Adds a check to the logging handler: even an entry in a submenu knows the window while its
    // handler runs.
    add(more, "deep").onClicked.extend([&] { EXPECT_EQ(more.window(), window); });
    // Runs before the popup is built, so the changed text is the one shown.
    menu.onAboutToShow.replace([&] { menu.find("first")->text = "第一"; });

    // Waits in the queue while the popup is open, and runs only after popup() has returned.
    events::post(window, [&] { log << "posted"; });
    inNextMenu([](QMenu &shown) {
        EXPECT_EQ(itemTexts(shown), QStringList({"第一", "-", "更多"}));
        EXPECT_TRUE(shown.actions().first()->isChecked());
        screenshot(&shown, "menu");
        choose(shown, {"更多", "deep"});
    });
    menu.popup(window->field, {10, 10});
    log << "returned";
    type("x");
    EXPECT_EQ(log, QStringList({"deep", "returned", "posted"}));
    EXPECT_EQ(window->field->text(), "x");
    // Neither the popup nor its closing may reach the window as a deactivation or any other logged
    // event.
    EXPECT_EQ(windowLog, QStringList());

    Menu().popup(window, {10, 10}); // with nothing to choose, it does not wait
}

} // namespace
