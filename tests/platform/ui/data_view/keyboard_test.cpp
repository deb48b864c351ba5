/*
 * Drives the grid and the form with keys alone and checks where the cursor, the scroll position
 * and the unused keys end up. The grid moves between cells and rows and hands Tab on at its end;
 * the form keeps its row and lets such keys through to the window. Typed characters replace the
 * text of a cell that was just entered.
 */
#include "platform/ui/data_view/view_fixture.h"

using namespace widgets;

namespace {

using DataViewKeys = ViewFixture;

TEST_F(DataViewKeys, tabSkipsProtectedCellsAndEndsInTheNextControl)
{
    start(2);
    grid->onRowFocusChanged.extend([&](int row) { log << QString("row %1").arg(row); });
    grid->onItemFocusChanged.extend([&](int, const QString &column) { log << column; });
    // Four tabs reach gift and the space sets it to Y, which protects kind in that row. The fifth
    // tab therefore goes straight to name of row 2.
    type("\t\t\t\t \t");
    EXPECT_EQ(takeLog(), QStringList({"unit", "qty", "due", "gift", "changed 1 gift Y", "row 2", "name"}));

    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(cursor(), "1 gift");
    // From gift of row 1, six tabs pass name, unit, qty, due and gift of row 2 and stop in kind,
    // which is open there because gift is not set.
    type("\t\t\t\t\t\t");
    EXPECT_EQ(cursor(), "2 kind");
    type("\t");
    EXPECT_TRUE(other->hasFocus());
    type("\t");
    EXPECT_TRUE(form->hasFocus());
    EXPECT_EQ(form->currentColumn(), "name");
}

TEST_F(DataViewKeys, rowKeysMoveAndScroll)
{
    start(100);
    // The first visible row is still 1, so the last visible row is also the number of rows on a
    // page.
    const int page = grid->lastVisibleRow();
    type("a\n");
    EXPECT_EQ(grid->text(1, "name"), "a");
    EXPECT_EQ(cursor(), "2 name");
    press(Qt::Key_PageDown);
    EXPECT_EQ(grid->currentRow(), 2 + page);
    EXPECT_EQ(grid->firstVisibleRow(), 1 + page);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->lastVisibleRow(), 100);
    press(Qt::Key_Up);
    EXPECT_EQ(grid->editText(), "产品99");
    // Scrolling leaves the current row at 99, and the oversized step stops at row 1.
    EXPECT_EQ(grid->scrollPages(-1000), 1);
    type("b");
    EXPECT_EQ(grid->lastVisibleRow(), 99) << "typing brings the cell back";
}

TEST_F(DataViewKeys, aFormStaysInItsRowAndLeavesUnusedKeysToTheWindow)
{
    start();
    focus(form);
    type("a");
    const QList<int> keys{Qt::Key_F4,       Qt::Key_F5,     Qt::Key_Down,
                          Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Escape};
    for (const int key : keys)
        press(Qt::Key(key));
    press(Qt::Key_S, Qt::AltModifier);
    // The keys arrive in the order pressed. Esc is among them because the typed "a" has been
    // accepted by then; pending text would have used it up.
    EXPECT_EQ(host.unusedKeys, keys + QList<int>{Qt::Key_S});
    EXPECT_EQ(form->currentRow(), 1);
    EXPECT_EQ(form->text(1, "name"), "a");

    form->setCurrentRow(3);
    EXPECT_EQ(form->firstVisibleRow(), 3);
    EXPECT_EQ(form->lastVisibleRow(), 3);
}

TEST_F(DataViewKeys, handlersSwallowKeysAndTurnEnterIntoTab)
{
    start();
    grid->onKey.replace([](const KeyPress &key) { return key.key == Qt::Key_Down || key.key == Qt::Key_X; });
    // The comma operator sends Tab first and then returns true, which marks Enter as handled.
    grid->onEnter.replace([&] { return grid->pressKey(Qt::Key_Tab), true; });
    press(Qt::Key_Down);
    type("axb");
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(cursor(), "1 unit");
    EXPECT_EQ(grid->text(1, "name"), "ab");
}

TEST_F(DataViewKeys, aListWithoutEditableCellsIsBrowsed)
{
    // Changed before start(), so the view is shown read-only from the beginning.
    grid->modifyDefinition().readOnly = true;
    start(30);
    press(Qt::Key_Down);
    type("a ");
    // There is a current row but no current column, hence the empty name after the 2.
    EXPECT_EQ(cursor(), "2 ");
    press(Qt::Key_End);
    EXPECT_EQ(grid->currentRow(), 30);
    views::click(*grid, 29, "gift");
    EXPECT_EQ(grid->currentRow(), 29);
    EXPECT_TRUE(log.isEmpty());
    type("\t");
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(DataViewKeys, aDateIsTypedWithoutSeparatorsAndCorrectedInPlace)
{
    start();
    grid->setCurrentColumn("due");
    // The x is dropped, the hyphens are supplied, and the 9 finds the date complete.
    type("2024x03059");
    EXPECT_EQ(grid->editText(), "2024-03-05");
    // Puts the caret before the fourth character. The digits then overwrite: 5 makes 2025, and 12
    // steps over the hyphen and replaces 03.
    grid->selectEditText(4, 0);
    type("512");
    EXPECT_EQ(grid->editText(), "2025-12-05");
    type("\t");
    EXPECT_EQ(grid->item(1, "due"), Value(QDate(2025, 12, 5)));
}

} // namespace
