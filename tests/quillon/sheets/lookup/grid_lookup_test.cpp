/*
 * Drives the grid lookup as a user would, by keys and clicks in a real window, and checks what it
 * offers, what it writes to the cell and where its list is placed. The fixture fills the tables,
 * and open() builds the window and joins the grid's events to the lookup, so a test calls open()
 * before it touches grid or lookup. Taken values are collected as text through a callback. The
 * later tests work on the auxiliary values, both through the picker and by storing a row's values
 * directly.
 */
#include "quillon/sheets/lookup/grid_lookup.h"

#include "platform/ui/controls.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/uo_select.h"
#include "quillon/sheets/lookup/auxiliary_values.h"
#include "quillon/sheets/lookup/w_fz_lb.h"
#include "support/commit_cutter.h"
#include "support/shop_test.h"
#include "support/views.h"

using widgets::press;
using widgets::type;

namespace {

using Shape = LookupList::Shape;

class GridLookups : public ShopTest
{
protected:
    GridLookups()
    {
        // Two values belong to the unit column and one to another column, so a list of units that
        // forgot to filter by column would show three rows.
        run("delete from fz_tbl");
        run("insert into fz_tbl values ('unit', '公斤', 'GJ'), ('unit', '公升', 'GS'), ('other', '公里', "
            "'GL')");
        // Both company names have a code ending in WJ, so typing wj offers two rows, while hd or
        // hn narrows it to one. K3 carries a quote, a backslash and a tilde in its name, to show
        // that such characters are searched as plain text.
        run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('K1', '华东五金', 'HDWJ'), "
            "('K2', '华南五金', 'HNWJ'), ('K3', 'O''B\\\\~\"', 'OB')");
    }

    // Leaves the focus in the grid, whose first column, note, has no lookup. That is why the tests
    // begin with a tab or Enter to reach kh, and with two tabs to reach unit.
    void open(Shape shape, int rows = 1)
    {
        auto window = std::make_unique<Window>();
        units::resize(window.get(), 3200, 1800);
        grid = units::make<dw_keysearch>({100, 100, 2600, 1200}, window.get());
        other = units::make<LineEdit>({2750, 100, 300, 90}, window.get());
        grid->setDefinition(views::definition(QString(R"({"style": "%1", "editable": true, "columns": [
            {"name": "note", "title": "摘要", "width": 500},
            {"name": "kh", "title": "客户", "width": 500, "tag": "5"},
            {"name": "unit", "title": "单位", "width": 500, "tag": "1"},
            {"name": "kh_mc", "width": 500, "visible": false, "tab": 0}]})")
                                                  .arg(shape == Shape::Form ? "freeform" : "grid")));
        while (grid->rowCount() < rows)
            grid->insertRow();
        lookup = new GridLookup(grid);
        lookup->add({"kh", "kh_bm", "d_test_lookup_customers", "kh_mc", ";kh_mc;;memory_code"});
        lookup->setAuxiliaryColumns({"unit"});
        // The handlers are in place before the window opens and the grid gets the focus, so a cell
        // entry caused by either already reaches prepare().
        lookup->onCellEntered.replace([this, shape] { lookup->prepare(shape); });
        // Records column=value followed by the name in the list's current row. The name shows
        // which row was taken, and for a unit it adds nothing: "kh=K2华南五金" but "unit=公升".
        lookup->onTaken.replace([this](const QString &column, const QString &value) {
            taken << column + '=' + value + lookup->list().text(lookup->list().currentRow(), "kh_mc");
        });
        lookup->cb_sel->onClicked.replace([this] { lookup->pickAuxiliaryValue(); });
        grid->onKey.replace([this](const KeyPress &key) { return lookup->key(key); });
        // Enter takes the highlighted row first and then moves on with Tab. The other way round,
        // the value would be taken after the cell had been left.
        grid->onEnter.replace([this] {
            lookup->takeHighlighted();
            grid->pressKey(Qt::Key_Tab);
            return true;
        });
        widgets::open(std::move(window));
        widgets::focus(grid);
    }

    // Selects the whole cell text before typing, so each call replaces the previous pattern
    // instead of adding to it. A hidden list counts as 0 rows.
    int offeredFor(const QString &text)
    {
        press(Qt::Key_A, Qt::ControlModifier);
        type(text);
        return lookup->isShown() ? lookup->list().rowCount() : 0;
    }
    // The grid's cell rectangles are relative to the grid, which open() puts at 100, 100. The
    // shift makes them comparable with the list and buttons, measured in the window.
    QRect cell(int row, const QString &column) { return grid->cellRect(row, column).translated(100, 100); }

    dw_keysearch *grid = nullptr;
    LineEdit *other = nullptr;
    GridLookup *lookup = nullptr;
    QStringList taken;
};

TEST_F(GridLookups, InitialsDownAndEnterTakeAValueAndMoveOn)
{
    open(Shape::Form);
    type("\nwj");
    // A freshly offered list has no highlighted row, so Enter at this point would keep the typed
    // text.
    EXPECT_EQ(lookup->list().nextHighlighted(), 0);
    // With two rows offered, the keys run past both ends of the list and must finish on the
    // second, K2. Enter then takes it and moves to unit, where gs is typed.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_PageUp})
        press(key);
    type("\ngs");
    press(Qt::Key_Down);
    type("\n");
    EXPECT_EQ(taken, QStringList({"kh=K2华南五金", "unit=公升"}));
    EXPECT_EQ(grid->text(1, "kh") + grid->text(1, "unit"), "K2公升");
    EXPECT_FALSE(lookup->isShown());
}

TEST_F(GridLookups, EnterWithoutAHighlightKeepsTheTypedText)
{
    open(Shape::Form);
    type("\twj");
    press(Qt::Key_Down);
    // The backspace changes the text to "w" after a row was highlighted. The edit drops that
    // highlight, so Enter leaves "w" in the cell and takes nothing.
    type("\b\n");
    EXPECT_EQ(grid->text(1, "kh"), "w");
    EXPECT_TRUE(taken.isEmpty());
}

// If the underscore in h_w worked as a wildcard, HDWJ and HNWJ would both match. Reduced to
// letters it is hw, which no code contains, while H-N becomes HN and finds K2. The backspace case
// empties the cell, and an empty cell offers no list.
TEST_F(GridLookups, TypedTextIsOnlyEverAPattern)
{
    open(Shape::Form);
    type("\t");
    // A memory code is searched by the letters and digits of the typed text, as codes are kept.
    const std::pair<const char *, int> cases[] = {{"华", 2},  {"o'b", 1}, {"b\\", 1},    {"~\"", 1},
                                                  {"h_w", 0}, {"H-N", 1}, {"' or '", 0}, {"\b", 0}};
    for (const auto &[text, rows] : cases)
        EXPECT_EQ(offeredFor(text), rows) << text;
    ASSERT_EQ(offeredFor("hdwj"), 1);
    EXPECT_TRUE(lookup->isExactMatch("hdwj", "kh_mc;memory_code"));
    // hdw is only the beginning of HDWJ, which is enough to be offered but not to be an exact
    // match. Case does not matter, as the line above shows.
    EXPECT_FALSE(lookup->isExactMatch("hdw", "kh_mc;memory_code"));
}

TEST_F(GridLookups, RowsAreReadOnceButAFailedReadIsRepeated)
{
    open(Shape::Form);
    type("\t");
    // Renaming the column makes the read fail, which shows as an empty offer. That failure must
    // not be kept as the list's contents, or the search after renaming back would still find
    // nothing.
    run("alter table contacts_tbl rename column memory_code to gone");
    EXPECT_EQ(offeredFor("h"), 0);
    run("alter table contacts_tbl rename column gone to memory_code");
    EXPECT_EQ(offeredFor("hd"), 1);
    run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('K4', '宏达', 'HD')");
    // K4 is stored by now but was not there when the rows were read, so the count stays at 1 until
    // refresh() drops the rows held.
    EXPECT_EQ(offeredFor("hd"), 1);
    lookup->refresh();
    EXPECT_EQ(offeredFor("hd"), 2);
}

TEST_F(GridLookups, TheNameCoversItsCodeUnlessThatIsEdited)
{
    open(Shape::Form);
    const auto showsName = [this] { return grid->object("kh_mc")->visible && !grid->object("kh")->visible; };
    EXPECT_TRUE(showsName());
    // The name lies over the code, so a click on it has to lead to kh, the column that is edited.
    views::click(*grid, 1, "kh_mc");
    EXPECT_EQ(grid->currentColumn(), "kh");
    EXPECT_TRUE(lookup->cb_cx->isVisible());
    type("\t");
    EXPECT_TRUE(showsName());
    EXPECT_TRUE(lookup->cb_sel->isVisible() && !lookup->cb_cx->isVisible());
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentColumn(), "kh");
    // Leaving the grid altogether must also bring the name back, even though no other cell of the
    // grid was entered.
    widgets::click(other);
    EXPECT_TRUE(showsName());
}

TEST_F(GridLookups, ADoubleClickTakesItsRowAndTheGridKeepsTheFocus)
{
    open(Shape::Form);
    type("\twj");
    press(Qt::Key_Down);
    // Down has highlighted row 1, so getting K2 shows that the double click takes the row under
    // the mouse. Unlike Enter, it stays in the cell.
    views::doubleClick(lookup->list(), 2, "kh_mc");
    EXPECT_EQ(taken, QStringList{"kh=K2华南五金"});
    EXPECT_EQ(grid->editText(), "K2");
    EXPECT_TRUE(grid->hasFocus() && !lookup->isShown());
}

TEST_F(GridLookups, TheListHangsAtItsCellInAScrolledGridAndStaysInTheWindow)
{
    // Twelve customers share the code X, which makes a list too tall to fit below row 40.
    run("insert into contacts_tbl (kh_bm, memory_code) select concat('X', seq), 'X' from seq_1_to_12");
    open(Shape::Rows, 50);
    grid->scrollToRow(40);
    type("\tw");
    // bottomLeft() of a QRect is still inside the cell, so the offset of 1 puts the list directly
    // beneath it.
    EXPECT_EQ(units::geometry(lookup->uo_src).topLeft(), cell(40, "kh").bottomLeft() + QPoint(16, 1));
    EXPECT_EQ(units::geometry(lookup->cb_cx).y(), cell(40, "kh").y() + 4);

    ASSERT_EQ(offeredFor("x"), 12);
    // With no room below, the list moves above the cell and ends where the cell begins. It shows 8
    // of its 12 rows, and the highlight scrolls it to the rest without moving the grid's own row.
    EXPECT_EQ(units::geometry(lookup->uo_src).bottom() + 1, cell(40, "kh").y());
    EXPECT_EQ(lookup->list().lastVisibleRow(), 8);
    for (int row = 1; row <= 12; ++row)
        press(Qt::Key_Down);
    EXPECT_EQ(lookup->list().lastVisibleRow(), 12);
    EXPECT_EQ(grid->currentRow(), 40);
    widgets::screenshot(grid->window(), "lookup_in_grid");

    // Scrolling moves the cell away from under the list and button, so both have to disappear.
    grid->scrollPages(-2);
    EXPECT_FALSE(lookup->isShown() || lookup->cb_cx->isVisible());
}

TEST_F(GridLookups, ThePickerWritesTheChosenValue)
{
    open(Shape::Form);
    type("\t\t");
    // The steps are registered before the click that opens the picker, and run while it is open.
    widgets::inNextModal<w_fz_lb>([](w_fz_lb &picker) {
        EXPECT_EQ(picker.dw_1->rowCount(), 2);
        widgets::screenshot(&picker, "w_fz_lb");
        type("gs\n");
    });
    widgets::click(lookup->cb_sel);
    EXPECT_EQ(grid->text(1, "unit"), "公升");

    widgets::inNextModal<w_fz_lb>([this](w_fz_lb &picker) {
        type("箱");
        widgets::clickButton(&picker, "增加(A)");
        views::click(*picker.dw_1, picker.dw_1->findValue("fz_value", "公斤"), "fz_value");
        // The answer is queued before the press, because the button asks its question at once.
        dialogs.answer(dialogs::Answer::Yes);
        widgets::clickButton(&picker, "删除(D)");
        press(Qt::Key_Escape);
    });
    widgets::click(lookup->cb_sel);
    EXPECT_EQ(grid->text(1, "unit"), "公升");
    // The lookup offers the new value by its initial x and no longer the deleted one, without a
    // call to refresh() here.
    EXPECT_EQ(offeredFor("x"), 1);
    EXPECT_EQ(offeredFor("gj"), 0);
}

// 增加 and 删除 with their commit cut: told at once where the server answers again, else found out by the
// next click. Either way the picker then shows the list as it is stored, as after an answered commit.
TEST_F(GridLookups, ThePickersAdditionAndDeletionAreToldAsTheyWent)
{
    using Lost = CommitCutter::Lost;
    using Then = CommitCutter::Then;
    // Lost::Answer means the change was stored but its confirmation was cut off; Lost::Request
    // means it was not stored. An addition that failed keeps 箱 typed, and the list, narrowed by
    // it, is empty: ":箱".
    const struct {
        QString button;
        Lost lost;
        Then then;
        QStringList told;
        QString shown; // the values listed, and what stays typed
    } cases[] = {
        {"增加(A)", Lost::Answer, Then::ServerAnswers, {}, "公升 公斤 箱:"},
        {"增加(A)", Lost::Request, Then::ServerAnswers, {"保存失败"}, ":箱"},
        {"增加(A)",
         Lost::Answer,
         Then::ServerAway,
         {DbError::unansweredText(), unanswered_commit::settledText("保存", true)},
         "公升 公斤 箱:"},
        {"增加(A)",
         Lost::Request,
         Then::ServerAway,
         {DbError::unansweredText(), unanswered_commit::settledText("保存", false, false)},
         ":箱"},
        {"删除(D)", Lost::Answer, Then::ServerAnswers, {}, "公升:"},
        {"删除(D)", Lost::Request, Then::ServerAnswers, {"删除失败"}, "公升 公斤:"},
        {"删除(D)",
         Lost::Answer,
         Then::ServerAway,
         {DbError::unansweredText("删除"),
          unanswered_commit::settledText("删除", true) + '\n' + unanswered_commit::pressEndedText()},
         "公升:"},
        {"删除(D)",
         Lost::Request,
         Then::ServerAway,
         {DbError::unansweredText("删除"),
          unanswered_commit::settledText("删除", false) + '\n' + unanswered_commit::pressEndedText()},
         "公升 公斤:"},
    };
    open(Shape::Form);
    type("\t\t");
    CommitCutter network;
    for (const auto &test : cases) {
        SCOPED_TRACE(int(&test - cases));
        // Each case starts from the same two values, as the one before may have added or deleted
        // one.
        run("delete from fz_tbl where fz_column = 'unit'");
        run("insert into fz_tbl values ('unit', '公斤', 'GJ'), ('unit', '公升', 'GS')");
        QString shown;
        widgets::inNextModal<w_fz_lb>([&](w_fz_lb &picker) {
            if (test.button.startsWith("删除")) {
                views::click(*picker.dw_1, picker.dw_1->findValue("fz_value", "公斤"), "fz_value");
                dialogs.answer(dialogs::Answer::Yes);
            } else {
                type("箱");
            }
            network.cutNextSave(test.lost, test.then);
            widgets::clickButton(&picker, test.button);
            // With the server away, the outcome is only learned at the next click, so this click
            // must come before the list is read.
            if (test.then == Then::ServerAway)
                widgets::click(picker.sle_1);
            QStringList listed;
            for (int row = 1; row <= picker.dw_1->rowCount(); ++row)
                listed << picker.dw_1->text(row, "fz_value");
            shown = listed.join(' ') + ':' + picker.sle_1->text();
            if (test.then == Then::ServerAway && test.lost == Lost::Answer && test.button.startsWith("增加"))
                widgets::screenshot(&picker, "w_fz_lb_found_stored");
            press(Qt::Key_Escape);
        });
        widgets::click(lookup->cb_sel);
        // The question asked before a deletion is left out, so that only messages about the
        // outcome are compared.
        EXPECT_EQ(dialogs.takeTexts().filter(QRegularExpression("^(?!确定要删除)")), test.told);
        EXPECT_EQ(shown, test.shown);
    }
}

TEST_F(GridLookups, NewAuxiliaryValuesAreStoredOnceAndAFailureIsReported)
{
    open(Shape::Form);
    grid->setItem(1, "note", "坏");
    grid->setItem(1, "kh", "  ");
    grid->setItem(1, "unit", " 纸箱 ");
    // The blank kh is skipped and the unit, named twice, is stored once, with its spaces kept and
    // its initials ZX added.
    EXPECT_EQ(auxiliary_values::addRow(*grid, 1, {"kh", "unit", "unit"}, {"a", "a", "a"}), 1);
    run("create trigger refuse before insert on fz_tbl for each row "
        "if new.fz_value = '坏' then signal sqlstate '45000'; end if");
    // The trigger refuses the first value, so the result is -1, yet the unit after it is still
    // stored under b.
    EXPECT_EQ(auxiliary_values::addRow(*grid, 1, {"note", "unit"}, {"b", "b"}), -1);
    EXPECT_EQ(rows("select * from fz_tbl where fz_column in ('a', 'b') order by 1"),
              QList<ValueList>({{"a", " 纸箱 ", "ZX"}, {"b", " 纸箱 ", "ZX"}}));
}

} // namespace
