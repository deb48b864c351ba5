// What the document window offers its descendants beyond what the delivery note uses.

#include "quillon/sheets/document/w_mainchild_base.h"

#include "platform/core/clock.h"
#include "platform/ui/geometry.h"
#include "quillon/lists/dw_keysearch.h"
#include "support/commit_cutter.h"
#include "support/shop_test.h"
#include "support/test_frame.h"
#include "support/toolbar.h"
#include "support/views.h"

namespace {

// The key is an identity column, so the window can read back the id that the server gives a new
// head. Two tests alter this text by exact replacement, one the key flags and one the title; were
// those written otherwise here, the replacement would find nothing and the test would run on the
// plain definition.
constexpr auto headJson = R"json({
  "style": "freeform", "table": "po_main",
  "select": "select id, no, party, name, memory_code, lb_bm from po_main",
  "columns": [
    {"name": "id", "type": "long", "key": true, "identity": true},
    {"name": "no"}, {"name": "party"},
    {"name": "name", "title": "名称", "x": 300, "y": 20, "width": 600},
    {"name": "memory_code"}, {"name": "lb_bm"}],
  "objects": [{"kind": "button", "name": "b_bm", "text": "编码", "x": 1000, "y": 20, "width": 200}]})json";

// Each line has a key of its own and carries the id and no of its head. The report tests borrow
// this definition for its columns alone and never retrieve by :id.
constexpr auto linesJson = R"json({
  "table": "po_detail", "select": "select line, id, no, name, note from po_detail where id = :id",
  "columns": [
    {"name": "line", "type": "long", "key": true, "identity": true},
    {"name": "id", "type": "long"}, {"name": "no"},
    {"name": "name", "title": "名称", "width": 600}, {"name": "note", "title": "说明", "width": 600}]})json";

// Fills the window's three grids without any stored set-up: the foot has the same columns as the
// head, and is_rel_id and is_rel_no name the columns that tie the lines to it. The using
// declarations make inherited members public for the tests.
struct OrderWindow : w_mainchild_base {
    explicit OrderWindow(const QString &head = headJson)
    {
        dw_main->setDefinition(views::definition(head));
        dw_foot->setDefinition(views::definition(head));
        dw_detail->setDefinition(views::definition(linesJson));
        is_rel_id = "id";
        is_rel_no = "no";
        // Selects both the rule, by pj_lb in bmgz_tbl, and the series, by tbl_name in max_tbl.
        numbering.is_max_tbl = "po_main";
        numbering.products = {"cp_tbl", "cp_lb_tbl"};
    }

    using w_mainchild_base::is_key_cnname, w_mainchild_base::is_key_column, w_mainchild_base::is_last_column,
        w_mainchild_base::numbering, w_mainchild_base::wf_aftersave, w_mainchild_base::wf_get_cpno,
        w_mainchild_base::wf_getno_forbmgz, w_mainchild_base::wf_loadsetting,
        w_mainchild_base::wf_loadsetting_main;
};

class DocumentWindow : public ShopTest
{
protected:
    DocumentWindow()
    {
        // The rules that put a date or time into a number read this clock, so the expected numbers
        // hold on any day. The destructor lets it run again.
        wallclock::freeze(QDateTime({2026, 3, 5}, {14, 3, 9}));
        // The unique no turns a number that is given twice into a failed insert.
        run("create or replace table po_main (id int auto_increment primary key, no varchar(30) unique, "
            "party varchar(30), name varchar(30), memory_code varchar(30), lb_bm varchar(30))");
        // A name of more than four characters does not fit, which gives a test a save that fails
        // at its lines.
        run("create or replace table po_detail (line int auto_increment primary key, id int, no varchar(30), "
            "name varchar(4), note varchar(30))");
        run("insert into bmgz_tbl (pj_lb, bmgz_en, qzui) values ('po_main', '1', 'cg')");
        addFunction({900001,
                     "订单",
                     "",
                     {{"A", "新增", "ue_rowappend", true},
                      {"C", "复制", "ue_copy", true},
                      {"E", "修改", "ue_edit", true}}});
    }
    ~DocumentWindow() override { wallclock::freeze(std::nullopt); }

    void open(const QString &head = headJson)
    {
        // Some tests open one window after another. The former one is destroyed first, so order
        // must not be kept across a call.
        widgets::destroyWindows();
        order = TestFrame::open()->dockAs(900001, std::make_unique<OrderWindow>(head));
    }

    // Nothing is entered in the head.
    void startOrder(const QString &line = "甲")
    {
        // The head is appended before its number is drawn, and the line is inserted once there is
        // a head for it to belong to. Only the line then receives a value, and that is the change
        // that gives the save something to store.
        order->ue_rowappend();
        order->wf_getno_forbmgz();
        order->ue_insert();
        order->dw_detail->setItem(1, "name", line);
    }

    OrderWindow *order = nullptr;
};

TEST_F(DocumentWindow, StacksItsGridsAndSeparatesButtonsFromTheThirdOn)
{
    open();
    // A doubled bar is a separator: there is none between the first two buttons, but one before 修改
    // and one before 关闭.
    EXPECT_EQ(toolbar::captions(*order->dw_toolbar), "新增|复制||修改||关闭");
    const auto top = [](const QWidget *control) { return units::geometry(control).y(); };
    EXPECT_EQ(top(order->dw_detail), top(order->dw_main) + 816);
    EXPECT_EQ(top(order->dw_foot), units::geometry(order).height() - 164 - 60);
    // In so low a window the distance from the bottom edge would put the foot above the lines, so
    // it stops at their top.
    order->resize(600, 100);
    widgets::settle();
    EXPECT_EQ(top(order->dw_foot), top(order->dw_detail));
}

TEST_F(DocumentWindow, LinesUnderAnUntouchedHeadAreNumberedByTheRule)
{
    // With the clock at 2026-03-05 14:03:09, rule 1 is prefix and running number, 2 puts year and
    // month between them, 3 year, month and day, 4 the year alone, and 5 has the whole time in
    // place of a running number.
    const std::pair<const char *, const char *> rules[] = {{"1", "CG0001"},
                                                           {"2", "CG2026030001"},
                                                           {"3", "CG202603050001"},
                                                           {"4", "CG20260001"},
                                                           {"5", "CG20260305140309"}};
    for (const auto &[rule, number] : rules) {
        run("update bmgz_tbl set bmgz_en = ? where pj_lb = 'po_main'", {rule});
        open();
        startOrder();
        EXPECT_EQ(order->ue_save(), 1);
        // The join on id and no finds a row only if the line took both from its head.
        EXPECT_EQ(value("select count(*) from po_main join po_detail using (id, no) where no = ?", {number}),
                  Value(1))
            << number;
    }
    EXPECT_EQ(value("select count(*) from po_detail"), Value(5));
}

TEST_F(DocumentWindow, DocumentsSavedInOneSecondTakeTheSecondsThatFollow)
{
    run("update bmgz_tbl set bmgz_en = '5' where pj_lb = 'po_main'");
    open();
    // The clock stands still, so the second document cannot wait for a new time: its number moves
    // on from 140309 to 140310.
    for (const char *line : {"甲", "乙"}) {
        startOrder(line);
        EXPECT_EQ(order->ue_save(), 1) << line;
    }
    EXPECT_EQ(rows("select no from po_main order by no"),
              (QList<ValueList>{{"CG20260305140309"}, {"CG20260305140310"}}));

    // A save that fails gives its second back.
    run("create trigger refuse before insert on po_detail for each row signal sqlstate '45000'");
    startOrder("丙");
    EXPECT_EQ(order->ue_save(), -1);
    run("drop trigger refuse");
    // The failed save had drawn a number too; that the retry ends at 140311 and not 140312 shows
    // that it was not used up.
    EXPECT_EQ(order->ue_save(), 1);
    EXPECT_EQ(value("select max(no) from po_main"), "CG20260305140311");
}

// A number stored outside the series, or given again by a series that a crash set back, would refuse every
// save as a duplicate.
TEST_F(DocumentWindow, ANumberThatIsTakenAlreadyIsPassedOver)
{
    run("update bmgz_tbl set bmgz_en = '1' where pj_lb = 'po_main'");
    // These numbers enter the table without max_tbl hearing of them, so the series would begin
    // with CG0001. It has to step over two numbers to reach CG0003.
    run("insert into po_main (no, party) values ('CG0001', '甲'), ('CG0002', '乙')");
    open();
    startOrder("丙");
    EXPECT_EQ(order->ue_save(), 1);
    EXPECT_EQ(value("select no from po_main where id = (select max(id) from po_main)"), "CG0003");
    // The series is left at the number really used, so that the next document need not pass over
    // the same ones again.
    EXPECT_EQ(value("select max_no from max_tbl where tbl_name = 'po_main' and prefix = 'CG'"), Value(3));
}

// Here the server gives the head its key, but the window does not read it back.
TEST_F(DocumentWindow, LinesAreNeverWrittenWithoutTheKeyOfTheirHead)
{
    open(QString(headJson).replace(R"("key": true, "identity": true)", R"("key": true)"));
    startOrder();
    EXPECT_EQ(order->ue_save(), -1);
    EXPECT_EQ(dialogs.texts(), (QStringList{"单据没有主键，明细无法保存", "保存失败"}));
    // The head is not left behind alone either: the sum over both tables is zero. The line stays
    // on the screen, so what was entered is not lost.
    EXPECT_EQ(value("select (select count(*) from po_main) + (select count(*) from po_detail)"), Value(0));
    EXPECT_EQ(order->dw_detail->text(1, "name"), "甲");
}

TEST_F(DocumentWindow, AMissingRuleIsReportedAndAnUnchangedDocumentIsNotSaved)
{
    run("delete from bmgz_tbl");
    open();
    order->ue_rowappend();
    // With nothing entered there is nothing to store, and that counts as success: the missing rule
    // does not turn it into a failure.
    EXPECT_EQ(order->ue_save(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{"单据编号规则异常"});
}

TEST_F(DocumentWindow, ClosingAsksAboutLinesUnderAnUntouchedHead)
{
    open();
    startOrder();
    // The answer has to be queued before the call that asks. Cancel keeps the window open, so
    // close() returns false.
    dialogs.answer(dialogs::Answer::Cancel);
    EXPECT_FALSE(order->close());
}

// 修改 alone changes nothing, also after 放弃: closing then asks nothing. A change, even to the lines
// alone, is asked about.
TEST_F(DocumentWindow, ClosingAsksOnlyAboutADocumentThatWasChanged)
{
    run("insert into po_main (id, no, name) values (1, 'CG1', '甲')");
    run("insert into po_detail (id, no, name) values (1, 'CG1', '乙')");
    const std::pair<const char *, std::function<void()>> edits[] = {
        {"none", [] {}},
        {"head", [this] { order->dw_main->setItem(1, "name", "丙"); }},
        {"line", [this] { order->dw_detail->setItem(1, "note", "丁"); }},
    };
    for (const auto &[edit, change] : edits) {
        SCOPED_TRACE(edit);
        open();
        order->wf_retrieve("1=1");
        order->ue_edit();
        order->ue_undo();
        order->ue_edit();
        widgets::settle();
        change();
        // Without a change no answer is queued and no question may appear. With one, Cancel is
        // queued, so the window refuses to close.
        const bool changed = std::string(edit) != "none";
        if (changed)
            dialogs.answer(dialogs::Answer::Cancel);
        EXPECT_EQ(order->close(), !changed);
        EXPECT_EQ(dialogs.takeTexts(), changed ? QStringList{"数据已修改，是否需要保存"} : QStringList());
    }
}

// The customers' rule is made after the window has opened: the code follows it whole, prefix and length.
TEST_F(DocumentWindow, ACodeDrawnForAFailedSaveIsDrawnAgain)
{
    open();
    // The last entry names the head's column that receives the customer's code, here party.
    order->numbering.customers = {"contacts_tbl", "kh_lb_tbl", {}, "party"};
    run("replace into bmgz_tbl (pj_lb, bmgz_en, qzui, xh_len) values ('contacts_tbl', '0', 'KH', 3)");
    // Six characters for a column of four: the save fails after a customer's code was needed for
    // it.
    startOrder("这个名称太长");
    EXPECT_EQ(order->ue_save(), -1);
    // The series is set only between the two saves, so KH025, that is 24 + 1 in three digits, can
    // come from a second drawing alone. A code kept from the failed save would be another.
    run("insert into max_tbl values ('contacts_tbl', 'KH', 24)");
    order->dw_detail->setItem(1, "name", "短");
    EXPECT_EQ(order->ue_save(), 1);
    EXPECT_EQ(rows("select no, party from po_main"), (QList<ValueList>{{"CG0001", "KH025"}}));

    // Reporting CG0012 as stored moves the series to 12, so the next number drawn is CG0013.
    // Neither call may leave a transaction open.
    order->wf_aftersave("po_main", "CG", "CG0012");
    EXPECT_EQ(order->wf_getno_forbmgz(), "CG0013");
    EXPECT_FALSE(sqlca().hasPendingWrites());
}

TEST_F(DocumentWindow, AFailedCommitIsAFailedSave)
{
    open();
    startOrder();
    CommitCutter network;
    // The commit is lost on its way and the server goes away, so the window cannot take the
    // document for saved.
    network.cutNextSave(CommitCutter::Lost::Request, CommitCutter::Then::ServerAway);
    EXPECT_EQ(order->ue_save(), -1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
    EXPECT_EQ(order->ue_save(), 1);
    // One row, still with CG0001: the second save stored the document once, and the first left
    // neither a copy nor a gap in the numbers.
    EXPECT_EQ(rows("select no from po_main join po_detail using (id, no)"), QList<ValueList>{{"CG0001"}});
}

TEST_F(DocumentWindow, DeletesADocumentWithoutANumberButNeverTheSourceOfACopy)
{
    // Without a number the document can be found by its id alone.
    run("insert into po_main (id) values (1)");
    run("insert into po_detail (id) values (1)");
    open();
    order->wf_retrieve("1=1");
    order->ue_copy();
    // The first deletion meets the copy, which is not stored, so the source keeps its line. The
    // second meets the source itself and removes it with its line.
    for (const int linesLeft : {1, 0}) {
        dialogs.answer(dialogs::Answer::Yes);
        order->ue_rowdelete();
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"确定要删除吗？"});
        EXPECT_EQ(value("select count(*) from po_detail"), Value(linesLeft));
    }
}

TEST_F(DocumentWindow, ARefusedConditionLeavesTheDocumentsAlone)
{
    run("insert into po_main (id) values (1), (2), (3)");
    open();
    order->wf_retrieve("id > 1");
    // The condition fails in the server. One message appears, and the two rows of the retrieval
    // before it stay in the grid.
    order->wf_retrieve("(no_such_column = ");
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(order->dw_main->rowCount(), 2);
}

TEST_F(DocumentWindow, TheLastColumnLeadsToTheNextGridAndTheNameFillsTheMemoryCode)
{
    open();
    // One column plays both parts: leaving name fills memory_code with the initials of the pinyin,
    // 张三 giving ZS, and moves the focus on to the lines.
    order->is_last_column = order->is_key_cnname = "name";
    startOrder();
    widgets::type("张三\n");
    EXPECT_EQ(order->dw_main->text(1, "memory_code"), "ZS");
    EXPECT_TRUE(order->dw_detail->hasFocus());
    widgets::type("\t");
    EXPECT_TRUE(order->dw_foot->hasFocus());
}

TEST_F(DocumentWindow, TheCodeButtonFormsACodeFromTheCategory)
{
    // A rule with year and month, yet the code has neither these nor the prefix: it is the
    // category 0102 followed by 0001.
    run("update bmgz_tbl set bmgz_en = '2' where pj_lb = 'po_main'");
    open();
    // Names the column into which the button writes the code.
    order->is_key_column = "party";
    order->ue_rowappend();
    order->dw_main->setItem(1, "lb_bm", "0102");
    views::click(*order->dw_main, 1, "b_bm");
    EXPECT_EQ(order->dw_main->text(1, "party"), "01020001");
}

TEST_F(DocumentWindow, FindsOrDrawsProductCodes)
{
    run("replace into bmgz_tbl (pj_lb, bmgz_en, qzui, xh_len) values ('cp_tbl', '0', 'CP', 3)");
    run("insert into cp_tbl (cp_bm, cp_mc, cp_gg, cp_unit) values ('CP002', '螺丝', 'M4', '盒')");
    open();
    // Before the setting cp/pkey exists the product is not found, though name, size and unit all
    // agree.
    EXPECT_EQ(order->wf_get_cpno("螺丝", "M4", "盒", 1), "");
    run("insert into sys_tbl values ('cp', 'pkey', '1')");
    // With the setting at 1 the unit does not count: the stored product is in 盒 and is found for 个
    // as well.
    EXPECT_EQ(order->wf_get_cpno("螺丝", "M4", "个", 1), "CP002");
    run("update sys_tbl set cvalue = '0' where ctype = 'cp'");
    // With the setting at 0 the other unit makes it another product. A last argument of 0 only
    // looks and returns an empty text, while 1 draws a code, CP001.
    EXPECT_EQ(order->wf_get_cpno("螺丝", "M4", "个", 0), "");
    EXPECT_EQ(order->wf_get_cpno("螺丝", "M4", "个", 1), "CP001");
    // The next code in the series is CP002, which the stored product already has, so 重复 comes back
    // in place of a code.
    EXPECT_EQ(order->wf_get_cpno("螺丝", "M5", "个", 1), "重复");
    sqlca().rollback();
}

TEST_F(DocumentWindow, TheHeadIsAsHighAsItsStoredLayoutNeeds)
{
    open();
    // Kind 77 has no layout yet, so the first call records the present one. The update below then
    // has rows to move, and the next call applies them.
    EXPECT_EQ(order->wf_loadsetting_main(*order->dw_main, 77, 200, 20), 1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"成功"});
    run("update columnset_tbl set col_y = 200 where bill_xh = 77");
    order->wf_loadsetting_main(*order->dw_main, 77, 200, 20);
    EXPECT_EQ(units::geometry(order->dw_detail).y() - units::geometry(order->dw_main).y(), 336);

    // A query that fails returns -1, unlike a kind that merely has no layout.
    run("drop table columnset_tbl");
    EXPECT_EQ(order->wf_loadsetting_main(*order->dw_main, 77, 200, 20), -1);
}

TEST_F(DocumentWindow, AColumnMarkedForAuxiliaryValuesIsTaggedUnlessItHasATag)
{
    run("insert into columnset_tbl (bill_xh, col_en, col_cn, col_x, col_y, col_w, print_flag, database_flag) "
        "values (77, 'name', '名称', 300, 20, 600, 1, 1), (78, 'name', '名称', 10, 0, 600, 1, 1), "
        "(78, 'note', '说明', 700, 0, 600, 1, 1)");
    // A tag of "?" counts as none and becomes "1", while the "2" on note is kept.
    open(QString(headJson).replace(R"("title": "名称")", R"("title": "名称", "tag": "?")"));
    order->dw_detail->modify("name").tag = "?";
    order->dw_detail->modify("note").tag = "2";
    order->wf_loadsetting_main(*order->dw_main, 77, 200, 20);
    order->wf_loadsetting(78);
    EXPECT_EQ(order->dw_main->object("name")->tag, "1");
    EXPECT_EQ(order->dw_detail->object("name")->tag, "1");
    EXPECT_EQ(order->dw_detail->object("note")->tag, "2");
}

TEST_F(DocumentWindow, ReportsTakeTheStoredPaper)
{
    // No top margin is stored, so the 25 expected below does not come from this row.
    run("insert into bill_info (bill_xh, page_size, page_in, page_left) values (7, 5, 1, 100)");
    RowStore report;
    report.setDefinition(views::definition(linesJson));
    // A reference, so that it shows what the calls below change. Kind 8 has no row and leaves the
    // margin at its default.
    const PrintSettings &print = report.definition().print;
    wf_loadprinter(report, 8);
    EXPECT_EQ(print.marginLeft, PrintSettings().marginLeft);
    wf_loadprinter(report, 7);
    EXPECT_EQ(std::tuple(print.paperSize, print.orientation, print.marginLeft, print.marginTop),
              std::tuple(9, PrintSettings::Orientation::Landscape, 100, 25));
}

TEST_F(DocumentWindow, AFieldsFontFollowsTheLengthOfItsValue)
{
    context().gd_x = 1;
    RowStore report;
    report.setDefinition(views::definition(linesJson));
    // Sets an expression for the font height and not a number. The widths and texts that follow
    // are set afterwards and still count: four characters in 600 give -7, two in 1200 give -10.
    wf_auto_fontsize(report, "name");
    const int row = report.insertRow();
    for (const auto &[width, text, height] :
         {std::tuple(600, "四个汉字", -7), {900, "三个字", -8}, {1200, "两字", -10}}) {
        report.modify("name").width = width;
        report.setItem(row, "name", text);
        EXPECT_EQ(report.evaluate(report.object("name")->font.height.expression, row), Value(height)) << text;
    }
}

} // namespace
