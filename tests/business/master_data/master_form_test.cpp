/*
 * Drives the product, customer and category edit forms with keys and toolbar clicks, then compares
 * the boxes shown and the rows stored in the database. The forms edit a row of a list that the
 * fixture owns: add() inserts the row, opens the form on it and runs the test's work inside the
 * modal loop. Checks placed in the work therefore see the form open, and checks after add() see it
 * closed. An answer to a question must be queued before the step that raises it. Reading the texts
 * with takeTexts() also empties them, so a later check sees what was told since.
 */
#include "business/master_data/master_form.h"

#include "platform/ui/controls.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/category/category_row.h"
#include "quillon/sheets/category/w_lb_edit_base.h"
#include "quillon/sheets/layout/w_column_set_main.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "support/commit_cutter.h"
#include "support/delivery_notes.h"
#include "support/pdf.h"
#include "support/scripted_printer.h"
#include "support/shop_test.h"
#include "support/toolbar.h"
#include "support/views.h"

using widgets::press;
using widgets::type;

namespace {

// The helpers share `window`, which is null until the first form opens, so click(), form() and
// shown() belong inside the work given to add() or in a modal handler that has set the pointer
// itself.
class MasterForms : public ShopTest
{
protected:
    MasterForms()
    {
        // A proposed product code is the category's code followed by a running number: '0101'
        // leads to 01010001 and '01' to 010001. Many expected codes below rest on these two rows,
        // and the memory codes let a test pick a category by typing its initials.
        run("insert into cp_lb_tbl (lb_bm, lb_mc, memory_code) values ('01', '五金', 'WJ'), ('0101', '螺丝', "
            "'LS')");
    }

    // Opens the form on a new row of the list, as the list's 新增 does, and closes it after the work.
    void add(const QString &name, const QString &category, const std::function<void()> &work)
    {
        // The same store serves products and customers, so its definition is set anew at each
        // call. Retrieving before the insertion puts the new row among the stored ones, which lets
        // a test see whether an abandoned row leaves the list again.
        list.setDefinition(QString("d_%1_list").arg(name));
        list.retrieve();
        list.setCurrentRow(list.insertRow());
        // The category travels to the form in this row, so it has to stand there before the form
        // opens. A null string, as TheCodeFollowsTheCategoryUnlessItWasTyped passes, leads to the
        // default category.
        list.setItem(list.currentRow(), "lb_bm", category);
        // The handler must be registered before windows::open, because that call returns after the
        // form has closed. For the same reason it may capture `work` by reference.
        widgets::inNextModal<MasterForm>([&](MasterForm &opened) {
            window = &opened;
            work();
            // Some work closes the form itself, for instance with Esc, and then there is no
            // toolbar left to press.
            if (window->isOpen())
                click("关闭");
        });
        windows::open(QString("w_%1_edit").arg(name), Parcel::of<RowStore *>(&list));
    }

    // A line of a delivery note lists the product by its memory code, and by no code that it no longer has,
    // and Enter takes it.
    void expectFoundInANoteByItsCode(const QString &name, const QString &code)
    {
        w_delivery_note *note = delivery_notes::open(*this);
        delivery_notes::fill(*note, "甲", 1);
        const auto typeInLine = [&](const QString &text) {
            views::click(*note->dw_detail, 1, "cp_mc");
            // Selecting the whole text makes the next typing replace what an earlier call left in
            // the cell.
            press(Qt::Key_A, Qt::ControlModifier);
            type(text);
        };
        // "ts" stands for 铁丝, the name that abcThenDef types and takes back. Had its code been
        // stored along with the record, the list would open here.
        typeInLine("ts");
        EXPECT_FALSE(note->lookup_detail->isShown());
        // The code is stored in capitals and typed in small letters, DZ as dz, so the match must
        // not depend on case.
        typeInLine(code.toLower());
        ASSERT_TRUE(note->lookup_detail->isShown());
        EXPECT_EQ(note->lookup_detail->list().rowCount(), 1);
        EXPECT_EQ(note->lookup_detail->list().text(1, "cp_mc"), name);
        widgets::screenshot(note->window(), "note_finds_product_by_code_that_stands");
        type("\n");
        EXPECT_EQ(note->dw_detail->text(1, "cp_mc"), name);
        EXPECT_EQ(note->dw_detail->text(1, "cp_bm"),
                  value("select cp_bm from cp_tbl where cp_mc = ?", {name}).toText());
        // The note would otherwise still be open when the next case starts.
        widgets::destroyWindows();
    }

    void click(const QString &button) { toolbar::click(*window->dw_toolbar, button); }
    dw_keysearch &form() { return *window->dw_browse; }
    // Reads the current row and not row 1, because 新增 leaves a second record in the form and makes
    // that one current.
    QString shown(const QString &column) { return form().text(form().currentRow(), column); }

    // The form receives a pointer to this store, so it has to outlive the modal loop. Tests also
    // read it afterwards for the remaining rows and the highlight.
    RowStore list{QString(), &sqlca()};
    MasterForm *window = nullptr;
};

// The second save must update the row that the first one inserted. The price shows it: 2.5 is
// saved, a 5 typed behind it makes 2.55, and the one stored row holds 255 hundredths.
TEST_F(MasterForms, AProductGetsItsCategorysNextCodeAndSavingTwiceLeavesOneRow)
{
    add("cp", "0101", [this] {
        type("六角螺栓😀\nM8\ngj"); // a picture in the name leaves no initial
        widgets::screenshot(window, "w_cp_edit");
        // "gj" are the initials of 公斤. Down moves to that entry in the open list and the Enter
        // that follows takes it, so the unit is stored as 公斤 and not as the letters typed.
        press(Qt::Key_Down);
        type("\n2.5");
        click("保存");
        type("5");
        click("保存");
        click("复制新增");
        // The copy proposes the number after 01010001. Proposing does not use a number up: after
        // 取消 the counter in max_tbl still stands at 1.
        EXPECT_EQ(shown("cp_bm"), "01010002");
        click("取消");
    });
    EXPECT_EQ(dialogs.takeTexts(), QStringList({"保存成功", "保存成功"}));
    EXPECT_EQ(rows("select cp_bm, cp_mc, cp_gg, cp_unit, price, lb_bm, memory_code from cp_tbl"),
              QList<ValueList>(
                  {{"01010001", "六角螺栓😀", "M8", "公斤", Decimal::fromUnits(255, 2), "0101", "LJLS"}}));
    EXPECT_EQ(rows("select * from max_tbl where tbl_name = 'cp_tbl'"),
              QList<ValueList>({{"cp_tbl", "0101", 1}}));
    // The row was given the category's code alone, so the name has to have been filled in on its
    // way through the form and back to the list.
    EXPECT_EQ(list.text(list.nextHighlighted(), "lb_bm_mc"), "螺丝");
}

// The commit goes through and its answer is lost. Whatever the clerk does next, the record is stored once,
// and the next step says so first; a later change by someone else is told as such.
TEST_F(MasterForms, ACommitWhoseAnswerIsLostIsFoundOutByTheNextStepAndStoredOnce)
{
    const QString done = unanswered_commit::settledText("保存", true);
    const QStringList changed{done, "这条记录已被其他用户修改或删除，请刷新后重新操作"};
    struct Case {
        QString form;
        QString other; // what another user does meanwhile, before the clerk edits the record again
        QString next;  // the clerk's next button
        QStringList told;
        int stored;
    } cases[] = {
        {"cp", "", "保存", {done}, 1},
        {"kh", "", "保存", {done}, 1},
        {"cp", "", "关闭", {done}, 1},
        {"kh", "", "关闭", {done}, 1},
        {"cp", "update cp_tbl set cp_gg = 'M9'", "保存", changed, 1},
        {"kh", "delete from contacts_tbl", "保存", {"上次的保存已经完成，但数据随后已被其他用户删除。"}, 0},
    };
    // One network for all, as the connection stays on it from one case to the next.
    CommitCutter network;
    for (const Case &test : cases) {
        SCOPED_TRACE((test.form + " " + test.other + " " + test.next).toStdString());
        const QString table = test.form == "cp" ? "cp_tbl" : "contacts_tbl";
        const QString name = test.form == "cp" ? "cp_mc" : "kh_mc";
        // Both the next case's count and its update or delete by the other user work on the whole
        // table, so a record left by an earlier case would spoil them.
        run("delete from " + table);
        add(test.form, test.form == "cp" ? "0101" : "000", [&] {
            // Setting the item directly fits both forms, wherever their cursors start.
            form().setItem(form().currentRow(), name, "华东五金");
            network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
            click("保存");
            const QStringList lost = dialogs.takeTexts();
            EXPECT_EQ(lost, QStringList{DbError::unansweredText()});
            if (!test.other.isEmpty()) {
                run(test.other);
                // A fresh edit gives 保存 something to write, so that it meets the row which the
                // other user has changed or deleted.
                form().setItem(form().currentRow(), name, "华东五金乙");
            }
            // For the 关闭 cases nothing is pressed here. The next step is then the 关闭 that add()
            // presses once the work has ended.
            if (test.next == "保存")
                click("保存");
            // In the update case the new edit is refused and stays in the form, so closing it
            // asks. The answer has to wait ready, as add() closes the form right after this work.
            if (test.other.startsWith("update"))
                dialogs.answer(dialogs::Answer::No);
        });
        // Just the leading texts are compared, because the question at closing may follow them.
        EXPECT_EQ(dialogs.takeTexts().mid(0, test.told.size()), test.told);
        EXPECT_EQ(value("select count(*) from " + table), Value(test.stored));
    }
}

// Once found stored, a new record goes on as after a save that was answered: its code's series moves on,
// its unit is offered, and the form leaves its editing state, so that the click or key that brought up the
// box, and took its release, goes on there.
TEST_F(MasterForms, ARecordFoundStoredGoesOnAsAfterAnAnsweredSaveAndSoDoesTheNextStep)
{
    const struct {
        std::function<void()> input;
        QString shown; // the records in the form and the current one's code, or nothing once it has closed
        bool changed;  // so that closing asks
    } cases[] = {
        {[this] { click("新增"); }, "2 01010002", false},
        {[] { press(Qt::Key_N, Qt::ControlModifier); }, "2 01010002", false},
        {[this] { views::click(form(), form().currentRow(), "b_bm"); }, "1 01010002", true},
        {[this] { click("关闭"); }, "", false},
    };
    CommitCutter network;
    for (const auto &test : cases) {
        run("delete from cp_tbl");
        run("delete from max_tbl");
        // The unit 打 has to be unknown again in each case, or its single row at the end could come
        // from the case before.
        run("delete from fz_tbl where fz_value = '打'");
        add("cp", "0101", [&] {
            type("垫片\n\n打");
            network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
            click("保存");
            EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
            dialogs.showNextForReal();
            {
                const widgets::LetGoInModal quickClerk;
                test.input();
            }
            EXPECT_EQ(dialogs.takeTexts(), QStringList{unanswered_commit::settledText("保存", true)});
            // A closed form is compared as an empty text, which avoids reading rows from it.
            EXPECT_EQ(window->isOpen() ? QString("%1 %2").arg(form().rowCount()).arg(shown("cp_bm")) : "",
                      test.shown);
            if (test.changed)
                dialogs.answer(dialogs::Answer::No);
        });
        // The question at closing, where there was one, must not be left for the next case's first
        // check.
        dialogs.takeTexts();
        // The code button's case ends with No, so 01010002 is dropped and the record keeps the
        // code it was first stored with.
        EXPECT_EQ(rows("select cp_bm, cp_unit from cp_tbl"), QList<ValueList>({{"01010001", "打"}}));
        EXPECT_EQ(rows("select * from max_tbl where tbl_name = 'cp_tbl'"),
                  QList<ValueList>({{"cp_tbl", "0101", 1}}));
        EXPECT_EQ(value("select count(*) from fz_tbl where fz_column = 'cp_unit' and fz_value = '打'"),
                  Value(1));
    }
}

TEST_F(MasterForms, APriceThatTheTableCannotHoldIsRefusedAsItIsTypedAndNeverSaved)
{
    add("cp", "0101", [this] {
        // The last entry has 12 digits before the point, one more than the column takes. The Enter
        // after it brings the refusal, before any save.
        type("六角螺栓\nM8\n只\n123456789012\n");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"“123456789012”不是有效的数字，整数部分最多 11 位。"});
        widgets::screenshot(window, "w_cp_edit_refused");
        click("保存");
        // The refused text is still in the cell, so 保存 tells of it once more and stores nothing.
        // That is also why the next line selects it before typing over it.
        EXPECT_EQ(dialogs.takeTexts().size(), 1);
        press(Qt::Key_A, Qt::ControlModifier);
        type("99999999999.9999");
        click("保存");
    });
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    // The largest price that fits: 11 digits before the point and 4 behind it, or 999999999999999
    // units of a ten-thousandth.
    EXPECT_EQ(value("select price from cp_tbl"), Value(Decimal::fromUnits(999999999999999, 4)));
}

// A numbering whose codes are longer than the column leaves the code to the user, and says why.
TEST_F(MasterForms, ACodeTooLongForItsColumnIsNamedNotDropped)
{
    // A running number of 60 digits cannot fit a column of 50 characters, whatever the prefix is.
    run("update bmgz_tbl set xh_len = 60 where pj_lb = 'cp_tbl'");
    add("cp", "0101", [this] {
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"“货品编码”的内容太长，最多 50 个字符"});
        EXPECT_EQ(shown("cp_bm"), "");
        views::click(form(), 1, "b_bm");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"“货品编码”的内容太长，最多 50 个字符"});
        type("垫片");
        click("保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"“货品编码”的内容太长，最多 50 个字符"});
        EXPECT_EQ(value("select count(*) from cp_tbl"), Value(0));
        // The refused save leaves the cursor in the empty code cell, so A7 goes there and not
        // behind the name.
        EXPECT_EQ(form().currentColumn(), "cp_bm");
        type("A7");
        click("保存");
    });
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    EXPECT_EQ(value("select cp_bm from cp_tbl"), "A7");
}

TEST_F(MasterForms, TheCodeFollowsTheCategoryUnlessItWasTyped)
{
    add("cp", {}, [this] {
        // The default category's code 000 followed by 0001.
        EXPECT_EQ(shown("cp_bm"), "0000001");
        // A new record names its default category, not its code, while the cursor is elsewhere.
        EXPECT_EQ(form().currentColumn(), "cp_mc");
        EXPECT_TRUE(form().object("lb_bm_mc")->visible.value);
        EXPECT_FALSE(form().object("lb_bm")->visible.value);
        EXPECT_EQ(shown("lb_bm_mc"), "默认分类");
        // The Enters step from the name over the size to the unit, then over the price to the
        // category, where "wj" finds 五金.
        type("垫片\n\n打\n\nwj");
        press(Qt::Key_Down);
        type("\n");
        // Moving from 000 to 01 replaces the proposed 0000001 by 010001, since nobody has typed
        // over it.
        EXPECT_EQ(shown("cp_bm") + shown("lb_bm_mc"), "010001五金");
        views::click(form(), 1, "cp_bm");
        type("A7");
        views::click(form(), 1, "lb_bm_mc");
        widgets::click(window->lookup->cb_cx);
        widgets::screenshot(window, "w_cp_edit_categories");
        views::doubleClick(window->lookup->list(), 3, "lb_mc");
        // A typed code stands when the category changes. The code button then gives it up for the
        // new category's proposal, which is why 01010001 is stored in the end.
        EXPECT_EQ(shown("cp_bm") + shown("lb_bm_mc"), "A7螺丝");
        views::click(form(), 1, "b_bm");
        click("保存");
    });
    EXPECT_EQ(value("select cp_bm from cp_tbl"), "01010001");
    // 打 was no known unit. Saving the product has added it to the units offered, with the initial
    // made from it.
    EXPECT_EQ(value("select memory_code from fz_tbl where fz_column = 'cp_unit' and fz_value = '打'"), "D");
}

TEST_F(MasterForms, ACodeThatAnotherUserHasJustTakenIsRefusedAndANewOneDrawn)
{
    add("cp", "0101", [this] {
        EXPECT_EQ(shown("cp_bm"), "01010001");
        // The code shown in the form is not reserved, so another user's insert can still take it
        // while the form is open.
        run("insert into cp_tbl (cp_bm, cp_mc, lb_bm) values ('01010001', '别人的', '0101')");
        type("六角螺栓");
        click("保存");
        EXPECT_EQ(dialogs.takeTexts().value(0), "编码【01010001】已经存在，请重新输入");
        EXPECT_EQ(shown("cp_mc"), "六角螺栓");
        views::click(form(), 1, "b_bm");
        // The refusal keeps what was typed, and the button now passes over the number that the
        // other user has taken.
        EXPECT_EQ(shown("cp_bm"), "01010002");
        click("保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    });
    EXPECT_EQ(value("select group_concat(cp_mc order by cp_bm) from cp_tbl"), "别人的,六角螺栓");
}

// Prefix and length are read together at each proposal, never one of them at the opening.
TEST_F(MasterForms, ARuleChangedAfterOpeningIsFollowedWhole)
{
    add("cp", "0101", [this] {
        EXPECT_EQ(shown("cp_bm"), "01010001");
        run("update bmgz_tbl set qzui = 'p', xh_len = 6 where pj_lb = 'cp_tbl'");
        views::click(form(), 1, "b_bm");
        // The prefix is put in capitals, the category follows and the number fills the new length
        // of 6: P, 0101, 000001. The counter is then kept under P0101, apart from that of plain
        // 0101.
        EXPECT_EQ(shown("cp_bm"), "P0101000001");
        type("垫片");
        click("保存");
    });
    EXPECT_EQ(value("select cp_bm from cp_tbl"), "P0101000001");
    EXPECT_EQ(rows("select prefix, max_no from max_tbl where tbl_name = 'cp_tbl'"),
              QList<ValueList>({{"P0101", 1}}));
}

TEST_F(MasterForms, ANewCodeForAStoredRecordCanBeSaved)
{
    run("insert into cp_tbl (cp_bm, cp_mc, lb_bm) values ('1', '垫片', '01')");
    list.setDefinition("d_cp_list");
    list.retrieve();
    list.setCurrentRow(1);
    widgets::inNextModal<MasterForm>([this](MasterForm &opened) {
        window = &opened;
        views::click(form(), 1, "b_bm");
        // Drawing a code counts as an edit: 保存 is on, and 下一条 is off so that the form cannot leave
        // the record with the change pending.
        EXPECT_TRUE(toolbar::isEnabled(*window->dw_toolbar, "保存"));
        EXPECT_FALSE(toolbar::isEnabled(*window->dw_toolbar, "下一条"));
        click("保存");
        click("关闭");
    });
    windows::open("w_cp_edit", Parcel::of<RowStore *>(&list));
    EXPECT_EQ(value("select cp_bm from cp_tbl"), "010001");
}

// Esc closes the open list and leaves the form as it was; the next one takes back the letter being typed, and
// the third closes the form, which asks about the edits first, and its 是 saves them.
TEST_F(MasterForms, EscapeClosesTheListFirstAndThenTheFormAfterItsQuestion)
{
    add("cp", "01", [&] {
        // Two Enters lead from the name to the unit, where the g opens the list of units.
        type("垫片\n\ng");
        ASSERT_TRUE(window->lookup->isShown());
        press(Qt::Key_Escape);
        EXPECT_FALSE(window->lookup->isShown());
        EXPECT_TRUE(window->isOpen());
        EXPECT_EQ(dialogs.takeTexts(), QStringList());
        press(Qt::Key_Escape);
        EXPECT_FALSE(window->dw_browse->hasPendingText());
        EXPECT_TRUE(window->isOpen());
        // The Yes must be queued before the third Esc, since the question comes up inside that key
        // press.
        dialogs.answer(dialogs::Answer::Yes);
        press(Qt::Key_Escape);
        EXPECT_EQ(dialogs.takeTexts(), (QStringList{"数据已修改，是否需要保存", "保存成功"}));
        EXPECT_TRUE(window->hasClosed());
    });
    EXPECT_EQ(value("select cp_mc from cp_tbl"), "垫片");
}

// The code made from a name follows it back when its typing is taken back, and one typed by hand stands.
TEST_F(MasterForms, TheMemoryCodeFollowsTheNameThatStandsAndOneTypedByHandStays)
{
    const auto retype = [](dw_keysearch &form, const QString &column, const QString &text) {
        views::click(form, 1, column);
        press(Qt::Key_A, Qt::ControlModifier);
        type(text);
    };
    // The Tab accepts 钉子 and makes DZ. The code then follows 铁丝 while it is still being typed, and
    // has to return to DZ when Esc gives up that typing.
    const auto abcThenDef = [&](dw_keysearch &form, const QString &name) {
        retype(form, name, "钉子\t");
        retype(form, name, "铁丝");
        EXPECT_EQ(form.text(1, "memory_code"), "TS");
        press(Qt::Key_Escape);
        EXPECT_EQ(form.text(1, name), "钉子");
        EXPECT_EQ(form.text(1, "memory_code"), "DZ");
        widgets::screenshot(form.window(), "memory_code_taken_back_" + name);
    };
    const auto byHand = [&](dw_keysearch &form, const QString &name) {
        retype(form, name, "螺母\t");
        retype(form, "memory_code", "ww\t");
        retype(form, name, "螺丝");
        press(Qt::Key_Escape);
        // Typing the name back to what it was takes the change back as well.
        retype(form, name, "螺丝\b母");
        EXPECT_EQ(form.text(1, "memory_code"), "WW");
    };
    const struct {
        const char *window;
        QString name;
        std::function<void(dw_keysearch &, const QString &)> keys;
        QString stored;
    } cases[] = {{"cp", "cp_mc", abcThenDef, "钉子 DZ"},
                 {"kh", "kh_mc", abcThenDef, "钉子 DZ"},
                 {"lb", "lb_mc", abcThenDef, "钉子 DZ"},
                 {"cp", "cp_mc", byHand, "螺母 WW"},
                 {"lb", "lb_mc", byHand, "螺母 WW"}};
    for (const auto &each : cases) {
        SCOPED_TRACE(std::string(each.window) + " " + each.stored.toStdString());
        run("delete from cp_tbl");
        run("delete from contacts_tbl");
        run("delete from cp_lb_tbl where lb_bm not in ('01', '0101')");
        const QString table = each.name == "cp_mc"   ? "cp_tbl"
                              : each.name == "kh_mc" ? "contacts_tbl"
                                                     : "cp_lb_tbl";
        if (each.name == "lb_mc") {
            // A category has a dialog of its own that works on a CategoryRow, so this case cannot
            // go through add().
            CategoryRow row(nullptr, "d_cp_lb_edit");
            row.setTransaction(&sqlca());
            row.startCategory("", 0, 1);
            widgets::inNextModal<w_lb_edit_base>([&](w_lb_edit_base &dialog) {
                each.keys(*dialog.dw_browse, each.name);
                widgets::clickButton(&dialog, "保存(&S)");
                // 保存 leaves the dialog open, and 取消 ends its modal loop.
                widgets::clickButton(&dialog, "取消");
            });
            windows::open("w_cp_lb_edit", Parcel::of(&row));
        } else {
            add(each.window, each.name == "kh_mc" ? "000" : "01", [&] {
                each.keys(form(), each.name);
                click("保存");
            });
        }
        EXPECT_EQ(value(QString("select concat(%1, ' ', memory_code) from %2 where %1 in ('钉子', '螺母')")
                            .arg(each.name, table)),
                  each.stored);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
        // A delivery note's lines list products, so customers and categories have no such check.
        if (each.name == "cp_mc")
            expectFoundInANoteByItsCode(each.stored.section(' ', 0, 0), each.stored.section(' ', 1));
    }
}

TEST_F(MasterForms, CtrlSSavesAndCtrlNAddsWhereTheirButtonsWould)
{
    add("cp", "01", [] {
        type("垫片");
        press(Qt::Key_N, Qt::ControlModifier); // 新增 is off while a record is being edited
        press(Qt::Key_S, Qt::ControlModifier);
        press(Qt::Key_N, Qt::ControlModifier);
        type("螺母");
        press(Qt::Key_S, Qt::ControlModifier);
    });
    EXPECT_EQ(dialogs.takeTexts(), QStringList({"保存成功", "保存成功"}));
    EXPECT_EQ(value("select group_concat(cp_mc order by cp_bm) from cp_tbl"), "垫片,螺母");
}

TEST_F(MasterForms, ACustomerNeedsANameAndAnExistingCategory)
{
    add("kh", "000", [this] {
        // The first Enter leaves the name empty and the contact is typed next. Each refused save
        // then puts the cursor on the cell it complains of, so the later texts need no click: the
        // name first, then 000 in place of zz.
        type("\n王经理\n\n\nzz");
        click("保存");
        type("华东五金");
        click("保存");
        type("000");
        click("保存"); // closes the list of categories that the typing opened
        click("保存");
        widgets::screenshot(window, "w_kh_edit");
    });
    EXPECT_EQ(dialogs.takeTexts(), QStringList({"名称不能为空", "类别【zz】不存在，请重新选择", "保存成功"}));
    EXPECT_EQ(rows("select kh_bm, kh_mc, contact, lb_bm from contacts_tbl"),
              QList<ValueList>({{"KH0001", "华东五金", "王经理", "000"}}));
}

// A new record that was never typed into, or whose typing was all taken back by Esc, closes at once.
TEST_F(MasterForms, AnUntouchedNewRecordGoesWithoutAQuestion)
{
    run("insert into cp_tbl (cp_bm, cp_mc) values ('1', '垫片')");
    add("cp", "01", [] {});
    // The row that add() inserted is gone again, and the highlight is back on the stored product.
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.nextHighlighted(), 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    add("cp", "01", [&] {
        type("测试品");
        press(Qt::Key_Escape);
        EXPECT_EQ(window->dw_browse->editText(), "");
        press(Qt::Key_Escape);
        EXPECT_TRUE(window->hasClosed());
    });
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(value("select count(*) from cp_tbl"), Value(1));
}

TEST_F(MasterForms, TheColumnDialogChangesTheFormForGood)
{
    add("cp", "01", [this] {
        widgets::inNextModal<w_column_set_main>([](w_column_set_main &dialog) {
            DataView &rows = *dialog.dw_1;
            // A click on print_flag takes the column off the form. The name is clicked too, yet it
            // is still there and holds the cursor when the form opens again.
            for (const char *column : {"cp_mc", "cp_gg", "lb_bm"})
                views::click(rows, rows.findValue("col_en", column), "print_flag");
            views::click(rows, rows.findValue("col_en", "price"), "col_cn");
            type("售价");
            widgets::screenshot(&dialog, "w_column_set_main");
            widgets::clickButton(&dialog, "确定(O)");
        });
        click("栏目");
        EXPECT_EQ(form().object("price_t")->text, "售价");
        // Taking off the category hides both the code and the name shown in its place.
        EXPECT_FALSE(form().object("lb_bm")->visible || form().object("lb_bm_mc")->visible);
    });
    add("cp", "01", [this] {
        EXPECT_EQ(form().currentColumn(), "cp_mc");
        // With the size and the category hidden, three Enters lead from the name over the unit and
        // the price to the memory code.
        type("\n\n\n");
        EXPECT_EQ(form().currentColumn(), "memory_code");
    });
}

TEST_F(MasterForms, ThePrintShowsTheCategorysNameAndNoButton)
{
    // The printer has to be in place before 打印 is clicked, and it keeps the job's file for reading
    // back.
    ScriptedPrinter printer;
    add("cp", "01", [this] {
        type("垫片");
        click("保存");
        click("打印");
    });
    ASSERT_EQ(printer.jobs.size(), 1);
    const QList<pdf::Page> pages = pdf::read(printer.jobs[0].file);
    ASSERT_EQ(pages.size(), 1);
    // The record holds the code 01, but the page must show 五金. 生成编码 is a button's caption and
    // belongs to the screen alone.
    EXPECT_TRUE(pages[0].has("垫片") && pages[0].has("五金") && !pages[0].has("生成编码"));
}

} // namespace
