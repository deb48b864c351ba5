/*
 * Drives the sheet 206005, whose list edits the rows of fz_tbl, as a clerk would: by keys, clicks,
 * commands and answers to dialogs. What the list shows and what the dialogs said is then compared
 * with what the table holds. Rows that a test writes with run() reach the table without the list
 * knowing, so a test either refreshes to show them or leaves the list stale to stand for another
 * user's change. The answer to a dialog is set before the command that raises it.
 */
#include "business/editable_list_fixture.h"
#include "platform/ui/controls/masked_edit.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/print/w_print_preview.h"
#include "support/commit_cutter.h"
#include "support/pdf.h"
#include "support/scripted_printer.h"
#include "support/spreadsheets.h"

namespace {

class AuxiliaryValueList : public EditableListFixture
{
protected:
    AuxiliaryValueList()
    {
        // The two seed rows must be in place before the sheet opens, since the tests take 个 to be
        // row 1 and 箱 to be row 2.
        run("delete from fz_tbl");
        run("insert into fz_tbl values ('cp_unit', '个', 'G'), ('cp_unit', '箱', 'X')");
        open(206005);
    }

    // Reads the table and not the list, so an unsaved row does not appear in it. The rows come
    // sorted by their text, not in the order of entry: a 包 added last stands before 个, as B comes
    // before G.
    QString values() { return stored("fz_column, memory_code, fz_value", "fz_tbl"); }
};

TEST_F(AuxiliaryValueList, rowsAreTypedByKeyboardAndGetTheirMemoryCodes)
{
    // The empty entry after 公斤 leaves its code to be derived, giving GJ, while the typed M2 is
    // kept. Changing 个 to 台 on row 1 renews the code too, from G to T.
    widgets::press(Qt::Key_A, Qt::AltModifier);
    widgets::type("公斤\n\n平方米\nM2\n");
    retype(1, "fz_value", "台");
    widgets::screenshot(&mainWindow(), "w_fz");
    EXPECT_EQ(save(), "保存成功!");
    EXPECT_EQ(values(), "cp_unit GJ 公斤|cp_unit M2 平方米|cp_unit T 台|cp_unit X 箱");
    EXPECT_EQ(list->rowCount(), 4);
}

TEST_F(AuxiliaryValueList, aRefusedSaveKeepsWhatWasTyped)
{
    command("新增");
    // The first Enter passes over the value, so the 1 lands in the code and the row is changed but
    // has no value.
    widgets::type("\n1");
    EXPECT_EQ(save(), "<内容>的值不允许为空,\n请先录入!");
    retype(3, "memory_code", "\b");
    retype(3, "fz_value", "箱");
    EXPECT_TRUE(save().startsWith("存在重复记录或编码"));

    // Yes asks for a save on closing. The row still repeats 箱, so that save is refused and the
    // sheet has to stay open with the row in it; once the value is 包, the same answer saves and
    // closes.
    dialogs.answer(dialogs::Answer::Yes);
    command("关闭");
    ASSERT_TRUE(sheet && sheet->isOpen());
    retype(3, "fz_value", "包");
    dialogs.answer(dialogs::Answer::Yes);
    command("关闭");
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(values(), "cp_unit B 包|cp_unit G 个|cp_unit X 箱");
}

// A value may be no longer than the narrowest column that its list fills: a unit no product could take is
// refused, a size of that length is not.
TEST_F(AuxiliaryValueList, aValueLongerThanItsColumnsHoldIsRefused)
{
    const QString longest(20, u'箱');
    // The limit goes with the kind of list, not with fz_value: 21 characters are refused for a
    // unit and stored for cp_gg.
    const std::tuple<QString, QString, QString> cases[] = {
        {"cp_unit", longest + "箱", "“单位”的内容太长，最多 20 个字符"},
        {"cp_unit", longest, "保存成功!"},
        {"cp_gg", longest + "箱", "保存成功!"},
    };
    for (const auto &[column, value, told] : cases) {
        SCOPED_TRACE(qPrintable(column + " " + value));
        command("新增");
        const int row = list->currentRow();
        list->setItem(row, "fz_column", column);
        list->setItem(row, "fz_value", value);
        EXPECT_EQ(save(), told);
        if (told != "保存成功!") {
            // Mends the refused row, so that the next case does not start with a row that blocks
            // its save.
            list->setItem(row, "fz_value", "包");
            EXPECT_EQ(save(), "保存成功!");
        }
    }
    // Counts characters, not bytes. The 21 is the cp_gg row, as the longest unit stored has 20.
    EXPECT_EQ(value("select max(char_length(fz_value)) from fz_tbl"), 21);
}

TEST_F(AuxiliaryValueList, whateverDropsTheRowsOffersToSaveThemFirst)
{
    const std::function<void()> ways[] = {[&] { command("刷新"); }, [] { widgets::press(Qt::Key_F12); },
                                          [&] {
                                              dialogs.answer(dialogs::Answer::Yes); // to leaving the program
                                              mainWindow().close();
                                          }};
    // Rows in the list and, after each way, in the table; the new row's value is the raised count:
    // 3, 4, then 5. The check at the head of the loop also shows that the way before left the
    // saved row in the list.
    int count = 2;
    for (const auto &drop : ways) {
        ASSERT_EQ(list->rowCount(), count);
        command("新增");
        widgets::type(QString::number(++count));
        dialogs.answer(dialogs::Answer::Yes);
        drop();
        EXPECT_EQ(value("select count(*) from fz_tbl"), Value(count));
    }
}

TEST_F(AuxiliaryValueList, deletingTouchesNoOtherRow)
{
    command("新增");
    widgets::type("包");
    views::click(*list, 1, "fz_value");
    widgets::press(Qt::Key_Down);
    // The list still holds the code X for this row, so the deletion meets a row that is no longer
    // as it was read and must leave it alone.
    run("update fz_tbl set memory_code = 'XZ' where fz_value = '箱'");
    dialogs.answer(dialogs::Answer::Yes);
    command("删除");
    EXPECT_TRUE(dialogs.lastText().startsWith("删除失败"));
    EXPECT_EQ(list->rowCount(), 3);

    widgets::press(Qt::Key_Up);
    dialogs.answer(dialogs::Answer::Yes);
    command("删除");
    // 包 is missing here because a deletion stores only itself; the typed row stays pending in the
    // list until the save below.
    EXPECT_EQ(values(), "cp_unit XZ 箱");
    dialogs.takeTexts();
    EXPECT_EQ(save(), "保存成功!");
    EXPECT_EQ(values(), "cp_unit B 包|cp_unit XZ 箱");
}

// The commit of a new row, or of a deletion, goes through and its answer is lost. Whatever the clerk or
// another user does next, the next step first says that it was stored, and the list shows what is stored,
// once.
TEST_F(AuxiliaryValueList, aCommitWhoseAnswerIsLostIsFoundOutByTheNextStepAndStoredOnce)
{
    const QString done = unanswered_commit::settledText("保存", true);
    const QString changed = done + "|这条记录已被其他用户修改或删除，请刷新后重新操作";
    // The cases share one table and their order matters: the fourth deletes 箱 for good, so the
    // fifth expects only 包 and 个. Messages in told are joined by a bar when several dialogs came
    // up. The stored rows are sorted by text, the shown ones stand in the list's order.
    const struct {
        QString other; // what another user does meanwhile
        QString next;  // the clerk's next step
        QString told;
        QString stored;
        QString shown;
    } cases[] = {
        {"", "保存", done, "cp_unit B 包|cp_unit G 个|cp_unit X 箱", "个 箱 包"},
        {"delete from fz_tbl where fz_value = '包'", "保存",
         "上次的保存已经完成，但数据随后已被其他用户删除。", "cp_unit G 个|cp_unit X 箱", "个 箱"},
        {"update fz_tbl set memory_code = 'BZ' where fz_value = '包'", "改", changed,
         "cp_unit BZ 包|cp_unit G 个|cp_unit X 箱", "个 箱 包装"},
        {"", "删除",
         unanswered_commit::settledText("删除", true) + '\n' + unanswered_commit::pressEndedText(),
         "cp_unit G 个", "个"},
        {"", "关闭", done, "cp_unit B 包|cp_unit G 个", ""}, // last: the sheet is gone then
    };
    CommitCutter network;
    for (const auto &test : cases) {
        SCOPED_TRACE((test.other + " " + test.next).toStdString());
        // Clears what the case before added, 包 or 包装, but does not bring back a deleted 箱.
        run("delete from fz_tbl where fz_value like '包%'");
        if (list->hasChanges())
            dialogs.answer(dialogs::Answer::No); // to saving what another user's change has stopped
        command("刷新");
        dialogs.takeTexts();
        // Set only after the refresh, so that the commit it cuts is the one of the deletion or
        // save below.
        network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
        if (test.next == "删除") {
            views::click(*list, 2, "fz_value");
            dialogs.answer(dialogs::Answer::Yes);
            command("删除");
            EXPECT_EQ(dialogs.takeTexts(),
                      QStringList({"确定要删除选中的行吗?\n单位 箱 X", DbError::unansweredText("删除")}));
            // This click is itself the next step: it brings the message about the earlier
            // deletion, and 个 stays stored.
            views::click(*list, 1, "fz_value");
        } else {
            command("新增");
            widgets::type("包");
            EXPECT_EQ(save(), DbError::unansweredText());
            if (!test.other.isEmpty())
                run(test.other);
            if (test.next == "改") {
                // In this case the stored code has meanwhile become BZ, so the change is refused:
                // the table keeps 包, and the list keeps 包装 as an unsaved change.
                retype(3, "memory_code", "\b");
                retype(3, "fz_value", "包装");
                command("保存");
            } else {
                command(test.next);
            }
        }
        EXPECT_EQ(dialogs.takeTexts().join('|'), test.told);
        EXPECT_EQ(values(), test.stored);
        if (test.next == "关闭") {
            // The list went with the sheet, so the checks on it below must be skipped.
            EXPECT_TRUE(sheet.isNull());
            continue;
        }
        QStringList shown;
        for (int row = 1; row <= list->rowCount(); ++row)
            shown << list->text(row, "fz_value");
        EXPECT_EQ(shown.join(' '), test.shown);
        EXPECT_EQ(list->hasChanges(), test.next == "改");
    }
}

TEST_F(AuxiliaryValueList, theHighlightFollowsEveryKeyAndGrowsOnlyByClicks)
{
    views::click(*list, 1, "fz_value");
    widgets::press(Qt::Key_End, Qt::ControlModifier);
    // Gives 2 and not 1, so the key has moved the highlight off row 1 instead of adding row 2 to
    // it.
    EXPECT_EQ(list->nextHighlighted(), 2);
    views::click(*list, 1, "fz_value", Qt::ControlModifier);
    EXPECT_TRUE(list->isHighlighted(1) && list->isHighlighted(2));
}

// In each format that 导出 offers, the text file without titles too.
TEST_F(AuxiliaryValueList, anExportedSheetIsImportedAgain)
{
    for (const QString suffix : {"xls", "txt"}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString path = folder.path("units." + suffix);
        dialogs.pickFile(path);
        command("导出");
        if (suffix == "xls") {
            // The sheet carries the shown text 单位, not the stored cp_unit, so the import has to
            // turn it back for the rows to match below.
            EXPECT_EQ(spreadsheets::rowsOf(path),
                      (QStringList{"'类别'|'内容'|'助记码'", "'单位'|'个'|'G'", "'单位'|'箱'|'X'"}));
        }

        // With the table and the list both emptied, the rows found at the end can only have come
        // from the file.
        run("delete from fz_tbl");
        command("刷新");
        dialogs.pickFile(path);
        command("导入");
        command("保存");
        EXPECT_EQ(values(), "cp_unit G 个|cp_unit X 箱") << dialogs.texts().join('|').toStdString();
        dialogs.takeTexts();
    }
}

TEST_F(AuxiliaryValueList, previewAndPrintShowTheTitledList)
{
    ScriptedPrinter printer;
    // Makes 200 rows with the two seeds. The cp_gg rows sort before the cp_unit ones, which puts
    // 规格1 on the first page and 箱 on the last.
    run("insert into fz_tbl select 'cp_gg', concat('规格', seq), lpad(seq, 3, '0') from seq_1_to_198");
    command("刷新");
    command("预览");
    auto *preview = qobject_cast<w_print_preview *>(windows::find("w_print_preview"));
    ASSERT_TRUE(preview);
    widgets::screenshot(preview, "w_fz_preview");
    EXPECT_EQ(preview->dw_print->rowCount(), 200);
    EXPECT_EQ(preview->em_page->text(), "1/5");
    widgets::clickButton(preview, "关闭");

    command("打印");
    widgets::clickButton(windows::find("w_preview"), "打印");
    const QList<pdf::Page> pages = pdf::read(printer.jobs.value(0).file);
    // Ends the test when the pages are not there, as first() and last() need a list that is not
    // empty.
    ASSERT_EQ(pages.size(), 5);
    EXPECT_TRUE(pages.first().has("辅助资料") && pages.first().has("规格1"));
    EXPECT_TRUE(pages.last().has("箱"));
    EXPECT_TRUE(pages.last().text().contains("第 5"));
}

TEST_F(AuxiliaryValueList, aRoleThatMayNotSaveCannotType)
{
    command("关闭");
    run("delete from pub_t_userfuncmeth where funcid = 206005 and methid = 'S'");
    // Opened anew, so that the sheet starts with the right to save already gone.
    open(206005);
    retype(1, "fz_value", "kg\n");
    EXPECT_EQ(list->text(1, "fz_value"), "个");
}

TEST_F(AuxiliaryValueList, anotherOperatorSeesAWidenedColumn)
{
    const int seeded = list->object("fz_value")->width;
    // The title is centred over its column, so half the width to the right of its centre is the
    // border to drag. Widths are in the list's own units and must be turned into pixels first.
    const QPoint edge = views::centreOf(*list, 0, "fz_value_t") + QPoint(units::toPixelsX(seeded / 2), 0);
    widgets::drag(list, edge, edge + QPoint(70, 0));
    const int widened = list->object("fz_value")->width;
    ASSERT_GT(widened, seeded + 200);
    command("关闭");
    context().gs_roleid = "4";
    open(206005);
    EXPECT_EQ(list->object("fz_value")->width, widened);

    // Set up before the command, because the modal dialog holds up the test until something closes
    // it.
    widgets::inNextModal([](QWidget &dialog) { widgets::clickButton(&dialog, "取消(C)"); });
    command("列设置");
}

// A drop-down fed by another table offers, after 刷新, a row added to that table since it was read.
TEST_F(AuxiliaryValueList, refreshReadsADropDownsListAgain)
{
    list->modify("memory_code").edit = {.kind = EditStyle::Kind::DropDown,
                                        .list = "dddw_operators",
                                        .displayColumn = "dis_column",
                                        .dataColumn = "code_operator"};
    command("刷新");
    const int operators = list->dropDownList("memory_code")->rowCount();
    // An empty list here would mean that the drop-down was never filled, and the one row more
    // below would prove nothing about reading it again.
    ASSERT_GT(operators, 0);
    run("insert into bas_operators (code_operator, name_op, roleid) values ('0001', '张三', '4')");
    command("刷新");
    EXPECT_EQ(list->dropDownList("memory_code")->rowCount(), operators + 1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
}

} // namespace
