/*
 * Drives the category window and its edit dialog with clicks and keys against a test database,
 * then compares the messages shown, the outline of the tree and the rows stored. The fixture
 * supplies a small set of categories, and most tests open the window first and then go through a
 * helper that picks an item and presses a toolbar button. Steps inside a dialog, and the answers
 * to its questions, are set up before the press that brings them on. Failures are provoked with
 * triggers, dropped columns, a second session and cut connections.
 */
#include "quillon/sheets/category/w_lb_base.h"

#include "platform/ui/unanswered_commit.h"
#include "quillon/sheets/category/category_function.h"
#include "quillon/sheets/category/w_lb_edit_base.h"
#include "support/commit_cutter.h"
#include "support/shop_test.h"
#include "support/test_database.h"
#include "support/toolbar.h"
#include "support/trees.h"
#include "support/views.h"
#include "tabrel/startup/record_kinds.h"

namespace {

using dialogs::Answer;

class CategoryWindow : public ShopTest
{
protected:
    // Each row stands for a case: 01 is a parent, 01'1 its unused leaf, 02 a leaf used by a
    // product and 00 a reserved code. The quote in 01'1 shows up any statement that pastes a code
    // in unescaped. Tests that count 5 rows count these four and the 000 that the tree also shows.
    CategoryWindow()
    {
        addCategoryFunction(*this);
        run("insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, endflag, levelid) values ('01', '五金', '', 'N', 1),"
            " ('01''1', '螺丝', '01', 'Y', 2), ('02', '电料', '', 'Y', 1), ('00', '保留', '', 'Y', 1)");
        run("insert into cp_tbl (cp_bm, cp_mc, lb_bm) values ('A', '灯泡', '02')");
    }

    // Sets window and tree, which are null until then, so it has to come before command(), edit()
    // and ownBranches(). The tree is expanded so that lower items can be reached by their text.
    void open()
    {
        auto created = std::make_unique<w_lb_base>();
        created->setKind(Window::Kind::Main);
        created->is_msg_name = "货品";
        window = widgets::open(std::move(created));
        tree = window->tv_browse;
        tree->ue_expandall();
    }

    void command(const QString &item, const QString &button)
    {
        trees::click(tree, item);
        toolbar::click(*window->dw_toolbar, button);
    }
    // The dialog is cancelled if the user leaves it open, and an edit left in it is dropped on purpose.
    void edit(const QString &item, const QString &button, std::function<void(dw_keysearch &)> user,
              bool dropsEdit = false)
    {
        // Registered before the press, because the steps have to be waiting when the dialog comes
        // up.
        widgets::inNextModal<w_lb_edit_base>([this, user, dropsEdit](w_lb_edit_base &dialog) {
            user(*dialog.dw_browse);
            // The steps may have closed the dialog themselves, by Esc or by saving a modification,
            // and then there is nothing left to cancel.
            if (!dialog.isOpen())
                return;
            // The answer must be in place before 取消 is clicked, as the click itself raises the
            // question whether to save.
            if (dropsEdit)
                dialogs.answer(dialogs::Answer::No);
            widgets::clickButton(&dialog, "取消");
        });
        command(item, button);
    }
    // Ctrl+A and the backspace clear the old entry first. A line break at the end of the text acts
    // as Enter, so one call can also save.
    static void retype(dw_keysearch &form, const QString &column, const QString &text)
    {
        views::click(form, 1, column);
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type('\b' + text);
    }
    // The statement is the trigger's event, such as "update" or "delete". The trigger has a fixed
    // name, so it must be dropped before another can be made.
    void failEvery(const QString &statement)
    {
        run("create trigger failing before " + statement +
            " on cp_lb_tbl for each row signal sqlstate '45000' set message_text = 'refused'");
    }
    // Gives the row as one text, or an empty one if there is no such row. concat_ws leaves out
    // nulls but keeps empty strings: 01 reads "五金||N|1", with an empty parent and no memory code
    // at the end. The code is bound as a parameter, so 01'1 needs no escaping.
    QString stored(const QString &code)
    {
        return value("select concat_ws('|', lb_mc, p_bm, endflag, levelid, memory_code) from cp_lb_tbl "
                     "where lb_bm = ?",
                     {code})
            .toText();
    }
    // Cuts out the two leading entries that no test changes. The text is matched as a whole, so it
    // works only while they stand side by side with another branch after them.
    QString ownBranches() const { return trees::outline(tree, 1).remove("00 保留,000 默认分类,"); }

    w_lb_base *window = nullptr;
    ou_tvdw *tree = nullptr;
};

TEST_F(CategoryWindow, addsASeriesOfCategoriesByTheRule)
{
    open();
    EXPECT_EQ(toolbar::captions(*window->dw_toolbar), "同级|下级|修改|删除||关闭");
    // Enter saves 03 and leaves the dialog open with the next code, 04, and an empty name.
    edit("货品类别", "同级", [](dw_keysearch &form) {
        widgets::type(" 劳保 "); // kept without its blanks, as a customer's name
        widgets::screenshot(form.window(), "category_edit");
        widgets::type("\n");
        EXPECT_EQ(form.text(1, "lb_bm"), "04");
        EXPECT_EQ(form.editText(), "");
    });
    EXPECT_TRUE(stored("03").endsWith("||Y|1|LB")) << qPrintable(stored("03"));

    // Two names are saved as 03001 and 03002. The third has no Enter behind it, so cancelling asks
    // about it and the edit is dropped.
    edit(
        "03 劳保", "下级", [](dw_keysearch &) { widgets::type("手套\n口罩\n不要"); }, true);
    edit("03002 口罩", "同级", [](dw_keysearch &) { widgets::type("雨衣\n"); });
    EXPECT_EQ(trees::outline(tree, trees::handleOf(tree, "03 劳保")), "03001 手套,03002 口罩,03003 雨衣");
    EXPECT_EQ(stored("03003"), "雨衣|03|Y|2|YY");
    // Gaining children turned the end flag of 03 from Y to N.
    EXPECT_TRUE(stored("03").contains("|N|"));
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{"保存成功", "保存成功", "保存成功", "数据已修改，是否需要保存", "保存成功"}));
    widgets::screenshot(window, "category_window");
}

TEST_F(CategoryWindow, theDialogRefusesBadEntries)
{
    open();
    edit(
        "01 五金", "下级",
        [this](dw_keysearch &form) {
            // The ideographic space U+3000 counts as blank like an ordinary one, and a blank
            // before 01'1 does not hide that the code is taken. After each refusal the cursor must
            // stand in the column at fault.
            const struct {
                QString code, name, message, column;
            } cases[] = {{"0201", "钉", "必须以上一级编码【01】开头，请重新输入!", "lb_bm"},
                         {"0102", "  ", " <类别名称>的值不允许为空,\n请先录入!", "lb_mc"},
                         {"0102", "\u3000", " <类别名称>的值不允许为空,\n请先录入!", "lb_mc"},
                         {"01'1", "钉", "编码已经存在，请重新输入", "lb_bm"},
                         {" 01'1", "钉", "编码已经存在，请重新输入", "lb_bm"}};
            for (const auto &each : cases) {
                retype(form, "lb_bm", each.code);
                retype(form, "lb_mc", each.name + "\n");
                EXPECT_EQ(dialogs.takeTexts(), QStringList{each.message});
                EXPECT_EQ(form.currentColumn(), each.column);
            }
        },
        true);
    EXPECT_EQ(value("select count(*) from cp_lb_tbl"), Value(5));
}

TEST_F(CategoryWindow, theCodeThatAnotherUserHasJustTakenIsRefused)
{
    open();
    edit("货品类别", "同级", [this](dw_keysearch &form) {
        // The dialog has already proposed 03 when this row arrives, so the clash can only be found
        // on saving. The typed name must survive the refusal.
        run("insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, endflag, levelid) values ('03', '别人的', '', 'Y', "
            "1)");
        widgets::type("劳保\n");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"编码已经存在，请重新输入"});
        EXPECT_EQ(form.text(1, "lb_mc"), "劳保");
        // The first Enter leads from the code to the name, the second saves.
        retype(form, "lb_bm", "04\n\n");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    });
    EXPECT_EQ(stored("03"), "别人的||Y|1");
    EXPECT_TRUE(stored("04").startsWith("劳保||Y|1|")) << qPrintable(stored("04"));
}

TEST_F(CategoryWindow, aChildIsNotSavedWithoutMarkingItsParent)
{
    open();
    // Adding the first child also updates the parent's end flag. With that update refused, the
    // child's insert must not remain either, or 01'1 would have a child while still marked as a
    // leaf.
    failEvery("update");
    edit("01'1 螺丝", "下级", [this](dw_keysearch &) {
        widgets::type("木螺丝\n");
        EXPECT_TRUE(dialogs.takeTexts().join("").contains("refused"));
        EXPECT_EQ(stored("01'101"), "");
        run("drop trigger failing");
        widgets::type("\n");
    });
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    EXPECT_EQ(ownBranches(), "01 五金[01'1 螺丝[01'101 木螺丝]],02 电料");
    EXPECT_EQ(stored("01'1"), "螺丝|01|N|2");
}

TEST_F(CategoryWindow, aFailedCommitLeavesTheTreeAndCanBeRepeated)
{
    open();
    CommitCutter network;
    // The commit is lost on its way to the server, so nothing is stored. The next Enter first
    // tells that the earlier save did not complete and then saves the same entry again.
    network.cutNextSave(CommitCutter::Lost::Request, CommitCutter::Then::ServerAway);
    edit("01 五金", "下级", [this](dw_keysearch &) {
        widgets::type("螺母\n");
        EXPECT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.takeTexts().value(0).startsWith("提交时与数据库的连接中断"));
        EXPECT_EQ(ownBranches(), "01 五金[01'1 螺丝],02 电料");
        widgets::type("\n");
    });
    EXPECT_EQ(dialogs.takeTexts(), QStringList({"上次的保存没有完成。", "保存成功"}));
    EXPECT_EQ(ownBranches(), "01 五金[01'1 螺丝,01001 螺母],02 电料");
    EXPECT_EQ(stored("01001"), "螺母|01|Y|2|LM");
}

// The answers to a save and to a deletion are lost although both went through: the next step says so, and
// the tree shows what is stored, once.
TEST_F(CategoryWindow, aCommitWhoseAnswerIsLostIsToldAtTheNextStepAndTheTreeFollows)
{
    open();
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
    edit("01 五金", "下级", [this](dw_keysearch &) {
        widgets::type("螺母\n");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
        // This Enter must find the row already stored and only report it; a second insert would
        // show in the count below.
        widgets::type("\n");
    });
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"上次的保存已经完成。"});
    EXPECT_EQ(value("select count(*) from cp_lb_tbl where lb_mc = '螺母'"), Value(1));
    EXPECT_EQ(ownBranches(), "01 五金[01'1 螺丝,01001 螺母],02 电料");

    network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
    dialogs.answer(Answer::Yes);
    command("01001 螺母", "删除");
    EXPECT_EQ(dialogs.takeTexts().last(), DbError::unansweredText("删除"));
    // Any next step settles the open question, here a mere click on another item, and the deleted
    // branch then leaves the tree.
    trees::click(tree, "02 电料");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"上次的删除已经完成，数据已经删除。\n" + unanswered_commit::pressEndedText()});
    EXPECT_EQ(ownBranches(), "01 五金[01'1 螺丝],02 电料");
    EXPECT_EQ(stored("01001"), "");
}

TEST_F(CategoryWindow, onlyAnUnusedLeafCanBeRecoded)
{
    open();
    // 01 has a child and 02 a product, so a new code would cut them off. The code column is out of
    // the tab order, while the name can still be edited.
    for (const char *locked : {"01 五金", "02 电料"}) {
        edit(
            locked, "修改",
            [](dw_keysearch &form) {
                EXPECT_FALSE(form.tabColumns(1).contains("lb_bm"));
                retype(form, "lb_mc", "作废");
            },
            true);
    }
    edit("01'1 螺丝", "修改", [](dw_keysearch &form) {
        retype(form, "lb_bm", "01007");
        retype(form, "lb_mc", "螺母\n");
        // Saving a modification closes the dialog, unlike adding, which goes on to the next entry.
        EXPECT_TRUE(Window::of(&form)->hasClosed());
    });
    EXPECT_EQ(ownBranches(), "01 五金[01007 螺母],02 电料");
    EXPECT_EQ(stored("01"), "五金||N|1");

    // No item is clicked first, so the proposal 01008 shows that the recoded 01007 is still the
    // current one.
    widgets::inNextModal<w_lb_edit_base>([](w_lb_edit_base &dialog) {
        EXPECT_EQ(dialog.dw_browse->text(1, "lb_bm"), "01008");
        widgets::type("垫片\n");
        widgets::press(Qt::Key_Escape);
    });
    toolbar::click(*window->dw_toolbar, "同级");
    EXPECT_EQ(ownBranches(), "01 五金[01007 螺母,01008 垫片],02 电料");
}

TEST_F(CategoryWindow, refusesCommandsOnUsedAndReservedCategories)
{
    open();
    // An empty list means that the command does nothing and says nothing.
    const struct {
        QString item, button;
        QStringList messages;
    } cases[] = {{"02 电料", "删除", {"该类别下有货品，不能删除"}},
                 {"02 电料", "下级", {"该类别下有货品，不能增加下级"}},
                 {"00 保留", "删除", {"系统保留，不能删除"}},
                 {"00 保留", "修改", {"系统保留，不能修改"}},
                 {"00 保留", "下级", {}},
                 {"货品类别", "删除", {}},
                 {"货品类别", "修改", {}}};
    for (const auto &each : cases) {
        command(each.item, each.button);
        EXPECT_EQ(dialogs.takeTexts(), each.messages) << qPrintable(each.item + each.button);
    }

    // Without this column the search for products in the category fails. Each command must then
    // report the error and stop, not take the category for unused.
    run("alter table cp_tbl drop column lb_bm");
    for (const char *button : {"删除", "下级", "修改"}) {
        command("02 电料", button);
        EXPECT_EQ(dialogs.takeTexts().filter("lb_bm").size(), 1) << button;
    }
    EXPECT_EQ(value("select count(*) from cp_lb_tbl"), Value(5));
}

TEST_F(CategoryWindow, deletesOnlyWhatTheDatabaseLetsGo)
{
    open();
    const auto remove = [this](const QString &item, Answer answer) {
        dialogs.answer(answer);
        command(item, "删除");
        return dialogs.takeTexts().last();
    };
    EXPECT_EQ(remove("01 五金", Answer::Yes), "存在下级类别，不能删除");
    // The question is the last message, so nothing follows a No.
    EXPECT_EQ(remove("01'1 螺丝", Answer::No), "确定要删除01'1 螺丝吗");
    failEvery("delete");
    EXPECT_EQ(remove("01'1 螺丝", Answer::Yes), "删除失败");
    EXPECT_EQ(ownBranches(), "01 五金[01'1 螺丝],02 电料");

    run("drop trigger failing");
    remove("01'1 螺丝", Answer::Yes);
    EXPECT_EQ(ownBranches(), "01 五金,02 电料");
    EXPECT_EQ(stored("01'1"), "");
    // With its last child gone, 01 is marked as a leaf again.
    EXPECT_EQ(stored("01"), "五金||Y|1");

    // Neither the tree nor the end flag of 01 knows of this row, so the refusal must come from a
    // fresh look at the table.
    run("insert into cp_lb_tbl (lb_bm, p_bm) values ('0109', '01')");
    EXPECT_EQ(remove("01 五金", Answer::Yes), "存在下级类别，不能删除");
}

// Another clerk's save in flight holds the category: the deletion says so, and goes through once it is done.
TEST_F(CategoryWindow, aDeletionThatWaitsOnAnotherSessionSaysWhy)
{
    record_kinds::install();
    open();
    Transaction other;
    ASSERT_TRUE(other.connect(testServerOptions(sqlca().database())));
    // The row lock lasts until other is rolled back below.
    ASSERT_TRUE(other.selectRow("select lb_bm from cp_lb_tbl where lb_bm = '01''1' for update").ok());
    // Set on the session that deletes, since it is the one that waits; the server's default would
    // hold the test up for much longer.
    ASSERT_TRUE(sqlca().execute("set session innodb_lock_wait_timeout = 1"));
    dialogs.answer(Answer::Yes);
    command("01'1 螺丝", "删除");
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{"确定要删除01'1 螺丝吗", "删除失败\n" + DbError::heldByAnotherText("货品类别")}));
    EXPECT_EQ(ownBranches(), "01 五金[01'1 螺丝],02 电料");

    other.rollback();
    dialogs.answer(Answer::Yes);
    command("01'1 螺丝", "删除");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"确定要删除01'1 螺丝吗"});
    EXPECT_EQ(ownBranches(), "01 五金,02 电料");
}

TEST_F(CategoryWindow, childrenThatCannotBeReadStopADelete)
{
    open();
    // Dropped only after the window has filled its tree, so that the item can still be clicked.
    run("alter table cp_lb_tbl drop column p_bm");
    dialogs.answer(Answer::Yes);
    command("01'1 螺丝", "删除");
    EXPECT_TRUE(dialogs.lastText().contains("p_bm"));
    EXPECT_EQ(value("select count(*) from cp_lb_tbl"), Value(5));
    // No value means that the children could not be read, which callers must keep apart from
    // false, or a parent could be deleted.
    EXPECT_EQ(window->wf_existchild("01"), std::nullopt);
}

TEST_F(CategoryWindow, asAPickerItGivesTheWholeCode)
{
    run("insert into cp_lb_tbl (lb_bm, lb_mc) values ('A-1', '杂项')");
    // windows::open returns only when the picker has closed, so the choice is prepared beforehand.
    // The code with a letter and a dash must come back whole.
    widgets::inNextModal<w_lb_base>([](w_lb_base &picker) {
        picker.tv_browse->wf_find("lb_mc = '杂项'");
        toolbar::click(*picker.dw_toolbar, "确定");
    });
    EXPECT_EQ(windows::open("w_lb_base", "yes").result.text(), "A-1");
}

} // namespace

namespace {

// A character that the name may not hold, pasted where it would show as nothing, is taken back at once
// with why, so that it never keeps the dialog open: 取消 and Esc leave it as they would without the paste.
TEST_F(CategoryWindow, aRefusedCharacterIsTakenBackAtOnceAndNeverKeepsTheDialogOpen)
{
    open();
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Esc" : "取消");
        edit("02 电料", "修改", [this, byEscape](dw_keysearch &form) {
            views::click(form, 1, "lb_mc");
            widgets::press(Qt::Key_End);
            widgets::paste(QString(QChar(0xffa0)));
            // 电料 has two characters, so the one pasted at its end is the third.
            EXPECT_EQ(dialogs.takeTexts(), QStringList{"不能输入看不见的字符（第 3 个字符，U+FFA0）。"});
            EXPECT_EQ(form.editText(), "电料");
            widgets::screenshot(form.window(), "category_edit_paste_taken_back");
            if (byEscape)
                widgets::press(Qt::Key_Escape);
            else
                widgets::clickButton(form.window(), "取消");
            EXPECT_TRUE(static_cast<Window *>(form.window())->hasClosed());
        });
        // With the name back as it was, leaving raises no question whether to save.
        EXPECT_EQ(dialogs.takeTexts(), QStringList{});
        EXPECT_EQ(stored("02"), "电料||Y|1");
    }
}

} // namespace
