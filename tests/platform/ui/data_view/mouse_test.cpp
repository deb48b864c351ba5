/*
 * Sends clicks, drags, wheel turns, tool tips and context menus to the grid and the form and
 * checks which row and object each one hits. The handlers write their hits into the fixture's log,
 * so one comparison covers both the order of the events and the absence of others. Rectangles from
 * cellRect() are in the view's own units and go through units::toPixels() before they serve as
 * mouse positions.
 */
#include "platform/core/units.h"
#include "platform/ui/data_view/view_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QToolTip>

using namespace widgets;

namespace {

class DataViewMouse : public ViewFixture
{
protected:
    void note(Event<void(const Hit &)> &event, const QString &name)
    {
        // The name is captured by value because the handler outlives this call, and with it the
        // temporary string made from the literal.
        event.extend([this, name](const Hit &hit) {
            log << QString("%1 %2 %3").arg(name).arg(hit.row).arg(hit.object);
        });
    }
};

TEST_F(DataViewMouse, clicksMoveTheCursorAndReachTheHandlersAlsoThroughTheEditor)
{
    start();
    note(grid->onClicked, "click");
    note(grid->onDoubleClicked, "double");
    note(grid->onRightClicked, "right");
    views::doubleClick(*grid, 2, "qty");
    // The right click opens the text menu, so something has to be ready to receive it beforehand.
    inNextMenu([](QMenu &) {});
    rightClick(grid, views::centreOf(*grid, 2, "qty"));
    views::click(*grid, 0, "name_t");
    views::click(*grid, 3, "id");
    EXPECT_EQ(takeLog(),
              QStringList({"click 2 qty", "double 2 qty", "right 2 qty", "click 0 name_t", "click 3 id"}));
    // The click on id moved the row but not the column, since the cursor does not enter id. The
    // click on the title in row 0 moved neither.
    EXPECT_EQ(cursor(), "3 qty");

    views::click(*grid, 1, "name");
    EXPECT_EQ(grid->selectedEditText(), "产品1");
    // The first click into a cell selects its whole text; the second one sets the caret, so the 0
    // is appended instead of replacing 产品1.
    views::click(*grid, 1, "name");
    type("0");
    EXPECT_EQ(grid->editText(), "产品10");
}

TEST_F(DataViewMouse, checkBoxesRadioButtonsAndButtons)
{
    start();
    note(form->onButtonClicked, "button");
    views::click(*form, 1, "kind");
    EXPECT_EQ(form->integer(1, "kind"), 2);
    press(Qt::Key_Right);
    EXPECT_EQ(form->integer(1, "kind"), 3);
    views::click(*form, 1, "gift");
    // Setting gift to Y has protected kind, so this click, which chose 2 before, must leave the 3
    // alone.
    views::click(*form, 1, "kind");
    EXPECT_EQ(form->text(1, "gift"), "Y");
    EXPECT_EQ(form->integer(1, "kind"), 3) << "protected for a gift";

    const QPoint button = views::centreOf(*form, 1, "b_pick");
    hover(form, button);
    EXPECT_EQ(form->cursor().shape(), Qt::PointingHandCursor);
    // Pressed on the button but released 60 pixels below it, which does not count as a click. The
    // single log entry comes from the next line.
    drag(form, button, button + QPoint(0, 60));
    click(form, button);
    EXPECT_EQ(takeLog(), QStringList({"button 1 b_pick"}));
}

TEST_F(DataViewMouse, columnsAreResizedAndDraggedWithoutCountingAsClicks)
{
    start();
    note(grid->onClicked, "click");
    grid->onColumnsRearranged.extend([&] { log << "rearranged"; });
    // The row is 0 because titles stand above the first data row.
    const QRect title = units::toPixels(grid->cellRect(0, "name_t"));
    const QPoint edge(title.right(), title.center().y());
    drag(grid, edge, edge - QPoint(35, 0));
    EXPECT_EQ(grid->object("name_t")->width, 400);
    // Narrowing a title narrows its column too, and the columns to the right move up.
    EXPECT_EQ(grid->object("unit")->x, grid->object("name")->x + 400);

    drag(grid, views::centreOf(*grid, 0, "name_t"), views::centreOf(*grid, 0, "qty_t"));
    EXPECT_EQ(grid->object("name_t")->x, grid->object("qty")->x + grid->object("qty")->width);
    // The order of the tab stops follows the new places of the columns.
    EXPECT_EQ(grid->tabColumns(1), QStringList({"unit", "qty", "name", "due", "gift", "kind"}));
    EXPECT_EQ(takeLog(), QStringList({"rearranged", "rearranged"}));
}

TEST_F(DataViewMouse, positionsFollowScrollingAndHiddenColumns)
{
    // Made narrow before the rows are shown, so that kind can be reached by scrolling sideways and
    // the title has to scroll along with it.
    grid->resize(250, 190);
    start(50);
    grid->modify("unit").visible = false;
    grid->setCurrentRow(40);
    grid->setCurrentColumn("kind");
    const QRect cell = grid->cellRect(40, "kind");
    EXPECT_TRUE(grid->rect().contains(units::toPixels(cell)));
    const Hit hit = grid->hitAt(cell.center());
    EXPECT_EQ(hit.row, 40);
    EXPECT_EQ(hit.object, "kind");
    EXPECT_EQ(grid->hitAt({cell.center().x(), 40}).object, "kind_t");
    // Both cells are shifted by the same amount when scrolled, so their difference does not depend
    // on the scroll position.
    EXPECT_NEAR(grid->cellRect(40, "qty").x() - grid->cellRect(40, "name").x(), 560, 1);
}

TEST_F(DataViewMouse, thePointerAndTheFocusAreReported)
{
    start();
    note(grid->onMouseMoved, "move");
    grid->onFocusIn.extend([&] { log << "in"; });
    grid->onFocusOut.extend([&] { log << "out"; });
    hover(grid, views::centreOf(*grid, 2, "qty"));
    hover(grid, views::centreOf(*grid, 0, "name_t"));
    focus(other);
    views::click(*grid, 3, "name");
    // The click on row 3 may report pointer moves of its own; they are taken out, since just the
    // two hovers matter here.
    log.removeIf([](const QString &entry) { return entry.startsWith("move 3"); });
    EXPECT_EQ(takeLog(), QStringList({"move 2 qty", "move 0 name_t", "out", "in"}));
    EXPECT_EQ(cursor(), "3 name");
}

TEST_F(DataViewMouse, theWheelScrollsUnlessSwallowedAndTipsAreShown)
{
    start(50);
    grid->onScrolled.extend([&] { log << QString::number(grid->firstVisibleRow()); });
    // Swallows turns with a positive delta. The first turn scrolls from row 1 to 4, the second is
    // stopped, and the third goes on to 7; unswallowed, the second would have led back to 1.
    grid->onWheel.replace([](int delta) { return delta > 0; });
    for (const int delta : {-120, 120, -120}) {
        QWheelEvent wheel({50, 50}, {}, {}, {0, delta}, {}, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid, &wheel);
    }
    EXPECT_EQ(takeLog(), QStringList({"4", "7"}));
    EXPECT_EQ(grid->currentRow(), 1);

    const QPoint name = views::centreOf(*form, 1, "name");
    QHelpEvent rest(QEvent::ToolTip, name, form->mapToGlobal(name));
    QApplication::sendEvent(form, &rest);
    EXPECT_EQ(QToolTip::text(), "产品的全称");
}

TEST_F(DataViewMouse, rowsAcrossAreHitByPlaceAndAViewWithoutFocusPolicyLeavesTheFocus)
{
    start();
    // Two rows stand side by side: "first" shows the row of the line and "second", through its
    // rowOffset, the row after it. With three rows, the place beside row 3 is empty.
    grid->setDefinition(views::definition(R"({"style": "across", "rowsAcross": 2,
        "columns": [{"name": "name"}], "rows": [["甲"], ["乙"], ["丙"]],
        "objects": [{"name": "first", "column": "name", "x": 0, "width": 400},
                    {"name": "second", "column": "name", "x": 500, "width": 400, "rowOffset": 1}]})"));
    grid->setFocusPolicy(Qt::NoFocus);
    focus(other);
    note(grid->onClicked, "click");
    views::click(*grid, 3, "first");
    views::click(*grid, 2, "second");
    // Hits the empty place, so row 0 and no object are reported and the current row stays 2.
    views::click(*grid, 3, "second");
    EXPECT_EQ(takeLog(), QStringList({"click 3 first", "click 2 second", "click 0 "}));
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(DataViewMouse, theTextMenuCutsAndPastesWithinTheCurrentRow)
{
    start();
    const auto choose = [this](const char *column, const char *command) {
        // Prepared before the right click, because the menu opens during that click.
        chooseInNextMenu({command});
        rightClick(grid, views::centreOf(*grid, 1, column));
    };
    choose("name", "剪切(T)");
    EXPECT_EQ(QApplication::clipboard()->text(), "产品1");
    // Cutting counts as an edit that leaves an empty text.
    EXPECT_EQ(takeLog(), QStringList{"edit "});

    QApplication::clipboard()->setText("螺丝\tM8\r\n"); // two cells of a spreadsheet
    choose("name", "粘贴(P)");
    inNextMenu([](QMenu &menu) { screenshot(&menu, "text_menu"); });
    rightClick(grid, views::centreOf(*grid, 1, "qty"));
    // The tab between the cells has become a space and the line break at the end is gone. The text
    // is stored because the right click on qty moved the cursor out of name.
    EXPECT_EQ(grid->text(1, "name"), "螺丝 M8");
    EXPECT_EQ(cursor(), "1 qty");

    // No menu: another row, a check box, and a view that has a menu of its own.
    rightClick(grid, views::centreOf(*grid, 2, "name"));
    rightClick(grid, views::centreOf(*grid, 1, "gift"));
    grid->setContextMenuPolicy(Qt::NoContextMenu);
    rightClick(grid, views::centreOf(*grid, 1, "name"));
    // The right click on gift still moved the cursor, but with the menu policy switched off the
    // one on name did not.
    EXPECT_EQ(cursor(), "1 gift");
}

} // namespace
