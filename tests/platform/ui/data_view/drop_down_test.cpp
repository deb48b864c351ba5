/*
 * Opens the list of a drop-down cell by key, arrow or cell click and checks what a choice, typed
 * text or a way out leaves in the cell. Except in the modal window, the cursor starts in unit of
 * row 1 of the fixture's grid; keys and clicks drive it, and the log is then compared and emptied.
 * Stored data and shown text differ in this column, for example 04 and 件, so text() and
 * displayText() can't stand in for each other.
 */
#include "platform/ui/data_view/view_fixture.h"

#include <QApplication>

using namespace widgets;

namespace {

class DataViewDropDown : public ViewFixture
{
protected:
    DataViewDropDown()
    {
        start();
        grid->setCurrentColumn("unit");
        // Added with extend, so the handlers that ViewFixture installed go on logging beside these
        // two.
        grid->onDropDownOpened.extend([this] { log << "opened"; });
        grid->onDropDownClosed.extend([this] { log << "closed"; });
    }
};

TEST_F(DataViewDropDown, showsTheDisplayAndStoresTheDataOfTheChosenRow)
{
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(views::openList(*grid), grid->dropDownList("unit"));
    press(Qt::Key_PageDown);
    press(Qt::Key_Return);
    // The list closes before the change is reported, and there is no "edit" entry because a choice
    // from the list does not go through onEditChanged.
    EXPECT_EQ(takeLog(), QStringList({"opened", "closed", "changed 1 unit 05"})) << "the second 箱";
    EXPECT_EQ(grid->editText(), "箱");
    EXPECT_EQ(cursor(), "1 unit");

    views::clickArrow(*grid, 1, "unit");
    // A reopened list highlights the row of the stored value, here row 5 for 05.
    EXPECT_EQ(grid->dropDownList("unit")->nextHighlighted(), 5);
    views::click(*views::openList(*grid), 2, "name");
    EXPECT_EQ(grid->text(1, "unit"), "02");
    EXPECT_FALSE(grid->isDropDownOpen());
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(DataViewDropDown, typedTextIsADisplayOrDataOrTakenAsItIs)
{
    // The filter leaves just code 01 in the list, yet 件 and 03 below are still found: what is
    // typed is looked up regardless of the filter.
    grid->dropDownList("unit")->setFilter("code = '01'");
    type("件\n03\n套\n");
    EXPECT_EQ(grid->text(1, "unit"), "04");
    EXPECT_EQ(grid->displayText(2, "unit"), "千米");
    EXPECT_EQ(grid->text(3, "unit"), "套");
}

TEST_F(DataViewDropDown, narrowsWhileTheCaretStaysInTheCell)
{
    // Replacing drops the fixture's "edit" logging; from here on each edit just filters the list.
    grid->onEditChanged.replace([&](int, const QString &column, const QString &text) {
        grid->dropDownList(column)->setFilter("name like :typed", {{"typed", containing(text)}});
    });
    press(Qt::Key_F4);
    const DataView *list = views::openList(*grid);
    ASSERT_TRUE(list);
    const int fullHeight = list->height();
    type("千");
    EXPECT_EQ(list->lastVisibleRow(), 2);
    EXPECT_LT(list->height(), fullHeight);
    // The open list neither takes the focus nor counts as a popup, otherwise the following
    // characters would not reach the cell.
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_FALSE(QApplication::activePopupWidget());

    press(Qt::Key_Down);
    press(Qt::Key_Down);
    screenshot(&host, "data_view_drop_down");
    // Tab does two things at once: it stores the highlighted row of the narrowed list, 03, and
    // moves on to qty.
    type("\t");
    EXPECT_EQ(grid->text(1, "unit"), "03");
    EXPECT_EQ(cursor(), "1 qty");
}

TEST_F(DataViewDropDown, closesOnEscapeBeforeTheWindowSeesItAndWhenLeft)
{
    press(Qt::Key_F4);
    press(Qt::Key_Down);
    press(Qt::Key_Escape);
    EXPECT_TRUE(host.unusedKeys.isEmpty());
    press(Qt::Key_Escape);
    EXPECT_EQ(host.unusedKeys, QList<int>{Qt::Key_Escape});

    // Each entry has to close the list by itself: the arrow a second time, a click on the bare
    // window, another control, another row, another definition.
    const std::function<void()> waysOut[] = {[&] { views::clickArrow(*grid, 1, "unit"); },
                                             [&] { click(&host, QPoint(3, 3)); }, [&] { focus(other); },
                                             [&] { grid->setCurrentRow(2); },
                                             [&] { grid->setDefinition("d_test_view_form"); }};
    for (const auto &leave : waysOut) {
        focus(grid);
        // Emptied once the focus is back, so that the comparison sees just this round's opening
        // and closing.
        log.clear();
        grid->setDropDownOpen(true);
        leave();
        EXPECT_EQ(takeLog(), QStringList({"opened", "closed"}));
        EXPECT_FALSE(views::openList(*grid));
    }
}

TEST_F(DataViewDropDown, whileComposingTheKeysBelongToTheInputMethodAndEscClosesTheListFirst)
{
    // The handler replaces the fixture's, so it has to write the "edit" entry itself.
    grid->onEditChanged.replace([&](int, const QString &column, const QString &text) {
        log << "edit " + text;
        grid->dropDownList(column)->setFilter("name like :typed", {{"typed", containing(text)}});
    });
    press(Qt::Key_F4);
    preedit("qian");
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab})
        press(key);
    EXPECT_TRUE(grid->isDropDownOpen());
    EXPECT_EQ(cursor(), "1 unit");
    // The text being composed is not an edit yet, so nothing but the opening is logged until
    // commit().
    EXPECT_EQ(takeLog(), QStringList({"opened"}));

    commit("千");
    EXPECT_EQ(takeLog(), QStringList({"edit 千"}));
    EXPECT_EQ(views::openList(*grid)->rowCount(), 2);
    // Three Escs go three ways: the first closes the list, the second drops the pending text, and
    // the third finds nothing to undo and reaches the window.
    press(Qt::Key_Escape);
    EXPECT_FALSE(grid->isDropDownOpen());
    EXPECT_TRUE(host.unusedKeys.isEmpty());
    EXPECT_EQ(grid->editText(), "千") << "closing the list keeps what was typed";
    press(Qt::Key_Escape);
    EXPECT_TRUE(host.unusedKeys.isEmpty()) << "the next Esc takes the typing back";
    EXPECT_FALSE(grid->hasPendingText());
    press(Qt::Key_Escape);
    EXPECT_EQ(host.unusedKeys, QList<int>{Qt::Key_Escape});
}

TEST_F(DataViewDropDown, aCodeListIsSearchedByTypingAndTakesARefusedChoiceBack)
{
    grid->setCurrentColumn("kind");
    type("bb");
    EXPECT_EQ(grid->integer(1, "kind"), 3);
    views::click(*grid, 2, "kind");
    // The click on the cell alone has opened the list here, without the arrow.
    views::click(*views::openList(*grid), 1, "display");
    EXPECT_EQ(grid->integer(2, "kind"), 1);

    // The fixture's handler reads itemAnswer at each call, so setting it now affects the next
    // choice. Row 2 holds 1, whose display is A 成品, and shows it again after the refusal.
    itemAnswer = DataView::ItemAnswer::Reject;
    type("b");
    EXPECT_EQ(grid->editText(), "A 成品");
    EXPECT_TRUE(grid->acceptText());
}

TEST_F(DataViewDropDown, worksInASmallModalWindow)
{
    auto window = std::make_unique<Window>(Window::Kind::Modal);
    window->resize(400, 40);
    auto *view = new DataView(window.get(), "d_test_view_form");
    view->setGeometry(window->rect());
    view->insertRow();
    view->setCurrentColumn("unit");
    // Registered before windows::open, because the keys have to be sent while the window is open.
    // The first Esc closes just the list; the last one finds no list open and goes to the window.
    inNextModal<Window>([&](Window &modal) {
        press(Qt::Key_F4);
        press(Qt::Key_Escape);
        EXPECT_TRUE(modal.isOpen());
        press(Qt::Key_F4);
        views::click(*views::openList(*view), 4, "name");
        EXPECT_EQ(view->text(1, "unit"), "04");
        press(Qt::Key_Escape);
    });
    windows::open(std::move(window));
}

} // namespace
