#include "business/editable_list_fixture.h"
#include "business/receipt/w_receipt.h"
#include "context/context.h"
#include "platform/core/clock.h"
#include "platform/data/row_store.h"
#include "platform/data/store_helpers.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "support/commit_cutter.h"
#include "support/lookalike_names.h"

namespace {

class Receipts : public EditableListFixture
{
protected:
    Receipts()
    {
        wallclock::freeze(QDateTime({2024, 3, 5}, {10, 0}));
        run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KH1', '华东五金', 'HDWJ'), "
            "('KH2', '华达电器', 'HDDQ')");
        open(202118);
    }
    ~Receipts() override { wallclock::freeze({}); }

    QString receipts() { return stored("bill_no, bill_date, kh_bm, kh_mc, je, bz", "bill_tbl"); }
};

TEST_F(Receipts, areTypedByKeyboardAndNumberedWhenSaved)
{
    command("新增");
    widgets::type("\nhdwj\n100.5\n现金\n20240301\nhd");
    widgets::press(Qt::Key_Down);
    widgets::screenshot(&mainWindow(), "w_receipt");
    widgets::type("\n20");
    EXPECT_EQ(save(), "保存成功!");
    EXPECT_EQ(
        receipts(),
        "SK202403050001 2024-03-05 KH1 华东五金 100.50 现金|SK202403050002 2024-03-01 KH2 华达电器 20.00");
    EXPECT_EQ(list->text(2, "bill_no"), "SK202403050002");

    retype(1, "kh_mc", "电器\t90");
    EXPECT_EQ(save(), "保存成功!");
    views::click(*list, 2, "bill_no");
    dialogs.answer(dialogs::Answer::Yes);
    command("删除");
    EXPECT_EQ(receipts(), "SK202403050001 2024-03-05 KH2 华达电器 90.00 现金");
}

TEST_F(Receipts, needACustomerFromTheListOrFromADeliveryNote)
{
    command("新增");
    widgets::type("\n路人甲\n50");
    EXPECT_EQ(save(), "没有名为“路人甲”的客户，请从列表中选择");
    EXPECT_EQ(list->currentColumn(), "kh_mc");

    run("insert into vrn_main_tbl (bill_no, bill_date, kh_mc) values ('XS1', '2024-03-01', '路人甲')");
    EXPECT_EQ(save(), "保存成功!");
    EXPECT_EQ(receipts(), "SK202403050001 2024-03-05 路人甲 50.00");
}

// Two customers of one name: the receipt is booked to the one picked, and a typed name alone chooses neither.
// Picked and then deleted by another clerk, the customer comes back with its code, or nothing is stored.
TEST_F(Receipts, areBookedToTheCustomerChosen)
{
    run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KH7', '华东五金', 'HDWJ')");
    command("新增");
    widgets::type("\n华东五金\n5");
    EXPECT_EQ(save(), "有 2 个名为“华东五金”的客户，请从列表中选择要用的一个");
    EXPECT_EQ(receipts(), "");

    retype(1, "kh_mc", "华东五金");
    widgets::press(Qt::Key_Down);
    widgets::press(Qt::Key_Down);
    widgets::type("\n");
    EXPECT_EQ(save(), "保存成功!");
    EXPECT_EQ(receipts(), "SK202403050001 2024-03-05 KH7 华东五金 5.00");

    command("新增");
    widgets::type("\nhddq\n6");
    run("delete from contacts_tbl where kh_bm = 'KH2'");
    const QString question =
        "下列资料在选定以后已被删除：\n客户“华达电器”（KH2）\n\n重新添加后保存吗？选“否”回到收款单。";
    dialogs.answer(dialogs::Answer::No);
    EXPECT_EQ(save(), question);
    EXPECT_EQ(value("select count(*) from bill_tbl"), 1);
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(save(), question + "|保存成功!");
    EXPECT_EQ(stored("kh_bm, kh_mc, lb_bm", "contacts_tbl"),
              "KH1 华东五金 000|KH2 华达电器 000|KH7 华东五金 000");
    EXPECT_EQ(value("select kh_bm from bill_tbl where je = 6"), "KH2");
}

// A typed text takes the one customer that it names, by name or as a whole code; % and _ are characters.
TEST_F(Receipts, takeOnlyTheCustomerThatTheTypedTextNames)
{
    run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KH3', '李四建材', 'LSJC'), "
        "('KH4', '🍎水果店', 'SGD')");
    // Names that only notes hold are offered too, however like a customer's name they are to the set.
    run("insert into vrn_main_tbl (bill_no, bill_date, kh_mc) values ('XS1', '2024-03-01', '🍌水果店'), "
        "('XS2', '2024-03-01', 'Wang'), ('XS3', '2024-03-01', 'WANG'), ('XS4', '2024-03-01', '华东五金')");
    RowStore offered;
    ASSERT_TRUE(offered.setDefinition("d_receipt_customers"));
    offered.setTransaction(&sqlca());
    offered.retrieve();
    QStringList names;
    for (int row = 1; row <= offered.rowCount(); ++row)
        names << offered.text(row, "kh_mc") + '|' + offered.text(row, "kh_bm");
    names.sort();
    EXPECT_EQ(names, QStringList({"WANG|", "Wang|", "华东五金|KH1", "华达电器|KH2", "李四建材|KH3",
                                  "🍌水果店|", "🍎水果店|KH4"}));
    const std::pair<QString, QString> cases[] = {
        {"hdwj", "KH1 华东五金"},
        {"李四建材", "KH3 李四建材"},
        {"李_建", "没有名为“李_建”的客户，请从列表中选择"},
        {"%", "没有名为“%”的客户，请从列表中选择"},
        {"HDWJ五金", "没有名为“HDWJ五金”的客户，请从列表中选择"},
        {"🍌水果店", "🍌水果店"},
        {"🍐水果店", "没有名为“🍐水果店”的客户，请从列表中选择"},
    };
    for (const auto &[typed, outcome] : cases) {
        SCOPED_TRACE(qPrintable(typed));
        run("delete from bill_tbl");
        command("新增");
        widgets::type("\n" + typed + "\n7");
        const QString told = save();
        if (!outcome.startsWith("没有")) {
            EXPECT_EQ(told, "保存成功!");
            EXPECT_EQ(stored("kh_bm, kh_mc", "bill_tbl"), outcome);
        } else {
            EXPECT_EQ(told, outcome);
            EXPECT_EQ(value("select count(*) from bill_tbl"), 0);
            dialogs.answer(dialogs::Answer::Yes);
            command("删除");
            dialogs.takeTexts();
        }
    }
}

// The list finds what a note's list finds: the customer that a refusal of a twin names, and codes and
// initials from their start.
TEST_F(Receipts, listTheCustomerThatARefusalNamesAndCodesFromTheirStart)
{
    run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KH3', 'Wang五金', 'WANGWJ')");
    const GridLookup &customers = *static_cast<w_receipt &>(*sheet).customers;
    const std::pair<QString, QStringList> cases[] = {
        {"wang五金", {"Wang五金"}},
        {"ＷＡＮＧ", {"Wang五金"}},
        {"kh1", {"华东五金"}},
        {"h", {"华达电器", "华东五金"}},
        {"j", {}},
        {"五金", {"华东五金", "Wang五金"}},
    };
    command("新增");
    widgets::type("\n");
    for (const auto &[typed, listed] : cases) {
        SCOPED_TRACE(qPrintable(typed));
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type(typed);
        QStringList names;
        for (int row = 1; customers.isShown() && row <= customers.list().rowCount(); ++row)
            names << customers.list().text(row, "kh_mc");
        EXPECT_EQ(names, listed);
    }
    widgets::screenshot(&mainWindow(), "w_receipt_list_as_twins");
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    // The one customer listed is taken, as for initials.
    widgets::type("ＷＡＮＧ五金\n7");
    EXPECT_EQ(save(), "保存成功!");
    EXPECT_EQ(stored("kh_bm, kh_mc", "bill_tbl"), "KH3 Wang五金");
}

// A typed name is held against every customer as a note holds it, not against those that the set's
// collation takes it for: ＷＡＮＧ, which notes name without a code, is the twin of the customer Wang.
TEST_F(Receipts, refuseATypedNameThatLooksLikeACustomersInEitherCase)
{
    for (const LookalikeName &name : lookalikeNames) {
        run("insert into contacts_tbl (kh_bm, kh_mc) values (?, ?)", {name.code, name.stored});
        run("insert into vrn_main_tbl (bill_no, bill_date, kh_mc) values (?, '2024-03-01', ?)",
            {"XS" + name.code, name.typed});
    }
    for (const LookalikeName &name : lookalikeNames) {
        SCOPED_TRACE(qPrintable(name.typed));
        command("新增");
        widgets::type("\n" + name.typed + "\n7");
        const QString told = save();
        if (name.twin == LookalikeName::Apart) {
            EXPECT_EQ(told, "保存成功!");
            EXPECT_EQ(stored("kh_bm, kh_mc", "bill_tbl"), name.typed);
            run("delete from bill_tbl");
            continue;
        }
        EXPECT_EQ(told, QString("“%1”与已有的客户“%2”（%3）同名，请从列表中选择")
                            .arg(name.typed, name.stored, name.code));
        EXPECT_EQ(value("select count(*) from bill_tbl"), 0);
        dialogs.answer(dialogs::Answer::Yes);
        command("删除");
        dialogs.takeTexts();
    }
}

// A name that the list did not take is matched at the save as a note matches it: the initials or the code of
// one customer, in any case or width, are that customer.
TEST_F(Receipts, aTypedCodeOrInitialsNameTheirCustomerAtTheSave)
{
    const std::pair<QString, QString> cases[] = {
        {"hdwj", "KH1 华东五金"}, {"kh2", "KH2 华达电器"}, {"ｋｈ２", "KH2 华达电器"}};
    for (const auto &[typed, customer] : cases) {
        SCOPED_TRACE(qPrintable(typed));
        run("delete from bill_tbl");
        command("新增");
        const int row = list->currentRow();
        list->setItem(row, "kh_mc", typed);
        list->setItem(row, "je", 7);
        EXPECT_EQ(save(), "保存成功!");
        EXPECT_EQ(stored("kh_bm, kh_mc", "bill_tbl"), customer);
    }
}

TEST_F(Receipts, anAmountThatTheTableCannotHoldIsRefusedAsItIsTyped)
{
    command("新增");
    widgets::type("\nhdwj\n1e20\n");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"“1e20”不是有效的数字，整数部分最多 13 位。"});
    EXPECT_EQ(list->editText(), "1e20");
    widgets::screenshot(&mainWindow(), "w_receipt_refused");
    widgets::type("\b\b\b\b-9999999999999.99\n");
    EXPECT_EQ(save(), "保存成功!");
    EXPECT_EQ(receipts(), "SK202403050001 2024-03-05 KH1 华东五金 -9999999999999.99");
}

TEST_F(Receipts, aFailedSaveStoresNothingKeepsTheRowsAndLeavesNoGap)
{
    run("alter table bill_tbl add check (je < 50)");
    command("新增");
    widgets::type("\nhdwj\n1\n\n\nhddq\n99");
    // The database's words, once, and no request to report a fault.
    const QString told = save();
    EXPECT_TRUE(told.contains("CONSTRAINT") && !told.contains('|') && !told.contains("报告"))
        << qPrintable(told);
    EXPECT_EQ(receipts(), "");
    EXPECT_EQ(list->text(1, "bill_no"), "");

    retype(2, "je", "2");
    EXPECT_EQ(save(), "保存成功!");
    EXPECT_EQ(stored("bill_no, je", "bill_tbl"), "SK202403050001 1.00|SK202403050002 2.00");
}

// Numbers stored already, as a restore, an import or a copied set leaves them while the series knows
// nothing of them, are passed over, as the notes' are.
TEST_F(Receipts, passOverNumbersThatAreStoredAlready)
{
    for (const char *rule : {"3", "5"}) {
        SCOPED_TRACE(rule);
        run("delete from bill_tbl");
        run("delete from max_tbl");
        run("update bmgz_tbl set bmgz_en = ? where pj_lb = 'bill_tbl'", {rule});
        const QString first = rule == QString("3") ? "SK202403050001" : "SK20240305100000";
        const QString second = rule == QString("3") ? "SK202403050002" : "SK20240305100001";
        run("insert into bill_tbl (bill_no, bill_date, kh_mc, je) values (?, '2024-03-05', '华东五金', 1)",
            {first});
        command("刷新");
        command("新增");
        widgets::type("\nhdwj\n2");
        EXPECT_EQ(save(), "保存成功!");
        EXPECT_EQ(stored("bill_no, je", "bill_tbl"), first + " 1.00|" + second + " 2.00");
    }
}

// The series is given back before the clerk reads why, and keeps no number that was not stored.
TEST_F(Receipts, aNumberTooLongForItsColumnIsNamedWithTheLimit)
{
    run("update bmgz_tbl set qzui = 'HUADONG-WUJIN-SHOUKU', xh_len = 23 where pj_lb = 'bill_tbl'");
    command("新增");
    widgets::type("\nhdwj\n1");
    EXPECT_EQ(save(), "“单号”的内容太长，最多 50 个字符");
    EXPECT_EQ(value("select count(*) from max_tbl"), Value(0));
    EXPECT_EQ(list->text(1, "bill_no") + list->text(1, "kh_mc"), "华东五金");

    run("update bmgz_tbl set xh_len = 4 where pj_lb = 'bill_tbl'");
    EXPECT_EQ(save(), "保存成功!");
    EXPECT_EQ(receipts(), "HUADONG-WUJIN-SHOUKU202403050001 2024-03-05 KH1 华东五金 1.00");
}

TEST_F(Receipts, areStoredOnceWhenACommitIsCutOff)
{
    CommitCutter network;
    for (const auto lost : {CommitCutter::Lost::Request, CommitCutter::Lost::Answer}) {
        command("新增");
        widgets::type("\nhdwj\n1");
        network.cutNextSave(lost, CommitCutter::Then::ServerAway);
        EXPECT_EQ(save(), DbError::unansweredText());
        EXPECT_EQ(save(), lost == CommitCutter::Lost::Answer
                              ? "上次的保存已经完成。"
                              : "上次的保存没有完成。|保存成功!"); // stored again by then
    }
    EXPECT_EQ(stored("bill_no, je", "bill_tbl"), "SK202403050001 1.00|SK202403050002 1.00");

    // Another user's change of the stored receipt does not make it look unsaved.
    command("新增");
    widgets::type("\nhddq\n2");
    network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
    EXPECT_EQ(save(), DbError::unansweredText());
    run("update bill_tbl set bz = '转账' where je = 2");
    EXPECT_EQ(save(), "上次的保存已经完成。");
    save(); // as a clerk still in doubt would
    EXPECT_EQ(stored("bill_no, je, bz", "bill_tbl"),
              "SK202403050001 1.00|SK202403050002 1.00|SK202403050003 2.00 转账");
}

// Stored by a commit whose answer was lost, then deleted by another user: the next step says so, and the list
// shows no receipt that is not stored.
TEST_F(Receipts, thatAnotherUserDeletesAfterALostAnswerAreToldAsDeletedAndLeaveTheList)
{
    CommitCutter network;
    command("新增");
    widgets::type("\nhdwj\n77");
    network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
    EXPECT_EQ(save(), DbError::unansweredText());
    run("delete from bill_tbl");
    EXPECT_EQ(save(), "上次的保存已经完成，但数据随后已被其他用户删除。");
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(receipts(), "");
}

// The press after a deletion cut off finds out what became of it and ends there, whatever is highlighted by
// then; the next question names the receipt that it would delete.
TEST_F(Receipts, aDeletionFoundOutEndsThePressThatFoundItOut)
{
    using Lost = CommitCutter::Lost;
    CommitCutter network;
    for (const Lost lost : {Lost::Answer, Lost::Request}) {
        SCOPED_TRACE(int(lost));
        run("delete from bill_tbl");
        run("insert into bill_tbl (bill_no, bill_date, kh_bm, kh_mc, je) values "
            "('SK1', '2024-03-01', 'KH1', '华东五金', 10), ('SK2', '2024-03-02', 'KH2', '华达电器', 20)");
        command("刷新");
        dialogs.takeTexts();
        views::click(*list, 1, "kh_mc");
        dialogs.answer(dialogs::Answer::Yes);
        network.cutNextSave(lost, CommitCutter::Then::ServerAway);
        command("删除");
        EXPECT_EQ(dialogs.takeTexts(), (QStringList{"确定要删除选中的行吗?\nSK1 2024-03-01 华东五金 KH1",
                                                    DbError::unansweredText("删除")}));
        command("删除");
        EXPECT_EQ(dialogs.takeTexts(),
                  QStringList{unanswered_commit::settledText("删除", lost == Lost::Answer) + '\n' +
                              unanswered_commit::pressEndedText()});
        const QString left = lost == Lost::Answer ? "SK2" : "SK1 SK2";
        EXPECT_EQ(stored("bill_no", "bill_tbl").replace('|', ' '), left);
        EXPECT_EQ(columnText(*list, "bill_no"), left);

        views::click(*list, 1, "kh_mc");
        dialogs.answer(dialogs::Answer::No);
        command("删除");
        EXPECT_EQ(dialogs.takeTexts(),
                  QStringList{lost == Lost::Answer ? "确定要删除选中的行吗?\nSK2 2024-03-02 华达电器 KH2"
                                                   : "确定要删除选中的行吗?\nSK1 2024-03-01 华东五金 KH1"});
        EXPECT_EQ(stored("bill_no", "bill_tbl").replace('|', ' '), left);
    }
}

TEST_F(Receipts, escapeClosesTheCustomerListBeforeTheWindow)
{
    command("新增");
    widgets::type("\nhd");
    widgets::press(Qt::Key_Escape);
    widgets::type("\n");
    EXPECT_EQ(list->text(1, "kh_mc"), "hd");
    widgets::type("1x");
    widgets::type("\n");
    EXPECT_EQ(dialogs.takeTexts().size(), 1);
    EXPECT_EQ(list->currentColumn(), "je");
}

TEST_F(Receipts, aRefusedAmountStopsSavingAndClosingWithOneMessage)
{
    command("新增");
    widgets::type("\nhdwj\n1x");
    for (const char *caption : {"保存", "刷新", "关闭"}) {
        command(caption);
        EXPECT_EQ(dialogs.takeTexts().size(), 1) << caption;
    }
    ASSERT_TRUE(sheet);
    EXPECT_EQ(list->editText(), "1x");
    EXPECT_EQ(receipts(), "");
}

} // namespace
