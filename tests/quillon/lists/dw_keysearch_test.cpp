/*
 * Checks the editing side of dw_keysearch against a database: saving, deleting, closing,
 * validating, locking columns, importing and exporting. Most tests change the fixture's basket
 * list, queue the answers to the dialogs, call an event and compare the texts told, the rows shown
 * and the rows stored. CommitCutter stands between list and server where a commit has to get lost,
 * so that the next step must first find out what became of it. ue_save and ue_beforeclose return 0
 * when the caller may go on and 1 when something stopped them.
 */
#include "platform/db/server_action.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/list_fixture.h"
#include "support/commit_cutter.h"

namespace {

using Answer = dialogs::Answer;
using ListEditing = ListFixture<dw_keysearch>;

TEST_F(ListEditing, ADuplicateKeyChangesNothingAndSavesOnceCorrected)
{
    // A valid edit accompanies the duplicate key, to show that a refused save stores none of its
    // changes.
    list->setItem(1, "amount", 50);
    goTo(list->insertRow(), "id");
    // This second new row is left untouched, and the save that succeeds below does not store it.
    list->insertRow();
    widgets::type("2");
    EXPECT_EQ(list->ue_save(), 1);
    // The database's refusal is told once, in its words, and is no fault to report.
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"存在重复记录或编码，请检查"});
    // 21 is 5 + 9 + 7, the amounts before the edit.
    EXPECT_EQ(value("select sum(amount) from basket"), 21);

    widgets::type("\b4");
    events::trigger(list, "ue_save");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功!"});
    EXPECT_EQ(storedIds(), "1,2,3,4");
    // The new row brings its initial amount of 1: 50 + 9 + 7 + 1 = 67.
    EXPECT_EQ(value("select sum(amount) from basket"), 67);
    // With nothing left to write, the save succeeds and tells the user nothing.
    EXPECT_EQ(list->ue_save(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    widgets::screenshot(&window, "list_saved");
}

TEST_F(ListEditing, AFailedCommitKeepsTheChangesForTheNextSave)
{
    // An insertion and a deletion are pending together, so the list must keep both kinds of change
    // through the failed commit.
    list->setItem(list->insertRow(), "id", 4);
    list->deleteRow(1);
    CommitCutter network;
    // The commit request itself is lost and the server is away, so the list cannot tell yet
    // whether its changes were stored.
    network.cutNextSave(CommitCutter::Lost::Request, CommitCutter::Then::ServerAway);
    EXPECT_EQ(list->ue_save(), 1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
    EXPECT_EQ(storedIds(), "1,2,3");
    // This save first settles the lost commit, learns that it was not stored, and then sends the
    // same changes again: id 1 goes and id 4 arrives.
    EXPECT_EQ(list->ue_save(), 0);
    EXPECT_EQ(dialogs.takeTexts(), QStringList({unanswered_commit::settledText("保存", false), "保存成功!"}));
    EXPECT_EQ(storedIds(), "2,3,4");
}

// A deletion whose action ended before it wrote anything gives the next transaction no name of its own.
TEST_F(ListEditing, ALaterSaveIsNotNamedByADeletionThatWroteNothing)
{
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Request, CommitCutter::Then::ServerAway);
    {
        // The action ends with this block. It has been given a name but has written nothing, so
        // the name must end with it.
        const server_action::Scope refused;
        sqlca().describeWrite("删除");
    }
    {
        const server_action::Scope save;
        // This write is not described, so the lost commit has to bear the general name 保存 instead
        // of the 删除 set before.
        ASSERT_TRUE(sqlca().execute("update basket set amount = 6 where id = 1"));
        // Of the three outcomes, the first two fail the test; the last one, a commit without an
        // answer, is expected.
        sqlca().commit().match([] { ADD_FAILURE(); }, [] { ADD_FAILURE(); }, [] {});
    }
    ASSERT_TRUE(sqlca().lostCommit());
    EXPECT_EQ(sqlca().lostCommit()->what, "保存");
    EXPECT_EQ(sqlca().settleLostCommit(), Transaction::Settled::NotStored);
}

TEST_F(ListEditing, OtherDatabaseErrorsShowTagTextAndNumber)
{
    // MySQL reports a signal with state 45000 as error 1644, which is the number expected in
    // brackets behind the text.
    run("create trigger refuse before delete on basket for each row signal sqlstate '45000' set message_text "
        "= 'no'");
    list->tag = "货篮";
    list->highlight(1);
    dialogs.answer(Answer::Yes);
    list->ue_rowdelete();
    // Message 0 is the question whether to delete, so the refusal is message 1. Its title begins
    // with the tag set above.
    EXPECT_EQ(dialogs.messages.value(1).title, "货篮数据库错误:");
    EXPECT_EQ(dialogs.takeTexts(), (QStringList{"确定要删除选中的行吗?\n1 Apple 5", "no[1644]"}));
    EXPECT_EQ(storedIds(), "1,2,3");
    EXPECT_EQ(columnText(*list, "id"), "1 2 3");
    // The refused deletion must not stay pending, or a later save would carry it out.
    EXPECT_FALSE(list->hasChanges());
}

// Refused by the database or by a server that has gone, a deletion is told in one box, and its rows come
// back as they stood, chosen and current, so that the next 删除 deletes what the user chose.
TEST_F(ListEditing, ARefusedDeletionPutsItsRowsBackAsTheyStood)
{
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Nothing); // only to reach the server through it
    // Moving the focus changes the highlight here, so putting rows back could easily disturb which
    // row is chosen.
    list->onRowFocusChanged.extend([this](int row) { list->highlightOnly(row); });
    const struct {
        const char *refusal;
        std::function<void(bool)> refuse;
        QString told;
    } cases[] = {
        {"by a trigger",
         [this](bool on) {
             run(on ? "create trigger refuse before delete on basket for each row signal sqlstate '45000' "
                      "set "
                      "message_text = 'no'"
                    : "drop trigger refuse");
         },
         "no[1644]"},
        {"by a server gone", [&](bool on) { network.setServerGone(on); }, DbError::lostServerText},
    };
    for (const auto &[refusal, refuse, told] : cases) {
        SCOPED_TRACE(refusal);
        list->retrieve();
        // Scrolling to row 2 moves the focus, and the handler above then highlights it.
        list->scrollToRow(2);
        ASSERT_EQ(list->nextHighlighted(), 2);
        refuse(true);
        dialogs.answer(Answer::Yes);
        list->ue_rowdelete();
        const QStringList texts = dialogs.takeTexts();
        ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join('|'));
        // The box may hold more lines; the last one carries the reason.
        EXPECT_EQ(texts[1].section('\n', -1), told);
        EXPECT_EQ(columnText(*list, "id"), "1 2 3");
        EXPECT_EQ(list->currentRow(), 2);
        EXPECT_EQ(list->nextHighlighted(), 2);
        // Searching on from row 2 finds nothing, so together with the check before it exactly row
        // 2 is highlighted.
        EXPECT_EQ(list->nextHighlighted(2), 0);
        refuse(false);
        dialogs.answer(Answer::Yes);
        // Nothing is chosen again before this second attempt: it must delete row 2 on the strength
        // of the restored highlight.
        list->ue_rowdelete();
        dialogs.takeTexts();
        EXPECT_EQ(storedIds(), "1,3");
        // Gives the next case its three rows again.
        run("insert into basket values (2, 'O''Neil', 9, null)");
    }
}

// A deletion whose answer is lost leaves it to the next step to find out: one not made shows its rows
// again where they stood, so that the save that found out does not make it; one made takes them off.
TEST_F(ListEditing, ADeletionFoundNotMadeShowsItsRowsAgainAndNoLaterSaveMakesIt)
{
    using Lost = CommitCutter::Lost;
    // With the request lost, the server never made the deletion and all rows return. With the
    // answer lost, it did make it and row 2 stays off. Both look the same to the list until it
    // asks.
    const struct {
        Lost lost;
        QString told;
        QString shown;
    } cases[] = {
        {Lost::Request, unanswered_commit::settledText("删除", false), "1 2 3"},
        {Lost::Answer, unanswered_commit::settledText("删除", true), "1 3"},
    };
    CommitCutter network;
    for (const auto &[lost, told, shown] : cases) {
        SCOPED_TRACE(told.toStdString());
        // The cases leave different rows behind, so each one starts from a newly filled table.
        run("delete from basket");
        run("insert into basket values (1, 'Apple', 5, null), (2, 'O''Neil', 9, null), (3, null, 7, null)");
        list->retrieve();
        list->highlightOnly(2);
        dialogs.answer(Answer::Yes);
        // The cut applies to the next commit, which is the one ue_rowdelete makes.
        network.cutNextSave(lost, CommitCutter::Then::ServerAway);
        list->ue_rowdelete();
        EXPECT_EQ(dialogs.takeTexts(),
                  (QStringList{"确定要删除选中的行吗?\n2 O'Neil 9", DbError::unansweredText("删除")}));
        // Gives the next save a change of its own, so that settling the deletion and storing the
        // edit are both seen.
        list->setItem(1, "amount", 6);
        EXPECT_EQ(list->ue_save(), 0);
        EXPECT_EQ(dialogs.takeTexts(), (QStringList{told, "保存成功!"}));
        EXPECT_EQ(columnText(*list, "id"), shown);
        // List and database must agree: "1 2 3" on the screen is compared as "1,2,3" with the
        // stored ids.
        EXPECT_EQ(storedIds(), QString(shown).replace(' ', ','));
        EXPECT_EQ(value("select amount from basket where id = 1"), 6);
    }
}

TEST_F(ListEditing, ARefusedEntryStopsSavingAndClosing)
{
    goTo(list->insertRow(), "amount");
    widgets::type("many");
    EXPECT_EQ(list->ue_save(), 1);
    EXPECT_EQ(list->ue_beforeclose(), 1);
    // The same text is expected twice, once from the save and once from the attempt to close.
    EXPECT_EQ(dialogs.takeTexts(), QStringList(2, "你最后的录入非法!\n“many”不是有效的整数。"));
    EXPECT_EQ(list->currentRow(), 4);
    EXPECT_EQ(cell(), "many");
    // Leaving the cell by Tab is refused as well, with the bare reason. The typed text stays for
    // correction, while the item below it keeps its initial 1.
    widgets::type("\t");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"“many”不是有效的整数。"});
    EXPECT_EQ(cell(), "many");
    EXPECT_EQ(list->item(4, "amount"), 1);
}

TEST_F(ListEditing, ClosingReachesTheWindowsOwnEvents)
{
    // The new row has a name but no id, so saving it depends on ue_setpk.
    list->setItem(list->insertRow(), "name", "Apple");
    dialogs.answer(Answer::No);
    // Answering No gives up the changes, and closing may go on.
    EXPECT_EQ(list->ue_beforeclose(), 0);

    // A hook that returns false stops the save, and with it the closing, although the user said
    // Yes.
    list->ue_setpk.replace([] { return false; });
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(list->ue_beforeclose(), 1);
    EXPECT_EQ(storedIds(), "1,2,3");

    // The hook supplies the missing key and passes on whether setting it worked; the row is then
    // stored as id 8.
    list->ue_setpk.replace([this] { return list->setItem(4, "id", 8); });
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(list->ue_beforeclose(), 0);
    EXPECT_EQ(storedIds(), "1,2,3,8");
}

TEST_F(ListEditing, DeletesExactlyTheHighlightedRowsAtOnce)
{
    // With no row highlighted, the user is not even asked.
    list->ue_rowdelete();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The current row is set before the handler is installed, so this move highlights nothing.
    list->setCurrentRow(3);
    // Removing a row can move the focus, and this handler would then change the highlight. The
    // rows to delete must therefore be settled before the first one goes.
    list->onRowFocusChanged.extend([this](int row) { list->highlightOnly(row); });
    list->highlight(1);
    list->highlight(3);
    // An unsaved edit in a row that stays is stored along with the deletion, which explains the 10
    // in the last check.
    list->setItem(2, "amount", 10);
    dialogs.answer(Answer::No);
    list->ue_rowdelete();
    EXPECT_EQ(list->rowCount(), 3);
    dialogs.answer(Answer::Yes);
    list->ue_rowdelete();
    EXPECT_EQ(rows("select id, amount from basket"), (QList<ValueList>{{2, 10}}));
}

TEST_F(ListEditing, ClicksSortAndSelect)
{
    views::click(*list, 0, "amount_t");
    EXPECT_EQ(columnText(*list, "amount"), "9 7 5");
    views::click(*list, 0, "id_t");
    EXPECT_EQ(columnText(*list, "id"), "1 2 3");
    // Header clicks now leave the order alone, so the third row still has id 3.
    list->ib_sort = false;
    views::click(*list, 0, "id_t");
    views::click(*list, 3, "id");
    EXPECT_EQ(list->integer(list->currentRow(), "id"), 3);
    EXPECT_EQ(highlighted(), QList<int>{});

    list->ib_manyrows = true;
    // Each click builds on the one before, so the order of the entries matters. Shift selects from
    // the row where the range began: after 2 and 3, Shift on 1 gives {1, 2}. Ctrl adds or removes
    // one row, and a plain click leaves just its own.
    const struct {
        int row;
        Qt::KeyboardModifiers keys;
        QList<int> rows;
    } clicks[] = {{2, Qt::ShiftModifier, {2}},      {3, Qt::ShiftModifier, {2, 3}},
                  {1, Qt::ShiftModifier, {1, 2}},   {3, Qt::ControlModifier, {1, 2, 3}},
                  {2, Qt::ControlModifier, {1, 3}}, {1, {}, {1}}};
    for (const auto &click : clicks) {
        views::click(*list, click.row, "id", click.keys);
        EXPECT_EQ(highlighted(), click.rows);
    }
}

TEST_F(ListEditing, ReportCountsUntouchedNewRowsAsNewOnly)
{
    list->setItem(1, "amount", 6);
    list->deleteRow(2);
    // Moves the row with id 3 out of sight, which is the one filtered row in the report. Rows
    // inserted later are shown although they do not match.
    list->setFilter("id = 1");
    list->setItem(list->insertRow(), "id", 7);
    goTo(list->insertRow(), "id");
    // The row is put back to its initial values next, so this 30 has to disappear and the row
    // counts as untouched again.
    list->setItem(3, "amount", 30);
    list->of_setinit_allcol();
    EXPECT_EQ(list->item(3, "amount"), 1);
    list->of_report();
    // The total covers the shown rows: id 1, changed, and the two new ones. Setting a value in a
    // new row does not count it as modified too.
    EXPECT_EQ(dialogs.lastText(), "总共: 3 行;\n新增: 2 行;\n修改: 1 行;\n删除: 1 行.\n过滤: 1 行.");
    // One row goes, and two of the three are left.
    EXPECT_EQ(list->of_delrows_allnew(), 3);
    EXPECT_EQ(list->rowCount(), 2);
}

TEST_F(ListEditing, ChecksNameTheCellAndGoThere)
{
    EXPECT_TRUE(list->of_checkrepeatvalue("name"));
    // All prices are null here, and nulls do not count as repeated values. The check after it
    // passes for a column the list does not have.
    EXPECT_TRUE(list->of_checkrepeatvalue("price"));
    EXPECT_TRUE(list->of_checknullvalue("unknown"));
    // The condition describes faulty rows, so the check passes when none is found; the largest
    // amount is 9.
    EXPECT_TRUE(list->of_checkfindcase("amount > 9", "amount"));
    EXPECT_EQ(list->of_checknullvalue(1, "name"), 1);

    EXPECT_FALSE(list->of_checknullvalue("name"));
    EXPECT_EQ(list->currentRow(), 3);
    EXPECT_EQ(list->of_checknullvalue(2, "price"), -1);
    EXPECT_EQ(list->currentColumn(), "price");
    // The leading blank is ignored in the comparison, so this equals the name in row 2.
    list->setItem(3, "name", " O'Neil");
    EXPECT_FALSE(list->of_checkrepeatvalue("name"));
    // Row 2, with amount 9, is the first to meet the condition, and the check moves to its cell.
    EXPECT_FALSE(list->of_checkfindcase("amount > 5", "amount"));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(list->currentColumn(), "amount");
    // Four texts for four failed checks: those that passed told nothing.
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{"第 3 行,列<名称>的值不允许为空,\n请先录入!", "<单价>的值不允许为空,\n请先录入!",
                           "第<3>行与第<2>行名称相同,\n请先修正基中之一!",
                           "录入不完整,请先修正:位于第<2>行,列:数量"}));
}

TEST_F(ListEditing, RejectsWhatTheListDoesNotHold)
{
    list->onItemChanged.replace([this](int, const QString &column, const QString &text) {
        return list->uf_rejectedit(column, text);
    });
    goTo(1, "name");
    // The text contains quotes and must be compared as a plain value, not read as part of a
    // condition that is true for every row. The tab still moves on to amount, so the 8 lands
    // there.
    widgets::type("x\" or \"1\"=\"1\t8\t");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"你的输入不在该列可用数据范围之内,\n系统将拒绝输入值!"});
    EXPECT_EQ(list->text(1, "name"), "Apple");
    EXPECT_EQ(list->item(1, "amount"), 8);
    goTo(1, "name");
    widgets::type("O'Neil\t");
    EXPECT_EQ(list->text(1, "name"), "O'Neil");
}

TEST_F(ListEditing, LocksAndUnlocksColumns)
{
    // Returns the stored item and not the text in the cell, which shows whether the column
    // accepted the entry.
    const auto typeAmount = [this](const QString &text) {
        goTo(1, "amount");
        widgets::type(text + "\t");
        return list->item(1, "amount");
    };
    list->modify("amount").tag = "read";
    list->uf_donotedit();
    EXPECT_EQ(list->tabColumns(1), (QStringList{"id", "amount"}));
    EXPECT_EQ(typeAmount("2"), 5);
    // All four columns can be reached again, but amount still carries its tag and keeps refusing
    // entries.
    list->uf_alowedit();
    EXPECT_EQ(list->tabColumns(1).size(), 4);
    EXPECT_EQ(typeAmount("3"), 5);
    // The column is named by its number: #3 is amount, which now accepts entries and comes first
    // in the tab order.
    list->of_alowedit("#3");
    EXPECT_EQ(typeAmount("4"), 4);
    EXPECT_EQ(list->tabColumns(1).first(), "amount");
}

TEST_F(ListEditing, ImportsFiles)
{
    // Each call overwrites the same file and queues it for the next file dialog, so every pick
    // must be followed by one import.
    const auto pick = [this](const QByteArray &content) {
        ASSERT_TRUE(paths::writeFile(folder.path("in.txt"), content));
        dialogs.pickFile(folder.path("in.txt"));
    };
    // The first field of this file lands in amount, whereas in the next file amount is filled from
    // the third field, after id and name.
    pick("20\t1.5\n");
    EXPECT_TRUE(list->of_importfile());
    pick("9\tpear\t30\n");
    list->ue_rowimport();
    pick("");
    EXPECT_FALSE(list->of_importfile());
    // Cancelling fails like an empty file but without a message, so a single text is expected for
    // both.
    dialogs.cancelFile();
    EXPECT_FALSE(list->of_importfile());
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"文件为空或格式错误,请先编辑欲导入的文件."});
    EXPECT_EQ(columnText(*list, "amount"), "5 9 7 20 30");
}

TEST_F(ListEditing, ImportsWhatItHasExported)
{
    dialogs.pickFile(folder.path("basket.xls"));
    list->ue_export();
    // The list is emptied so that the amounts found afterwards can come from the file alone.
    list->clear();
    dialogs.pickFile(folder.path("basket.xls"));
    EXPECT_EQ(list->ue_import(), 1) << dialogs.lastText().toStdString();
    EXPECT_EQ(columnText(*list, "amount"), "5 9 7");
}

// The file dialog leaves the screen as soon as it closes: the window paints while the file is made.
TEST_F(ListEditing, TheWindowPaintsWhileItsExportIsMade)
{
    class PaintWatch : public QObject
    {
    public:
        PaintWatch(QWidget &window, QString path) : m_window(window), m_path(std::move(path))
        {
            // Paint events go to single widgets, so the filter sits on the application and sees
            // them all while this object lives.
            qApp->installEventFilter(this);
        }
        ~PaintWatch() override { qApp->removeEventFilter(this); }
        bool beforeTheFileIsThere = false;

    private:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            const auto *widget = qobject_cast<QWidget *>(watched);
            // Once a paint of the watched window came before the file existed, the flag stays set;
            // later paints cannot clear it.
            if (event->type() == QEvent::Paint && widget && widget->window() == &m_window)
                beforeTheFileIsThere = beforeTheFileIsThere || !QFileInfo::exists(m_path);
            // The event is passed on, so watching does not change how the window paints.
            return false;
        }
        QWidget &m_window;
        const QString m_path;
    };
    for (const QString name : {"basket.xls", "basket.txt"}) {
        SCOPED_TRACE(qPrintable(name));
        // Created before the export and destroyed with each pass, so each file name gets a watch
        // with a fresh flag.
        const PaintWatch watch(window, folder.path(name));
        dialogs.pickFile(folder.path(name));
        list->ue_export();
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"导出文件成功\n" + folder.path(name)});
        EXPECT_TRUE(watch.beforeTheFileIsThere);
    }
}

TEST_F(ListEditing, AttributeRowsStartWithTheOperatorAndTheDefinition)
{
    context().gs_userid = "o'k";
    // This first call makes the attribute store that the next line dereferences.
    list->of_creat_dstore();
    RowStore &attributes = *list->ids_visible_attr;
    attributes.insertRow();
    // The row inserted in between must hold the operator and the definition name after this second
    // call, with the quote in the operator unchanged.
    list->of_creat_dstore();
    EXPECT_EQ(list->ids_visible_attr->text(1, "operator"), "o'k");
    EXPECT_EQ(list->ids_visible_attr->text(1, "dataobject"), "d_test_basket");
}

} // namespace
