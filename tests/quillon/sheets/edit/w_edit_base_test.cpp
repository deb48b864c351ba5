/*
 * Opens an editing window over a list of people and checks what its toolbar, its form and the
 * database do together. The fixture refills person_tbl, retrieves the list, lets the form share
 * the list's rows and opens the window on one of them, so that an edit made in the form can be
 * read back through the list. Tests then type keys, click toolbar buttons by caption and compare
 * the list, the message texts and the table. Answers to questions, picked files and handlers for
 * modal windows have to be set up before the click that needs them. Later tests go on to closing,
 * printing, lookups in a grid and rights.
 */
#include "quillon/sheets/edit/w_edit_base.h"

#include "platform/ui/controls.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/uo_select.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "support/commit_cutter.h"
#include "support/pdf.h"
#include "support/scripted_printer.h"
#include "support/shop_test.h"
#include "support/spreadsheets.h"
#include "support/test_frame.h"
#include "support/toolbar.h"
#include "support/views.h"

using dialogs::Answer;
using widgets::type;

namespace {

// The buttons left enabled while a record has unsaved edits, written as enabled() returns them: in
// toolbar order, with a blank between. The comparison is by text, so a button added to the toolbar
// or moved there has to be changed here too.
const QString editing = "保存 取消 栏目 关闭";

class EditWindow : public ShopTest
{
protected:
    EditWindow()
    {
        // stored() reads the whole table, so a person who was there before would show up in each
        // expected text.
        run("delete from person_tbl");
        run("insert into person_tbl (person_bm, person_mc) values ('P1', '张三'), ('P2', '李四'), ('P3', "
            "'王五')");
    }

    // Not modal, so that a test reads from top to bottom. Without a definition, the form has the list's.
    void open(int row = 1, const QString &definition = "d_test_edit_people")
    {
        // Reading again on each call lets a test change the table after the fixture is built, or
        // open a second window, and still start from the stored rows.
        list.retrieve();
        list.setCurrentRow(row);
        list.highlightOnly(row);
        auto made = std::make_unique<w_edit_base>();
        made->setKind(Window::Kind::Main);
        made->is_max_tbl = "person_tbl";
        made->is_key_column = "person_bm";
        made->is_key_cnname = "person_mc";
        // form stays set when the window closes, while window turns null once the object is
        // deleted. A test that goes on after closing has to open again before it uses form.
        form = made->dw_browse;
        if (definition.isEmpty())
            form->setDefinition(list.definition());
        else
            form->setDefinition(definition);
        // From here on the form and the list work on the same rows, so a row number means the same
        // in both and an edit in one marks the row as changed in the other.
        form->shareFrom(list);
        form->scrollToRow(row);
        window = widgets::open(std::move(made), Parcel::of<RowStore *>(&list));
    }

    void click(const QString &button) { toolbar::click(*window->dw_toolbar, button); }
    // The captions come as one text in which an empty part is a separator, as in "取消||新增".
    // Skipping empty parts drops these; then the disabled buttons are removed and the rest joined
    // with blanks.
    QString enabled() const
    {
        QStringList buttons = toolbar::captions(*window->dw_toolbar).split('|', Qt::SkipEmptyParts);
        buttons.removeIf(
            [this](const QString &text) { return !toolbar::isEnabled(*window->dw_toolbar, text); });
        return buttons.join(' ');
    }
    // Code and name run together, in the order of the ids. A recoded record therefore keeps its
    // place: P1 renamed to p1 gives "p1张三,P2李四,P3王五", and a new record comes last.
    Value stored() { return value("select group_concat(person_bm, person_mc order by id) from person_tbl"); }

    RowStore list{"d_test_edit_people", &sqlca()};
    QPointer<w_edit_base> window;
    dw_keysearch *form = nullptr;
};

TEST_F(EditWindow, NavigationMovesTheListsHighlightAndSetsTheButtons)
{
    open();
    EXPECT_EQ(toolbar::captions(*window->dw_toolbar),
              "保存|取消||新增|复制新增||栏目||打印|导出||首条|上一条|下一条|末条||关闭");
    // Each step starts where the one before ended: from row 1 to 2, 3, 2 and back to 1. On row 3
    // of 3 the buttons for next and last are off, on row 1 those for first and previous.
    const std::tuple<const char *, int, const char *> steps[] = {{"下一条", 2, "首条 上一条 下一条 末条"},
                                                                 {"末条", 3, "首条 上一条"},
                                                                 {"上一条", 2, "首条 上一条 下一条 末条"},
                                                                 {"首条", 1, "下一条 末条"}};
    for (const auto &[button, row, navigation] : steps) {
        click(button);
        EXPECT_EQ(form->currentRow(), row);
        EXPECT_EQ(list.nextHighlighted(), row);
        // The search goes on below the given row, and 0 means that it found nothing. Together with
        // the line before, this shows that no row but the current one is highlighted.
        EXPECT_EQ(list.nextHighlighted(row), 0);
        EXPECT_EQ(enabled(), QString("新增 复制新增 栏目 打印 导出 %1 关闭").arg(navigation));
    }
    // Keys that run past the last field, or that would page through a list, must not leave the
    // record; only the toolbar moves to another one in this form.
    type("\n\n\n\t");
    widgets::press(Qt::Key_Down);
    widgets::press(Qt::Key_PageDown);
    EXPECT_EQ(form->currentRow(), 1);
}

TEST_F(EditWindow, TypingStartsEditingAndSavingEndsIt)
{
    open(2);
    // Enter leaves the code untouched and goes on to the name, which the typed text replaces.
    type("\n 赵六 ");
    EXPECT_EQ(enabled(), editing);
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    // The save derives the memory code from the name, here the initials of its two characters. The
    // blanks typed round the name leave no trace in it.
    EXPECT_EQ(value("select memory_code from person_tbl where person_bm = 'P2'"), "ZL");
    EXPECT_FALSE(window->ib_updatemaxvalue || toolbar::isEnabled(*window->dw_toolbar, "保存"));
    // Saving with nothing changed counts as a success and stays silent.
    EXPECT_EQ(window->ue_save(), 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(EditWindow, ATakenCodeIsRefusedForANewAndForARecodedRecord)
{
    open();
    type("P2");
    click("保存");
    // After the refusal the cursor still stands behind P2, so two backspaces empty the cell. The
    // new code differs from the record's own P1 only in case, which must not count as taken.
    type("\b\bp1");
    click("保存");
    click("新增");
    type("P3\n赵六");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList({"编码【P2】已经存在，请重新输入", "保存成功", "编码【P3】已经存在，请重新输入"}));
    // The recoded record is stored and the refused new one is not; its row stays in the form,
    // still being edited.
    EXPECT_EQ(stored(), "p1张三,P2李四,P3王五");
    EXPECT_EQ(enabled(), editing);
}

// The set's unique key folds case but not width: the form's check refuses a code that is a stored one in
// either, and the record keeps its own code in another width.
TEST_F(EditWindow, ACodeThatDiffersFromATakenOneOnlyInCaseOrWidthIsRefused)
{
    run("insert into person_tbl (person_bm, person_mc) values ('KH0003', '赵六')");
    open(2); // 张三, listed after KH0003
    // Holds what the cell contains, so that the next round can send one backspace for each
    // character: two for P1, six for a code such as kh0003.
    QString typed = "P1";
    for (const QString &code : QStringList{"ＫＨ０００３", "ｋｈ０００３", "kh0003", "Ｐ２"}) {
        type(QString(typed.size(), '\b') + code);
        click("保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"编码【" + code + "】已经存在，请重新输入"})
            << code.toStdString();
        typed = code;
    }
    type(QString(typed.size(), '\b') + "KH0004");
    click("保存");
    // The record now owns KH0004, so the same code in lower case and full width is its own and is
    // accepted as typed.
    type("\b\b\b\b\b\bｋｈ０００４");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList({"保存成功", "保存成功"}));
    EXPECT_EQ(stored(), "ｋｈ０００４张三,P2李四,P3王五,KH0003赵六");
}

TEST_F(EditWindow, ACopyHasNeitherTheCodeNorTheIdentityOfItsSource)
{
    open(2);
    click("复制新增");
    // The copy is added behind the three rows, and its code is left empty because it has to be
    // unique.
    EXPECT_EQ(form->text(4, "person_bm"), "");
    type("P4");
    click("保存");
    // A fourth row appears and P2 stays as it was. Had the copy kept the identity of its source,
    // the save could not have added a record of its own.
    EXPECT_EQ(stored(), "P1张三,P2李四,P3王五,P4李四");
    // Both flags are set after a new record has been saved; after a changed record
    // ib_updatemaxvalue stays false.
    EXPECT_TRUE(window->ib_updatemaxvalue && window->ib_addrow);
    EXPECT_EQ(list.nextHighlighted(), 4);
}

TEST_F(EditWindow, UndoRestoresAStoredRecordAndRemovesANewOne)
{
    open(2);
    // The third text is still open in its cell when undo is clicked, and is longer than the cell
    // accepts. Undo has to drop it along with the two edits already taken over.
    type("X\nY\ntoo long");
    click("取消");
    // The text of the open cell is added to code and name, so anything left over from the typing
    // would make the sum longer than "P2李四".
    EXPECT_EQ(list.text(2, "person_bm") + list.text(2, "person_mc") + form->editText(), "P2李四");
    // An added row and a copied row go the same way: undo takes them out, and the highlight
    // returns to row 2, where the command was given.
    for (const char *command : {"新增", "复制新增"}) {
        click(command);
        EXPECT_EQ(enabled(), editing);
        click("取消");
        EXPECT_EQ(list.rowCount(), 3);
        EXPECT_EQ(list.nextHighlighted(), 2);
    }
    EXPECT_FALSE(list.hasChanges());
}

TEST_F(EditWindow, AFailedSaveKeepsTheEditsForAnotherTry)
{
    // Only this one name is refused, so the same record can be stored as soon as its name is
    // changed.
    run("create trigger refuse before insert on person_tbl for each row "
        "if new.person_mc = '坏' then signal sqlstate '45000'; end if");
    open();
    click("新增");
    type("P4\n坏");
    click("保存");
    // The database's own text comes first, with its error number in brackets, and then the
    // window's message.
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{"Unhandled user-defined exception condition[1644]", "保存失败"}));
    EXPECT_EQ(enabled(), editing);
    // The cursor is still behind the refused name, so one backspace removes it. The text that
    // follows has 8 characters where 4 are accepted, and the save stops at it.
    type("\b好\ntoo long");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"你最后的录入非法!\n最多只能输入 4 个字符。"});
    // A character that shows nothing is refused as it comes, named with its place; one that stands in the
    // cell all the same is named so by the save, as a Tab names it.
    type("\b\b\b\b\b\u200b");
    // Five backspaces cut the 8 characters of "too long" down to "too", so the refused character
    // would have been the fourth.
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"不能输入看不见的字符（第 4 个字符，U+200B）。"});
    EXPECT_EQ(form->editText(), "too");
    // Setting the text directly passes by the check made on typing, which is how such a character
    // can stand in the cell.
    form->setEditText("too\u200b");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"你最后的录入非法!\n不能输入看不见的字符（第 4 个字符，U+200B）。"});
    // Removing the invisible character leaves the three of "too", within the limit of 4, so this
    // save goes through.
    type("\b");
    click("保存");
    EXPECT_EQ(stored(), "P1张三,P2李四,P3王五,P4好");
}

TEST_F(EditWindow, UndoingANewRecordThatFailedToSaveReturnsToTheRecordBefore)
{
    // Refuses each insert, so the new record never gets stored and undo meets a row that has been
    // through a failed save.
    run("create trigger refuse before insert on person_tbl for each row signal sqlstate '45000'");
    open(2);
    click("新增");
    type("P4\n赵六");
    click("保存");
    click("取消");
    EXPECT_EQ(form->rowCount(), 3);
    // Back to row 2, from which the new record was started, and not to row 3, the neighbour of the
    // removed row.
    EXPECT_EQ(form->currentRow(), 2);
    EXPECT_EQ(list.nextHighlighted(), 2);
}

// The box that finds out speaks of the screen only where the window is still there once the click has run.
TEST_F(EditWindow, AFailedCommitIsAFailedSave)
{
    CommitCutter network;
    // Each case is the button clicked after a save whose commit got no answer, the messages that
    // click brings, and the table afterwards. The first case stores nothing, so the second starts
    // from P1 again.
    const struct {
        QString next;
        QStringList told;
        QString stored;
    } cases[] = {
        {"关闭", {"上次的保存没有完成。", "数据已修改，是否需要保存"}, "P1张三,P2李四,P3王五"},
        // The box comes once this save has stored the edits.
        {"保存", {"上次的保存没有完成。", "保存成功"}, "P9张三,P2李四,P3王五"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.next.toStdString());
        open();
        type("P9");
        // The commit is lost on its way to the server, so nothing is stored. The save reports -1
        // and the row stays marked as changed, which keeps the edits for the next click.
        network.cutNextSave(CommitCutter::Lost::Request, CommitCutter::Then::ServerAway);
        EXPECT_EQ(window->ue_save(), -1);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
        EXPECT_EQ(list.rowState(1), RowState::Changed);
        // Only closing asks a question here. With No the edits are dropped and the table keeps P1.
        if (test.next == "关闭")
            dialogs.answer(Answer::No);
        click(test.next);
        EXPECT_EQ(dialogs.takeTexts(), test.told);
        EXPECT_EQ(stored(), test.stored);
        EXPECT_EQ(window && window->isOpen(), test.next == "保存");
        if (window)
            window->close();
    }
}

TEST_F(EditWindow, ClosingAsksAboutTheChangedRecord)
{
    open();
    type("P2");
    // Cancel keeps the window open. Yes tries to save, but P2 belongs to another record, so the
    // save is refused and the window has to stay as well.
    for (const Answer answer : {Answer::Cancel, Answer::Yes}) {
        dialogs.answer(answer);
        click("关闭");
        ASSERT_TRUE(window && window->isOpen());
    }
    dialogs.answer(Answer::No);
    click("关闭");
    EXPECT_FALSE(window);
    EXPECT_EQ(dialogs.lastText(), "数据已修改，是否需要保存");
    // Closing without saving also puts the shared row back; otherwise the list would go on showing
    // P2.
    EXPECT_EQ(list.text(1, "person_bm"), "P1");
    EXPECT_FALSE(list.hasChanges());

    open();
    // A new record into which nothing was typed leaves the list again at closing, so three rows
    // remain.
    click("新增");
    click("关闭");
    EXPECT_EQ(list.rowCount(), 3);

    open();
    click("新增");
    type("P4\n赵六");
    dialogs.answer(Answer::Yes);
    click("关闭");
    EXPECT_FALSE(window);
    EXPECT_EQ(stored(), "P1张三,P2李四,P3王五,P4赵六");
}

TEST_F(EditWindow, PrintsAndExportsOnlyTheCurrentRecord)
{
    ScriptedPrinter printer;
    open(2);
    click("打印");
    click("下一条");
    click("打印");
    // The test ends here unless there are two jobs, since the second one is read next.
    ASSERT_EQ(printer.jobs.size(), 2);
    // The first job was printed on row 2, the second after moving to row 3, so only 王五 may stand
    // on this page.
    const pdf::Page page = pdf::read(printer.jobs[1].file).value(0);
    EXPECT_TRUE(page.has("王五") && !page.has("李四")) << page.text().toStdString();

    // The form's tag finds its way into the file name offered for the export.
    form->tag = "职员";
    dialogs.pickFile(folder.path() + "/one.xls");
    click("导出");
    EXPECT_TRUE(dialogs.fileRequests.value(0).path.contains("职员"));
    const QString exported = spreadsheets::rowsOf(folder.path() + "/one.xls").join('\n');
    EXPECT_TRUE(exported.contains("王五") && !exported.contains("李四")) << exported.toStdString();
}

TEST_F(EditWindow, WithoutRowsTheCommandsDoNothing)
{
    run("delete from person_tbl");
    // Row 0 means no current row. None of the buttons may add a row, fail or show a message then.
    open(0);
    for (const char *button : {"首条", "上一条", "下一条", "末条", "复制新增", "打印", "导出"})
        click(button);
    EXPECT_EQ(form->rowCount(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(EditWindow, AGridOffersItsLookupsInTheCurrentRowAndSavesEveryRow)
{
    run("insert into fz_tbl values ('person_mc', '赵六', 'ZL')");
    // A row of stored layout for kind 77. Its database_flag of 1 makes the name column one that
    // offers stored values, which is what typing in it relies on further down.
    run("insert into columnset_tbl (bill_xh, col_en, col_x, col_y, database_flag) values (77, 'person_mc', "
        "900, 4, 1)");
    open(1, "d_test_edit_people_grid");
    window->wf_loadsetting_main(*form, 77, 0, 0);
    // The department's code column keeps the cursor for its list: Tab goes on from there.
    type("Q1\n\n\n");
    EXPECT_EQ(form->currentRow(), 1);
    EXPECT_EQ(form->currentColumn(), "dept_bm");
    // Tab leaves the code column, and Enter then runs past the end of row 1 into row 2. A grid
    // moves on by itself where a freeform record stays put.
    type("\t\n");
    ASSERT_EQ(form->currentRow(), 2);
    EXPECT_EQ(list.nextHighlighted(), 2);

    type("zl");
    ASSERT_TRUE(window->lookup->isShown());
    // The cell's rectangle counts from the corner of the form and is shifted by the form's place
    // in the window. The list should open right below the cell, give or take 4 units.
    const QRect cell = form->cellRect(2, "person_mc").translated(units::geometry(form).topLeft());
    EXPECT_NEAR(units::geometry(window->lookup->uo_src).y(), cell.y() + cell.height(), 4);
    widgets::screenshot(window, "w_edit_base_grid");
    // Down and Enter take the value found by the letters zl. The cursor then goes on to the next
    // column, whose own button replaces the one for picking values.
    widgets::press(Qt::Key_Down);
    type("\n");
    EXPECT_EQ(form->currentColumn(), "dept_bm");
    EXPECT_TRUE(window->lookup->cb_cx->isVisible() && !window->lookup->cb_sel->isVisible());
    click("保存");
    // One save stores both edited rows: the new code in row 1 and the picked name in row 2.
    EXPECT_EQ(stored(), "Q1张三,P2赵六,P3王五");
}

// Whatever the form's style, a click on the name of a code column shows the code in its place with the
// cursor in it, and the name covers the code again once the cursor leaves the form.
TEST_F(EditWindow, AClickedNameGivesWayToItsCodeInEveryStyle)
{
    run("insert into dept_tbl (dept_bm, dept_mc) values ('0', '销售部')");
    // Each person gets the department, so the name column has a text with which to cover the code.
    run("update person_tbl set bz = '0'");
    for (const QString style : {"grid", "tabular", "freeform"}) {
        list.setDefinition(views::definition(QString(R"json({"style": "%1", "table": "person_tbl",
            "select": ["select p.id, person_bm, p.bz, d.dept_mc as dept_bm_mc, person_mc, p.memory_code",
                       "from person_tbl p left join dept_tbl d on d.dept_bm = p.bz order by person_bm"],
            "columns": [
                {"name": "id", "type": "long", "key": true, "identity": true},
                {"name": "person_bm", "type": "char(30)", "title": "编码", "width": 500},
                {"name": "dept_bm", "dbName": "bz", "type": "char(4)", "title": "部门", "width": 500, "tag": "5"},
                {"name": "dept_bm_mc", "type": "char(60)", "updatable": false, "title": "部门", "width": 500,
                 "visible": false, "tab": 0},
                {"name": "person_mc", "type": "char(30)", "title": "姓名", "width": 500},
                {"name": "memory_code", "type": "char(30)"}]})json")
                                                 .arg(style)));
        // An empty definition makes the form take the one just given to the list, which changes
        // with each style.
        open(1, {});
        window->lookup->add({"dept_bm", "dept_bm", "d_dept_list", "dept_mc", "dept_bm;dept_mc;memory_code"});
        // A second control lets the form lose the focus while the window stays open.
        auto *other = units::make<LineEdit>({2700, 1700, 300, 90}, window.data());
        other->show();
        widgets::focus(other);
        widgets::focus(form);
        // Exactly one of the two columns should be seen at a time, so both are checked together.
        const auto showsName = [this] {
            return form->object("dept_bm_mc")->visible && !form->object("dept_bm")->visible;
        };
        EXPECT_TRUE(showsName()) << qPrintable(style);
        views::click(*form, 1, "dept_bm_mc");
        EXPECT_FALSE(showsName()) << qPrintable(style);
        EXPECT_EQ(form->currentColumn(), "dept_bm") << qPrintable(style);
        EXPECT_TRUE(window->lookup->cb_cx->isVisible()) << qPrintable(style);
        widgets::screenshot(window, "w_edit_base_code_shown_" + style);
        widgets::focus(other);
        EXPECT_TRUE(showsName()) << qPrintable(style);
        window->close();
    }
}

TEST_F(EditWindow, EachDropDownGetsTheValuesOfItsOwnList)
{
    run("insert into fz_tbl (fz_column, fz_value) values ('colour', '红'), ('colour', '蓝'), ('size', '大')");
    RowStore goods;
    goods.setDefinition(views::definition(R"({"columns": [
        {"name": "a", "width": 300, "dropDown": {"list": "d_test_edit_values", "display": "fz_value"}},
        {"name": "b", "width": 300, "dropDown": {"list": "d_test_edit_values", "display": "fz_value"}}]})"));
    // Columns and value lists are paired by position: a gets the two colours, b the one size. Both
    // name the same drop-down definition, so each needs rows of its own; shared rows would give
    // them equal counts.
    EXPECT_EQ(w_edit_base::wf_setdddw(goods, {"a", "b"}, {"colour", "size"}), 1);
    EXPECT_EQ(goods.dropDownList("a")->rowCount(), 2);
    EXPECT_EQ(goods.dropDownList("b")->rowCount(), 1);
    EXPECT_EQ(goods.dropDownList("b")->text(1, "fz_value"), "大");
}

TEST_F(EditWindow, TheCodeButtonOpensTheMasterFileOfItsColumnForThoseWhoMay)
{
    run("insert into dept_tbl (dept_bm, dept_mc) values ('0', '销售部')");
    TestFrame::open();
    open();
    type("\n\n");
    // Has to be registered before the click, because the click does not return until the modal
    // window is closed. The value it closes with becomes the code in the record.
    widgets::inNextModal([](QWidget &picker) {
        ASSERT_EQ(Window::of(&picker)->className(), "w_dept");
        Window::of(&picker)->closeWith("0");
    });
    widgets::click(window->lookup->cb_cx);
    EXPECT_EQ(form->text(1, "dept_bm"), "0");
    EXPECT_EQ(enabled(), editing);

    // Undo first, so that the last check can only find changes made by the second click.
    click("取消");
    run("delete from pub_t_userfunc where funcid = 206008");
    widgets::click(window->lookup->cb_cx);
    EXPECT_FALSE(list.hasChanges());
}

} // namespace
