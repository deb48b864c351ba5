#include "platform/core/clock.h"
#include "platform/core/encodings.h"
#include "platform/core/ini.h"
#include "platform/core/settings.h"
#include "platform/db/server_action.h"
#include "platform/ui/controls/picture.h"
#include "platform/ui/controls/picture_button.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/admin/w_menu_manager.h"
#include "quillon/lists/uo_select.h"
#include "quillon/sheets/list/w_column_set.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/lookup/w_fz_lb.h"
#include "support/commit_cutter.h"
#include "support/delivery_notes.h"
#include "support/outcomes.h"
#include "support/pdf.h"
#include "support/printers.h"
#include "support/scripted_printer.h"
#include "support/shop_test.h"
#include "support/spreadsheets.h"
#include "support/test_database.h"
#include "support/toolbar.h"
#include "support/views.h"
#include "tabrel/startup/record_kinds.h"

#include <QFileInfo>

#include <errmsg.h>

namespace {

using dialogs::Answer;

class DeliveryNoteTest : public ShopTest
{
protected:
    DeliveryNoteTest()
    {
        wallclock::freeze(QDateTime({2026, 3, 5}, {14, 3, 9}));
        delivery_notes::addMasterData(*this);
    }
    ~DeliveryNoteTest() override { wallclock::freeze(std::nullopt); }

    void SetUp() override { note = delivery_notes::open(*this); }
    void reopen()
    {
        widgets::destroyWindows();
        SetUp();
    }

    void click(const QString &caption) { toolbar::click(*note->dw_toolbar, caption); }
    static void control(Qt::Key key) { widgets::press(key, Qt::ControlModifier); }

    void saveNote(const QString &customer, int lines)
    {
        delivery_notes::fill(*note, customer, lines);
        click("保存");
        ASSERT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    }

    void typeInto(int row, const QString &column, const QString &text)
    {
        views::click(*note->dw_detail, row, column);
        control(Qt::Key_A);
        widgets::type(text);
    }

    QString enabledButtons() const
    {
        QStringList captions = toolbar::captions(*note->dw_toolbar).split('|', Qt::SkipEmptyParts);
        captions.removeIf(
            [this](const QString &each) { return !toolbar::isEnabled(*note->dw_toolbar, each); });
        return captions.join(' ');
    }

    QString shownLines() const
    {
        QStringList lines;
        for (int row = 1; row <= note->dw_detail->rowCount(); ++row)
            lines << note->dw_detail->text(row, "cp_mc") + '=' + note->dw_detail->text(row, "je");
        return lines.join(' ');
    }

    // Every line with its head's serial and customer; "?" stands for a missing head or missing lines.
    QString stored()
    {
        return value(
                   "select group_concat(line order by line separator ' ') from ("
                   "select concat(right(h.bill_no, 4), ':', kh_mc, ':', ifnull(concat(cp_mc, '=', je), '?')) "
                   "line "
                   "from vrn_main_tbl h left join sh_detail_tbl l using (main_id) union all "
                   "select '?' from sh_detail_tbl where main_id not in (select main_id from vrn_main_tbl)) t")
            .toText();
    }

    void saveLosing(CommitCutter &network, CommitCutter::Lost what)
    {
        network.cutNextSave(what, CommitCutter::Then::ServerAway);
        click("保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
    }

    w_delivery_note *note = nullptr;
};

using DeliveryNoteEntry = DeliveryNoteTest;
using DeliveryNoteSaving = DeliveryNoteTest;
using DeliveryNoteLostCommit = DeliveryNoteTest;
using DeliveryNotePrinting = DeliveryNoteTest;
using DeliveryNoteLayout = DeliveryNoteTest;

// As the note opens with formulas that it cannot use.
const QString setAsideBox =
    "这些计算公式不能使用，请在“栏目和公式”中改正；改正之前，录入或改动的行不能保存：\n";
// The first note for 甲 with 产品1, both new to the shop, found stored at the next step.
const QString foundStoredAddingBoth =
    "上次的保存已经完成。\n新增客户：甲（KH0003）\n新增货品：产品1（0000004）";

TEST_F(DeliveryNoteEntry, IsTypedSavedAndPrintedByKeyboardAlone)
{
    const ScriptedPrinter printer;
    control(Qt::Key_N);
    EXPECT_EQ(note->dw_detail->rowCount(), 10);
    widgets::type("zs"); // one customer is left, so no arrow key is needed
    widgets::screenshot(note->window(), "note_customer");
    widgets::type("\n\n下午送到\n");
    ASSERT_TRUE(note->dw_detail->hasFocus());

    widgets::type("ls\n5\n\n\n");
    EXPECT_EQ(note->dw_detail->displayText(1, "je"), "12.50");
    widgets::type("l");
    widgets::press(Qt::Key_Down);
    widgets::screenshot(note->window(), "note_product");
    widgets::type("\n100\n0.25\n急用\n");
    widgets::type("砂纸\n80目\n张纸\n3\n1.115");
    control(Qt::Key_S);

    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_FALSE(note->isEditing());
    EXPECT_EQ(rows("select bill_no, bill_date, kh_bm, kh_mc, bz, maker, op_create from vrn_main_tbl"),
              (QList<ValueList>{{"XS202603050001", QDate(2026, 3, 5), "KH0001", "张三商店", "下午送到",
                                 "系统操作员", "9999"}}));
    EXPECT_EQ(rows("select concat_ws(' ', bill_no, cp_bm, cp_mc, cp_gg, cp_unit, je, bz) from sh_detail_tbl "
                   "order by id"),
              (QList<ValueList>{{"XS202603050001 0000001 螺丝 M4 盒 12.50"},
                                {"XS202603050001 0000002 螺母 M4 个 25.00 急用"},
                                {"XS202603050001 0000004 砂纸 80目 张纸 3.35"}}));
    EXPECT_EQ(value("select memory_code from fz_tbl where fz_column = 'cp_unit' and fz_value = '张纸'"),
              Value("ZZ"));
    widgets::screenshot(note->window(), "note_saved");

    control(Qt::Key_P);
    ASSERT_EQ(printer.jobs.size(), 1);
    const QList<pdf::Page> pages = pdf::read(printer.jobs[0].file);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_NEAR(pages[0].size.width(), 241, 0.5);
    EXPECT_NEAR(pages[0].size.height(), 140, 0.5);
    for (const char *text : {"单号:XS202603050001", "张三商店", "2026-03-05", "12.50", "40.85", "肆拾元",
                             "下午送到", "系统操作员"})
        EXPECT_TRUE(pages[0].text().contains(text)) << text;
}

TEST_F(DeliveryNoteEntry, LinesAreAddedAndDeletedByKeyboard)
{
    control(Qt::Key_N);
    widgets::type("zs\n\n\n" + QString("ls\n1\n\n\n").repeated(10));
    widgets::type("bs\n1\n\n\nlm\n1");
    control(Qt::Key_D);
    control(Qt::Key_I);
    EXPECT_EQ(note->dw_detail->rowCount(), 29);
    control(Qt::Key_S);
    EXPECT_EQ(value("select concat(count(*), ' ', sum(je)) from sh_detail_tbl").toText(), "11 43.00");
}

TEST_F(DeliveryNoteEntry, ThePickerFillsItsCellAndGoesWithIt)
{
    run("insert into fz_tbl (fz_column, fz_value) values ('cp_unit', '托盘')");
    delivery_notes::fill(*note, "甲", 1);
    views::click(*note->dw_detail, 5, "cp_unit");
    widgets::inNextModal<w_fz_lb>([](w_fz_lb &) { widgets::type("托\n"); });
    widgets::click(note->lookup_detail->cb_sel);
    EXPECT_EQ(note->dw_detail->text(5, "cp_unit"), "托盘");
    click("放弃");
    EXPECT_TRUE(note->lookup_detail->cb_sel->isHidden());
}

// An auxiliary value may be longer than the column that it is offered for. Picked or taken from the list, it
// is named with the column's limit, and the cell keeps what it held or what was typed.
TEST_F(DeliveryNoteEntry, AChosenValueTooLongForItsCellIsRefusedWithTheLimit)
{
    run("insert into fz_tbl (fz_column, fz_value, memory_code) values ('cp_unit', ?, 'TP')",
        {"托盘" + QString(19, u'长')});
    delivery_notes::fill(*note, "甲", 1);
    typeInto(1, "cp_unit", "箱\n");
    views::click(*note->dw_detail, 1, "cp_unit");
    widgets::inNextModal<w_fz_lb>([](w_fz_lb &) { widgets::type("托\n"); });
    widgets::click(note->lookup_detail->cb_sel);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"“单位”的内容太长，最多 20 个字符"});
    EXPECT_EQ(note->dw_detail->text(1, "cp_unit"), "箱");

    typeInto(1, "cp_unit", "tp");
    widgets::press(Qt::Key_Down);
    widgets::type("\n");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"“单位”的内容太长，最多 20 个字符"});
    EXPECT_EQ(note->dw_detail->text(1, "cp_unit"), "tp"); // what was typed stands
}

TEST_F(DeliveryNoteEntry, ANameTypedOverATakenOneLosesItsCode)
{
    control(Qt::Key_N);
    widgets::type("lscs\t");
    EXPECT_EQ(note->dw_main->text(1, "kh_mc") + note->dw_main->text(1, "kh_bm"), "李四超市KH0002");
    widgets::press(Qt::Key_Tab, Qt::ShiftModifier);
    widgets::type("O'Neil 100%\n");
    EXPECT_EQ(note->dw_main->text(1, "kh_mc") + note->dw_main->text(1, "kh_bm"), "O'Neil 100%");
}

TEST_F(DeliveryNoteEntry, AUnitOnceSavedIsOfferedByItsInitials)
{
    delivery_notes::fill(*note, "甲", 1);
    typeInto(1, "cp_unit", "托盘");
    click("保存");
    delivery_notes::fill(*note, "乙", 1);
    typeInto(1, "cp_unit", "tp");
    widgets::press(Qt::Key_Down);
    widgets::type("\n");
    EXPECT_EQ(note->dw_detail->text(1, "cp_unit"), "托盘");
}

TEST_F(DeliveryNoteEntry, AProductInFullWidthLettersIsFoundByPlainInitials)
{
    delivery_notes::fill(*note, "甲", 1);
    typeInto(1, "cp_mc", "Ｔ恤衫");
    click("保存");
    ASSERT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    delivery_notes::fill(*note, "乙", 1);
    typeInto(1, "cp_mc", "txs");
    widgets::press(Qt::Key_Down);
    widgets::type("\n");
    EXPECT_EQ(note->dw_detail->text(1, "cp_mc"), "Ｔ恤衫");
}

TEST_F(DeliveryNoteEntry, TheAmountFollowsALineThatIsLeftForAnother)
{
    delivery_notes::fill(*note, "甲", 2);
    typeInto(1, "quantity", "7");
    views::click(*note->dw_detail, 2, "cp_mc");
    EXPECT_EQ(note->dw_detail->text(1, "je"), "14.00");
}

TEST_F(DeliveryNoteEntry, TheLookupOpensUnderItsCellInAScrolledGrid)
{
    control(Qt::Key_N);
    widgets::type("zs\n\n\n" + QString("bs\n1\n\n\n").repeated(39));
    widgets::type("l");

    DataView &grid = *note->dw_detail;
    ASSERT_EQ(grid.currentRow(), 40);
    ASSERT_GT(grid.firstVisibleRow(), 20);
    ASSERT_TRUE(note->lookup_detail->isShown());
    const QRect cell = grid.cellRect(40, "cp_mc").translated(units::geometry(&grid).topLeft());
    const QRect list = units::geometry(note->lookup_detail->uo_src);
    EXPECT_NEAR(list.top(), cell.bottom(), 8);
    EXPECT_NEAR(list.left(), cell.left(), 20);
    widgets::screenshot(note->window(), "note_line_40");

    views::doubleClick(note->lookup_detail->list(), 2, "cp_mc");
    EXPECT_EQ(grid.text(40, "cp_mc"), "螺丝");
    widgets::type("4\n");
    EXPECT_EQ(grid.text(40, "je"), "10.00");
    EXPECT_TRUE(grid.hasFocus());
}

TEST_F(DeliveryNoteEntry, NoKeyInTheHeadOrFootChangesTheDocument)
{
    saveNote("甲", 1);
    delivery_notes::fill(*note, "乙", 1);
    for (DataView *form : {note->dw_main, note->dw_foot}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down, Qt::Key_PageDown}) {
            form->setFocus();
            form->setCurrentColumn("bz");
            widgets::press(key);
        }
    }
    EXPECT_EQ(note->dw_main->currentRow(), 1);
    EXPECT_EQ(note->dw_foot->currentRow(), 1);
    EXPECT_EQ(note->dw_detail->changedCount(), 1);
}

TEST_F(DeliveryNoteEntry, ButtonsFollowTheModeAndThePosition)
{
    EXPECT_EQ(toolbar::captions(*note->dw_toolbar),
              "新增|复制|修改|删除||保存|放弃||增行|删行||查询||上一张|下一张|刷新||打印|栏目|导出||关闭");
    saveNote("甲", 1);
    EXPECT_EQ(enabledButtons(), "新增 复制 修改 删除 查询 刷新 打印 栏目 导出 关闭");
    saveNote("乙", 2);
    EXPECT_EQ(enabledButtons(), "新增 复制 修改 删除 查询 下一张 刷新 打印 栏目 导出 关闭");
    click("下一张");
    EXPECT_EQ(enabledButtons(), "新增 复制 修改 删除 查询 上一张 刷新 打印 栏目 导出 关闭");
    EXPECT_EQ(shownLines(), "产品1=2.00");
    click("修改");
    EXPECT_EQ(enabledButtons(), "保存 放弃 增行 删行 打印 栏目 关闭");
    control(Qt::Key_N);
    EXPECT_EQ(note->dw_main->rowCount(), 2);
}

TEST_F(DeliveryNoteEntry, ARoleThatLacksMethodsHasTheSameStatesForTheOthers)
{
    saveNote("甲", 1);
    run("delete from pub_t_userfuncmeth where funcid = 202111 and methid in ('N', 'D', 'I')");
    reopen();
    control(Qt::Key_N);
    EXPECT_EQ(enabledButtons(), "复制 修改 查询 刷新 打印 栏目 导出 关闭");
    click("修改");
    EXPECT_EQ(enabledButtons(), "保存 放弃 删行 打印 栏目 关闭");
}

// Only rules that are missing are bad rules. Rules that cannot be read are the database's fault, told once in
// an action that has met a lost server, as when the server stops while the note opens.
TEST_F(DeliveryNoteEntry, NumberingRulesThatCannotBeReadAreTheDatabasesFault)
{
    run("delete from bmgz_tbl where pj_lb = 'vrn_main_tbl'");
    note->ue_initial();
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"单据编号规则异常"});

    const server_action::Scope opening;
    server_action::noteFailure(DbError::reported(CR_SERVER_LOST, "Lost connection"));
    note->ue_initial();
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
    note->ue_initial();
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
}

TEST_F(DeliveryNoteEntry, NothingChangesInViewMode)
{
    saveNote("甲", 1);
    typeInto(1, "cp_unit", "x\n");
    views::click(*note->dw_detail, 1, "cp_unit");
    widgets::click(note->lookup_detail->cb_sel);
    widgets::rightClick(note->dw_detail);
    control(Qt::Key_D);
    EXPECT_FALSE(note->dw_detail->hasChanges());
}

TEST_F(DeliveryNoteEntry, UndoRestoresChangedAddedAndDeletedLinesWithoutAWrite)
{
    saveNote("甲", 3);
    const QString before = stored();
    click("修改");
    widgets::type("乙\n");
    typeInto(1, "quantity", "9\n");
    views::click(*note->dw_detail, 2, "cp_mc");
    click("删行");
    click("增行");
    typeInto(3, "cp_mc", "bs\nabc");
    const auto rowsWritten = [] {
        return sqlca()
            .selectRow("select sum(variable_value) from information_schema.session_status "
                       "where variable_name in ('handler_write', 'handler_update', 'handler_delete')")[0]
            .toText();
    };
    const QString written = rowsWritten();
    click("放弃");
    EXPECT_EQ(rowsWritten(), written);

    EXPECT_EQ(note->dw_main->text(1, "kh_mc") + shownLines(), "甲产品1=2.00 产品2=4.00 产品3=6.00");
    EXPECT_FALSE(note->isEditing() || note->dw_main->hasChanges() || note->dw_detail->hasChanges());
    EXPECT_FALSE(sqlca().hasPendingWrites());
    EXPECT_EQ(stored(), before);

    delivery_notes::fill(*note, "丙", 1);
    click("放弃");
    EXPECT_EQ(note->dw_main->text(1, "kh_mc") + shownLines(), "甲产品1=2.00 产品2=4.00 产品3=6.00");
}

TEST_F(DeliveryNoteEntry, AQueryNarrowsTheNotesAndRefreshKeepsIt)
{
    saveNote("甲", 1);
    saveNote("乙", 2);
    saveNote("甲", 3);
    widgets::inNextModal<Window>([](Window &query) { query.closeWith("kh_mc = '甲'"); });
    click("查询");
    EXPECT_EQ(note->dw_main->rowCount(), 2);
    click("下一张");
    run("update sh_detail_tbl set je = 5");
    click("刷新");
    EXPECT_EQ(note->dw_main->rowCount(), 2);
    EXPECT_EQ(shownLines(), "产品1=5.00");

    note->wf_retrieve("kh_mc = '丙'");
    EXPECT_EQ(note->dw_main->rowCount() + note->dw_detail->rowCount(), 0);
}

// As the first-start tip promises: what a note names that is not on file is on file once the note is saved,
// with the note or not at all, and the next note finds it by its initials.
TEST_F(DeliveryNoteSaving, ACustomerOrProductNotOnFileIsAddedWithTheNote)
{
    const auto startNote = [this](const QString &customer) {
        note->ue_rowappend();
        note->dw_main->setItem(1, "kh_mc", customer);
        const QStringList lines[] = {
            {"钢钉", "2寸", "盒"}, {"螺丝", "M4", "盒"}, {"\u3000钢钉 ", "2寸", "盒"}, {"扳手", "", "把"}};
        for (int row = 1; row <= 4; ++row) {
            for (int column = 0; column < 3; ++column)
                note->dw_detail->setItem(row, QStringList{"cp_mc", "cp_gg", "cp_unit"}[column],
                                         lines[row - 1][column]);
            note->dw_detail->setItem(row, "quantity", 1);
            note->dw_detail->setItem(row, "price", 3);
        }
    };
    const QString products =
        "select cp_bm, cp_mc, cp_gg, price, lb_bm, memory_code from cp_tbl order by cp_bm";
    const QList<ValueList> productsBefore = rows(products);

    run("create trigger refuse before insert on sh_detail_tbl for each row signal sqlstate '45000'");
    startNote("王五五金店\u3000"); // blanks at the ends make no other name
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{"Unhandled user-defined exception condition[1644]", "保存失败"}));
    EXPECT_EQ(value("select count(*) from contacts_tbl"), 2);
    EXPECT_EQ(rows(products), productsBefore);

    run("drop trigger refuse");
    click("保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_EQ(rows("select kh_bm, lb_bm, memory_code from contacts_tbl where kh_mc = '王五五金店'"),
              QList<ValueList>({{"KH0003", "000", "WWWJD"}}));
    QList<ValueList> productsAfter = productsBefore;
    productsAfter << ValueList{"0000004", "钢钉", "2寸", 3, "000", "GD"};
    EXPECT_EQ(rows(products), productsAfter); // the known one keeps its price
    EXPECT_EQ(value("select concat(h.kh_bm, ':', group_concat(cp_bm order by id)) from vrn_main_tbl h join "
                    "sh_detail_tbl using (main_id)"),
              "KH0003:0000004,0000001,0000004,0000003");

    control(Qt::Key_N);
    widgets::type("wwwjd\n");
    EXPECT_EQ(note->dw_main->text(1, "kh_mc") + note->dw_main->text(1, "kh_bm"), "王五五金店KH0003");
}

// A formula that reads a line's product code shows the code that the save gives the line: that of the
// stored product of the typed name, or the one drawn for a new product.
TEST_F(DeliveryNoteSaving, AFormulaReadsTheCodeThatTheSaveGivesALine)
{
    run("update columnset_tbl set dddw_flag = 1, dddw_disp = '\"码\" + cp_bm' where bill_xh = 2021110 and "
        "col_en = 'bz'");
    reopen();
    note->ue_rowappend();
    note->dw_main->setItem(1, "kh_mc", "甲");
    const QStringList lines[] = {{"螺丝", "M4"}, {"钢钉", "2寸"}};
    for (int row = 1; row <= 2; ++row) {
        if (row > note->dw_detail->rowCount())
            note->ue_insert();
        note->dw_detail->setItem(row, "cp_mc", lines[row - 1][0]);
        note->dw_detail->setItem(row, "cp_gg", lines[row - 1][1]);
        note->dw_detail->setItem(row, "quantity", 1);
    }
    click("保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_EQ(value("select group_concat(cp_bm, '=', bz order by id) from sh_detail_tbl"),
              "0000001=码0000001,0000004=码0000004");
    EXPECT_EQ(note->dw_detail->text(2, "bz"), "码0000004");
}

// Notes whether another clerk could draw from the series while a message is read, and acknowledges it.
class SeriesAtMessages : public dialogs::Service
{
public:
    SeriesAtMessages(dialogs::Service &outer, Transaction &otherClerk)
        : m_outer(outer), m_otherClerk(otherClerk)
    {
        dialogs::setService(this);
    }
    ~SeriesAtMessages() override { dialogs::setService(&m_outer); }

    QStringList seen;

private:
    dialogs::Answer message(const dialogs::Message &message) override
    {
        const bool free = m_otherClerk.selectAll("select * from max_tbl for update nowait").has_value();
        m_otherClerk.rollback();
        seen << message.text + (free ? "" : " (series held)");
        return dialogs::Answer::Ok;
    }
    std::optional<QString> chooseFile(FileMode, const dialogs::FileRequest &) override { return {}; }

    dialogs::Service &m_outer;
    Transaction &m_otherClerk;
};

// A rule whose codes are longer than their column is named with the column and its limit, as the record
// windows name it, once the series are free again; the note stays as typed and nothing of it is stored.
// Another clerk's save in flight, or a connection that broke and is still open on the server, holds the
// day's numbers: the save says so in the clerk's words and keeps the note, and the next save stores it once.
TEST_F(DeliveryNoteSaving, ASaveThatWaitsOnAnotherSessionSaysSoAndTheNextOneStores)
{
    record_kinds::install();
    saveNote("甲", 1);
    Transaction other;
    ASSERT_TRUE(other.connect(testServerOptions(sqlca().database())));
    ASSERT_TRUE(other.selectAll("select * from max_tbl for update"));
    ASSERT_TRUE(sqlca().execute("set session innodb_lock_wait_timeout = 1"));
    delivery_notes::fill(*note, "乙", 2);
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), (QStringList{DbError::heldByAnotherText("单据编号"), "保存失败"}));
    EXPECT_EQ(note->dw_main->text(note->dw_main->currentRow(), "kh_mc") + shownLines(),
              "乙产品1=2.00 产品2=4.00");

    other.rollback();
    click("保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_EQ(stored(), "0001:甲:产品1=2.00 0002:乙:产品1=2.00 0002:乙:产品2=4.00");
}

TEST_F(DeliveryNoteSaving, ACodeTooLongForItsColumnIsNamedAndNothingStored)
{
    const QString prefix = "HUADONG-WUJIN-KEHU-A"; // as long as a rule's prefix may be
    const struct {
        const char *rule;
        int length;
        QStringList proposed;
        QString told;
    } cases[] = {
        {"contacts_tbl", 31, {}, "“客户编码”的内容太长，最多 50 个字符"},
        {"cp_tbl", 31, {}, "“货品编码”的内容太长，最多 50 个字符"},
        {"vrn_main_tbl", 23, {"“单号”的内容太长，最多 50 个字符"}, "“单号”的内容太长，最多 50 个字符"},
    };
    const QString everything =
        "select (select group_concat(concat_ws(':', tbl_name, prefix, max_no)) from max_tbl),"
        " (select count(*) from contacts_tbl), (select count(*) from cp_tbl),"
        " (select count(*) from vrn_main_tbl) + (select count(*) from sh_detail_tbl)";
    const QList<ValueList> before = rows(everything);
    for (const auto &test : cases) {
        SCOPED_TRACE(test.rule);
        run("update bmgz_tbl set qzui = ?, xh_len = ? where pj_lb = ?", {prefix, test.length, test.rule});
        reopen();
        control(Qt::Key_N);
        EXPECT_EQ(dialogs.takeTexts(), test.proposed);
        widgets::type("王五五金店\n\n\n砂纸\n80目\n张\n3\n1.5");
        {
            SeriesAtMessages series(dialogs, db());
            control(Qt::Key_S);
            EXPECT_EQ(series.seen, QStringList{test.told});
        }
        EXPECT_TRUE(note->isEditing());
        EXPECT_EQ(note->dw_main->text(1, "kh_mc") + note->dw_main->text(1, "kh_bm"), "王五五金店");
        EXPECT_EQ(note->dw_detail->text(1, "cp_mc") + note->dw_detail->text(1, "cp_bm") +
                      note->dw_detail->text(1, "je"),
                  "砂纸4.50");
        EXPECT_EQ(rows(everything), before);
        widgets::screenshot(note->window(), QString("note_code_too_long_") + test.rule);
        run("update bmgz_tbl set qzui = 'X', xh_len = 4 where pj_lb = ?", {test.rule});
    }
}

TEST_F(DeliveryNoteSaving, IncompleteNotesAreRefused)
{
    control(Qt::Key_N);
    control(Qt::Key_S);
    EXPECT_TRUE(dialogs.lastText().contains("<客户>"));
    widgets::type("甲");
    control(Qt::Key_S);
    EXPECT_EQ(dialogs.lastText(), "请至少录入一行产品");
    typeInto(1, "quantity", "abc");
    control(Qt::Key_S);
    EXPECT_TRUE(dialogs.lastText().contains("不是有效的数字"));
    widgets::type("\b\b\b3");
    control(Qt::Key_S);
    EXPECT_TRUE(dialogs.lastText().contains("<产品名称>"));
    EXPECT_EQ(dialogs.texts().size(), 4);
    EXPECT_EQ(stored(), "");
}

TEST_F(DeliveryNoteSaving, FiguresThatTheTableCannotHoldAreRefusedInPlainWords)
{
    delivery_notes::fill(*note, "甲", 1);
    typeInto(1, "price", "0.00004\n");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"“0.00004”不是有效的数字，小数最多 4 位。"});
    widgets::type("\b\b\b\b\b\b\b1e20\n");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"“1e20”不是有效的数字，整数部分最多 11 位。"});
    control(Qt::Key_A);
    widgets::type("2\n");
    typeInto(1, "quantity", "999999999999\n");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"“999999999999”不是有效的数字，整数部分最多 11 位。"});
    widgets::screenshot(note, "w_delivery_note_refused");
    widgets::type("\b\n10000");
    EXPECT_EQ(note->dw_detail->item(1, "quantity"), Value(Decimal::fromUnits(999999999990000, 4)));
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"第 1 行的金额太大，请检查数量和单价"});
    typeInto(1, "price", "10");
    click("保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_EQ(value("select je from sh_detail_tbl"), Value(Decimal::fromUnits(99999999999000, 2)));
}

// Full-width digits are plain ones as an input method gives them; a superscript, a circled digit or an
// infinity is no number, and a figure is never made of it.
TEST_F(DeliveryNoteSaving, AQuantityThatIsNoNumberIsRefusedAsItIsTyped)
{
    delivery_notes::fill(*note, "甲", 1);
    for (const QString typed : {"10²", "①", "inf", "-inf", "NaN"}) {
        typeInto(1, "quantity", typed + "\n");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"“" + typed + "”不是有效的数字。"});
    }
    control(Qt::Key_A);
    widgets::type("１０\n");
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    click("保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_EQ(value("select quantity from sh_detail_tbl"), Value(Decimal(10)));
}

TEST_F(DeliveryNoteSaving, ARefusedLineLeavesNothingStoredAndEverythingOnScreen)
{
    run("alter table sh_detail_tbl add check (quantity < 100)");
    delivery_notes::fill(*note, "甲", 2);
    typeInto(2, "quantity", "500");
    click("保存");

    const QStringList texts = dialogs.takeTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], "保存失败");
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(value("select count(*) from max_tbl"), Value(0));
    EXPECT_TRUE(note->isEditing());
    EXPECT_EQ(shownLines(), "产品1=2.00 产品2=1000.00");

    typeInto(2, "quantity", "50");
    click("保存");
    EXPECT_EQ(stored(), "0001:甲:产品1=2.00 0001:甲:产品2=100.00");
}

TEST_F(DeliveryNoteSaving, TheNumberIsDrawnAtTheSaveNotWhenItIsShown)
{
    delivery_notes::fill(*note, "甲", 1);
    EXPECT_EQ(note->dw_main->text(1, "bill_no"), "XS202603050001");
    run("insert into max_tbl values ('vrn_main_tbl', 'XS20260305', 9999)");
    click("保存");
    EXPECT_EQ(value("select bill_no from sh_detail_tbl"), Value("XS2026030510000"));
}

TEST_F(DeliveryNoteSaving, ACopyGetsANewNumberAndLeavesItsSourceAlone)
{
    saveNote("甲", 2);
    click("复制");
    typeInto(1, "quantity", "10");
    click("保存");
    EXPECT_EQ(stored(), "0001:甲:产品1=2.00 0001:甲:产品2=4.00 0002:甲:产品1=20.00 0002:甲:产品2=4.00");
}

// A note's save sends as many statements whatever its lines: here a changed quantity changes the total that
// a formula shows on every line, and every line is stored with it.
TEST_F(DeliveryNoteSaving, AChangedCellCostsAsManyStatementsWhateverTheLines)
{
    run("update columnset_tbl set dddw_flag = 1, dddw_disp = 'string(sum(#10 for all))' where bill_xh = "
        "2021110 "
        "and col_en = 'bz'");
    run("insert into cp_tbl (cp_bm, cp_mc) select concat('P', seq), concat('产品', seq) from seq_1_to_2000");
    reopen();
    // Of the connection's own session; the reads that ask take their share, the same each time.
    const auto statementsSent = [] {
        return sqlca()
            .selectRow("select variable_value from information_schema.session_status "
                       "where variable_name = 'questions'")[0]
            .toInteger();
    };
    QList<qint64> sent;
    for (const int lines : {20, 2000}) {
        saveNote("甲", lines);
        const Value key = note->dw_main->item(note->dw_main->currentRow(), "main_id");
        const QString total = note->dw_detail->text(1, "bz");
        click("修改");
        note->dw_detail->setItem(lines / 2, "quantity", 7);
        const qint64 before = statementsSent();
        click("保存");
        sent << statementsSent() - before;
        EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
        EXPECT_NE(note->dw_detail->text(1, "bz"), total);
        EXPECT_EQ(value("select count(*) from sh_detail_tbl where main_id = ? and bz = ?",
                        {key, note->dw_detail->text(lines, "bz")}),
                  Value(lines));
    }
    EXPECT_EQ(sent.first(), sent.last());
    EXPECT_LE(sent.last(), 20);
}

// A note's save costs as many statements whether its lines name one new product or fifty, and none of
// them reads every stored product: the twin check, the draw of the codes and the rules go for all at once.
TEST_F(DeliveryNoteSaving, NewProductsCostAsManyStatementsWhateverTheirNumber)
{
    constexpr int catalogue = 3000;
    constexpr int lines = 50;
    run(QString("insert into cp_tbl (cp_bm, cp_mc) select concat('P', seq), concat('产品', seq) from "
                "seq_1_to_%1")
            .arg(catalogue));
    reopen();
    // Of the connection's own session: the statements, and the rows that whole reads of tables went through.
    const auto status = [](const char *name) {
        return sqlca()
            .selectRow("select variable_value from information_schema.session_status where variable_name = ?",
                       {QString(name)})[0]
            .toInteger();
    };
    int note = 0;
    const auto save = [&](int newProducts) {
        ++note;
        delivery_notes::fill(*this->note, "张三商店", lines);
        for (int row = 1; row <= newProducts; ++row)
            this->note->dw_detail->setItem(row, "cp_mc", QString("新品%1-%2").arg(note).arg(row));
        const qint64 statements = status("questions"), scanned = status("handler_read_rnd_next");
        click("保存");
        const std::pair sent(status("questions") - statements, status("handler_read_rnd_next") - scanned);
        EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
        EXPECT_EQ(value("select count(distinct l.cp_bm) from sh_detail_tbl l join cp_tbl p using (cp_bm) "
                        "where l.main_id = ? and p.cp_mc like '新品%'",
                        {this->note->dw_main->item(this->note->dw_main->currentRow(), "main_id")}),
                  newProducts);
        return sent;
    };
    save(1); // the first save keys the names that were stored without the program
    EXPECT_EQ(value("select count(*) from cp_tbl where name_unkeyed"), 0);
    const auto [one, oneScanned] = save(1);
    const auto [fifty, fiftyScanned] = save(50);
    EXPECT_EQ(one, fifty);
    EXPECT_LT(oneScanned, catalogue / 2);
    EXPECT_LT(fiftyScanned, catalogue / 2);
    EXPECT_EQ(value("select count(distinct cp_bm) from cp_tbl where cp_mc like '新品%'"), 52);
}

// What the clerk changes meets what another user has changed since the note was read: in the same place,
// or elsewhere in the note, a line of the head's or a line added. Nothing is written: a box says why, and
// then 保存失败.
TEST_F(DeliveryNoteSaving, AnotherUsersChangeIsNotOverwritten)
{
    const struct {
        const char *change;
        bool headTyped; // else the first line's quantity
    } cases[] = {
        {"update sh_detail_tbl set quantity = 8", false},
        {"update vrn_main_tbl set kh_mc = '丙'", true},
        {"update sh_detail_tbl set quantity = 8", true},
        {"update vrn_main_tbl set bz = '下午送'", false},
        {"insert into sh_detail_tbl (main_id, cp_mc, quantity) select main_id, '钳子', 1 from vrn_main_tbl",
         true},
        {"delete h, l from vrn_main_tbl h join sh_detail_tbl l using (main_id)", false},
    };
    for (const auto &[change, headTyped] : cases) {
        SCOPED_TRACE(change);
        saveNote("甲", 1);
        click("修改");
        if (headTyped)
            widgets::type("乙\n");
        else
            typeInto(1, "quantity", "3\n");
        click("增行");
        typeInto(2, "cp_mc", "bs\n1\n");
        run(change);
        const QString theirs = stored();
        click("保存");

        const QStringList texts = dialogs.takeTexts();
        ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join('|'));
        EXPECT_TRUE(texts.value(0).contains("其他用户"));
        EXPECT_EQ(texts.value(1), "保存失败");
        EXPECT_EQ(stored(), theirs);
        EXPECT_TRUE(note->isEditing() && shownLines().endsWith("扳手=18.00"));
        click("放弃");
    }
}

// A note whose head or lines another user has changed since it was shown is not deleted unseen: one box
// says so, the note and what the other user saved stay, and the window stays on the note.
TEST_F(DeliveryNoteSaving, ADeletionMeetsTheNoteAsTheClerkSawIt)
{
    for (const char *change :
         {"update sh_detail_tbl set quantity = 8", "update vrn_main_tbl set bz = '下午送'",
          "insert into sh_detail_tbl (main_id, cp_mc, quantity) select main_id, '钳子', 1 from vrn_main_tbl",
          "delete from sh_detail_tbl where cp_mc = '产品2'"}) {
        SCOPED_TRACE(change);
        saveNote("甲", 2);
        const QString number = note->dw_main->text(note->dw_main->currentRow(), "bill_no");
        run(change);
        const QString theirs = stored();
        dialogs.answer(Answer::Yes);
        click("删除");
        EXPECT_EQ(dialogs.takeTexts(),
                  (QStringList{"确定要删除" + number + "吗？",
                               "这条记录已被其他用户修改或删除，请刷新后重新操作", "删除失败"}));
        EXPECT_EQ(stored(), theirs);
        EXPECT_EQ(note->dw_main->text(note->dw_main->currentRow(), "bill_no"), number);
    }
    widgets::screenshot(note, "note_deletion_refused");
}

TEST_F(DeliveryNoteSaving, ASaveIsRepeatedOnceTheServerAnswersAgain)
{
    delivery_notes::fill(*note, "甲", 1);
    const SingleRow session = sqlca().selectRow("select connection_id(), current_user()");
    const QString user = '\'' + session[1].toText().replace("@", "'@'") + '\'';
    run("alter user " + user + " account lock");
    run("kill " + session[0].toText());
    click("保存");
    run("alter user " + user + " account unlock");
    EXPECT_EQ(dialogs.lastText(), "保存失败");

    click("保存");
    EXPECT_EQ(delivery_notes::withoutAdded({dialogs.lastText()}), QStringList{"保存成功"});
    EXPECT_EQ(stored(), "0001:甲:产品1=2.00");
}

// 新增 fills in the date, the number and the maker: a note that holds nothing more closes unasked, and one
// with only a line's remark typed asks.
TEST_F(DeliveryNoteSaving, ANewNoteThatHoldsOnlyItsDefaultsClosesUnasked)
{
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        reopen();
        const QPointer<Window> window = note;
        click("新增");
        widgets::settle();
        if (typed) {
            typeInto(1, "bz", "x");
            dialogs.answer(Answer::No);
        }
        click("关闭");
        EXPECT_FALSE(window);
        EXPECT_EQ(dialogs.takeTexts(), typed ? QStringList{"数据已修改，是否需要保存"} : QStringList());
    }
    EXPECT_EQ(value("select count(*) from vrn_main_tbl"), Value(0));
}

TEST_F(DeliveryNoteSaving, ClosingAsksAboutEdits)
{
    const QPointer<Window> window = note;
    delivery_notes::fill(*note, "甲", 1);
    dialogs.answer(Answer::Cancel);
    click("关闭");
    ASSERT_TRUE(window);
    typeInto(1, "price", "4");
    dialogs.answer(Answer::Yes);
    click("关闭");
    EXPECT_FALSE(window);
    EXPECT_EQ(stored(), "0001:甲:产品1=4.00");
}

TEST_F(DeliveryNoteSaving, DeletingTakesTheLinesAlongOrNothing)
{
    saveNote("甲", 1);
    saveNote("乙", 2);
    run("create trigger keep before delete on sh_detail_tbl for each row signal sqlstate '45000'");
    dialogs.answer(Answer::Yes);
    click("删除");
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{"确定要删除XS202603050002吗？", "Unhandled user-defined exception condition[1644]",
                           "删除失败"}));
    EXPECT_EQ(note->dw_main->text(note->dw_main->currentRow(), "kh_mc") + shownLines(),
              "乙产品1=2.00 产品2=4.00");
    EXPECT_FALSE(note->dw_main->hasChanges());

    run("drop trigger keep");
    for (const char *left : {"0001:甲:产品1=2.00", ""}) {
        dialogs.answer(Answer::Yes);
        click("删除");
        EXPECT_EQ(stored(), left);
    }
    EXPECT_EQ(shownLines(), "");
}

TEST_F(DeliveryNoteSaving, ARoleThatMayNotSaveCannotDoSoByKeyPrintingOrClosing)
{
    run("delete from pub_t_userfuncmeth where funcid = 202111 and methid = 'S'");
    reopen();
    delivery_notes::fill(*note, "甲", 1);
    control(Qt::Key_S);
    for (const char *button : {"打印", "关闭"}) {
        dialogs.answer(Answer::Yes);
        click(button);
        EXPECT_EQ(dialogs.lastText(), "没有保存单据的权限");
    }
    EXPECT_EQ(stored(), "");
}

TEST_F(DeliveryNoteSaving, DecliningToDeleteReadsTheLinesAgainUnlessTheyAreBeingEdited)
{
    saveNote("甲", 1);
    run("update sh_detail_tbl set je = 5");
    dialogs.answer(Answer::No);
    click("删除");
    EXPECT_EQ(shownLines(), "产品1=5.00");

    click("修改");
    typeInto(1, "quantity", "4\n");
    dialogs.answer(Answer::No);
    note->ue_rowdelete();
    EXPECT_EQ(shownLines(), "产品1=8.00");
}

TEST_F(DeliveryNoteSaving, OnlyTheMakerDeletesWhenTheSettingSaysSo)
{
    saveNote("甲", 1);
    ini::write("config.ini", "boot", "person_notdel", "yes");
    context().gs_userid = "0002";
    click("删除");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"不能删除他人制作的单据"});
}

TEST_F(DeliveryNoteLostCommit, TheRepeatedSaveStoresTheNoteOnceWithTheEditsMadeMeanwhile)
{
    CommitCutter network;
    for (const auto lost : {CommitCutter::Lost::Request, CommitCutter::Lost::Answer}) {
        run("delete from max_tbl");
        delivery_notes::fill(*note, "甲", 3);
        run("insert into max_tbl values ('vrn_main_tbl', 'XS20260305', 6)"); // not the number proposed
        saveLosing(network, lost);
        EXPECT_EQ(stored().isEmpty(), lost == CommitCutter::Lost::Request);

        views::click(*note->dw_detail, 1, "quantity");
        EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()),
                  QStringList{unanswered_commit::settledText("保存", lost == CommitCutter::Lost::Answer)});
        if (lost == CommitCutter::Lost::Answer) // a stored note is changed as after any save
            click("修改");
        typeInto(1, "quantity", "5\n");
        views::click(*note->dw_detail, 2, "cp_mc");
        click("删行");
        click("保存");
        EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
        EXPECT_EQ(stored(), "0007:甲:产品1=10.00 0007:甲:产品3=6.00");
        EXPECT_EQ(value("select max_no from max_tbl where tbl_name = 'vrn_main_tbl'"), Value(7));
        dialogs.answer(Answer::Yes);
        click("删除");
        EXPECT_EQ(dialogs.takeTexts().size(), 1);
    }
}

// Killed, or stopped so that it answers nothing: either way the clerk learns it in words and loses nothing.
TEST_F(DeliveryNoteLostCommit, AServerThatIsGoneOrHungIsNamedAndTheNoteSavedOnceItIsBack)
{
    ASSERT_TRUE((Setting{"database", "timeout"}.set("3")));
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Nothing); // only to reach the server through it
    for (const auto fault : {&CommitCutter::setServerGone, &CommitCutter::setServerHung}) {
        delivery_notes::fill(*note, "甲", 2);
        (network.*fault)(true);
        click("保存");
        const QStringList texts = dialogs.takeTexts();
        EXPECT_EQ(texts.size(), 1) << qPrintable(texts.join('|'));
        EXPECT_EQ(texts.value(0).section('\n', -1), DbError::lostServerText);
        EXPECT_EQ(shownLines(), "产品1=2.00 产品2=4.00");
        (network.*fault)(false);
        click("保存");
        EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    }
    EXPECT_EQ(stored(), "0001:甲:产品1=2.00 0001:甲:产品2=4.00 0002:甲:产品1=2.00 0002:甲:产品2=4.00");
}

TEST_F(DeliveryNoteLostCommit, LinesAddedToAStoredNoteAreNotAddedTwice)
{
    CommitCutter network;
    saveNote("甲", 2);
    click("修改");
    views::click(*note->dw_detail, 1, "cp_mc");
    click("删行");
    click("增行");
    typeInto(2, "cp_mc", "bs\n1\n");
    saveLosing(network, CommitCutter::Lost::Answer);
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"上次的保存已经完成。"});
    EXPECT_EQ(stored(), "0001:甲:产品2=4.00 0001:甲:扳手=18.00");
}

// What another user does to the stored note meanwhile changes nothing: the save's own token tells.
TEST_F(DeliveryNoteLostCommit, AChangeByAnotherUserBeforeTheNextSaveLeavesOneNote)
{
    CommitCutter network;
    delivery_notes::fill(*note, "甲", 1);
    saveLosing(network, CommitCutter::Lost::Answer);
    run("update vrn_main_tbl set bz = '下午送'");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{foundStoredAddingBoth});
    click("保存"); // as a clerk still in doubt would
    dialogs.takeTexts();
    EXPECT_EQ(stored(), "0001:甲:产品1=2.00");
    EXPECT_EQ(value("select bz from vrn_main_tbl"), Value("下午送"));
}

// Each save removes the tokens that are settled, and those too old to be of use.
TEST_F(DeliveryNoteLostCommit, TokensAreRemovedOnceSettledOrOld)
{
    run("insert into commit_token values ('old', now() - interval 61 day), ('recent', now() - interval 59 "
        "day)");
    CommitCutter network;
    delivery_notes::fill(*note, "甲", 1);
    saveLosing(network, CommitCutter::Lost::Answer);
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{foundStoredAddingBoth});
    saveNote("乙", 1);
    EXPECT_EQ(value("select group_concat(token) from commit_token where made < now() - interval 1 day"),
              Value("recent"));
    EXPECT_EQ(value("select count(*) from commit_token"), Value(2)); // and the last save's
}

// Another user's save, under way, holds its own token and an old one that it removes; neither holds ours up.
TEST_F(DeliveryNoteLostCommit, TheTokensOfASaveUnderWayElsewhereHoldNoOtherSaveUp)
{
    run("insert into commit_token values ('old', now() - interval 61 day)");
    Transaction other;
    requireSuccess(other, other.connect(options()));
    requireSuccess(other, other.execute("delete from commit_token where token = 'old'"));
    requireSuccess(other, other.execute("insert into commit_token values ('theirs', now())"));
    saveNote("甲", 1);
    requireSuccess(other, isStored(other.commit()));
    EXPECT_EQ(value("select count(*) from commit_token"), Value(2)); // theirs and ours
}

TEST_F(DeliveryNoteLostCommit, GivingUpLeavesWhatWasStoredAlone)
{
    CommitCutter network;
    delivery_notes::fill(*note, "甲", 1);
    saveLosing(network, CommitCutter::Lost::Answer);
    click("放弃");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{foundStoredAddingBoth});
    saveNote("乙", 1);
    EXPECT_EQ(stored(), "0001:甲:产品1=2.00 0002:乙:产品1=2.00");
}

// Once found stored, the note goes on as after a save that was answered: out of editing, with its unit
// offered from then on.
TEST_F(DeliveryNoteLostCommit, ANoteFoundStoredGoesOnAsAfterAnAnsweredSave)
{
    CommitCutter network;
    delivery_notes::fill(*note, "甲", 1);
    typeInto(1, "cp_unit", "托盘");
    saveLosing(network, CommitCutter::Lost::Answer);
    views::click(*note->dw_detail, 1, "cp_mc");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{foundStoredAddingBoth});
    widgets::screenshot(note, "w_delivery_note_found_stored");
    EXPECT_FALSE(note->isEditing());
    EXPECT_EQ(enabledButtons(), "新增 复制 修改 删除 查询 刷新 打印 栏目 导出 关闭");
    EXPECT_EQ(value("select count(*) from fz_tbl where fz_value = '托盘'"), Value(1));
}

// The box that finds out a stored note comes up at the press of a button or key and takes its release, as it
// does from a clerk who is quicker than the program; what the clerk did goes on all the same, on the note as
// it now is.
TEST_F(DeliveryNoteLostCommit, TheClickOrKeyThatFindsOutGoesOnAfterTheBox)
{
    using Lost = CommitCutter::Lost;
    const QString stored = unanswered_commit::settledText("保存", true);
    // Said only where the edits are still there once the input has run.
    const QString notStoredAndShown = unanswered_commit::settledText("保存", false, true);
    const QString notStoredAndGone = unanswered_commit::settledText("保存", false, false);
    const struct {
        Lost lost;
        std::function<void()> input;
        QStringList told;
        QString shown; // how many notes are on the screen and the mode, or nothing once it has closed
        int storedNotes;
    } cases[] = {
        {Lost::Answer, [this] { click("关闭"); }, {stored}, "", 1},
        {Lost::Answer, [this] { click("新增"); }, {stored}, "2 编辑", 1},
        {Lost::Answer, [] { control(Qt::Key_N); }, {stored}, "2 编辑", 1},
        {Lost::Request,
         [this] { views::click(*note->dw_detail, 1, "quantity"); },
         {notStoredAndShown},
         "1 编辑",
         0},
        {Lost::Request, [this] { click("放弃"); }, {notStoredAndGone}, "0 查看", 0},
        // The save that found out has stored the edits by the time the box comes, before its own.
        {Lost::Request, [] { control(Qt::Key_S); }, {notStoredAndGone, "保存成功"}, "1 查看", 1},
    };
    CommitCutter network;
    for (const auto &test : cases) {
        run("delete h, l from vrn_main_tbl h join sh_detail_tbl l using (main_id)");
        reopen();
        delivery_notes::fill(*note, "甲", 1);
        saveLosing(network, test.lost);
        const QPointer<Window> window = note;
        // One found not stored is told once the input has run, when it is known whether the note is still
        // on the screen.
        if (test.lost == Lost::Request) {
            test.input();
        } else {
            dialogs.showNextForReal();
            const widgets::LetGoInModal quickClerk;
            test.input();
        }
        EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), test.told);
        EXPECT_EQ(
            window ? QString("%1 %2").arg(note->dw_main->rowCount()).arg(note->isEditing() ? "编辑" : "查看")
                   : "",
            test.shown);
        EXPECT_EQ(value("select count(*) from vrn_main_tbl"), Value(test.storedNotes));
    }
}

// The commit of a new note goes through and its answer is lost. Whatever the clerk or another user does
// next, the next step first says that it was stored, and the note is there once, as the others left it.
struct AfterALostAnswer {
    QString other; // SQL of another user, meanwhile
    bool edited;   // whether the clerk then changes the price
    QString next;
    QStringList told;
    QString stored;
};

class DeliveryNoteAfterALostAnswer : public DeliveryNoteTest,
                                     public testing::WithParamInterface<AfterALostAnswer>
{
};

const QString done = "上次的保存已经完成。";

INSTANTIATE_TEST_SUITE_P(
    Cases, DeliveryNoteAfterALostAnswer,
    testing::Values(
        AfterALostAnswer{"", false, "保存", {done}, "0001:甲:产品1=2.00:"},
        AfterALostAnswer{"", true, "保存", {done, "保存成功"}, "0001:甲:产品1=3.00:"},
        AfterALostAnswer{
            "update vrn_main_tbl set bz = '下午送'", false, "保存", {done}, "0001:甲:产品1=2.00:下午送"},
        // What the clerk changes after 修改 meets what the other user has changed since, in the line and
        // the head or in the head alone, which 修改 writes too.
        AfterALostAnswer{"update vrn_main_tbl h join sh_detail_tbl l using (main_id) set h.bz = '下午送', "
                         "l.bz = '急用'",
                         true,
                         "保存",
                         {done, "这条记录已被其他用户修改或删除，请刷新后重新操作", "保存失败"},
                         "0001:甲:产品1=2.00:下午送"},
        AfterALostAnswer{"update vrn_main_tbl set bz = '下午送'",
                         true,
                         "保存",
                         {done, "这条记录已被其他用户修改或删除，请刷新后重新操作", "保存失败"},
                         "0001:甲:产品1=2.00:下午送"},
        AfterALostAnswer{"delete h, l from vrn_main_tbl h join sh_detail_tbl l using (main_id)",
                         false,
                         "保存",
                         {"上次的保存已经完成，但数据随后已被其他用户删除。"},
                         ":"},
        AfterALostAnswer{"", false, "关闭", {done}, "0001:甲:产品1=2.00:"},
        AfterALostAnswer{"", false, "放弃", {done}, "0001:甲:产品1=2.00:"}));

TEST_P(DeliveryNoteAfterALostAnswer, TheNextStepSaysThatTheNoteIsStoredAndLeavesOneAsOthersLeftIt)
{
    const AfterALostAnswer &test = GetParam();
    CommitCutter network;
    delivery_notes::fill(*note, "甲", 1);
    saveLosing(network, CommitCutter::Lost::Answer);
    if (!test.other.isEmpty())
        run(test.other);
    if (test.edited) {
        // The click finds out, and the stored note is changed as after any save.
        views::click(*note->dw_detail, 1, "price");
        click("修改");
        typeInto(1, "price", "3\n");
    }
    const QPointer<Window> window = note;
    click(test.next);
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), test.told);
    EXPECT_EQ(stored() + ":" + value("select ifnull(max(bz), '') from vrn_main_tbl").toText(), test.stored);
    if (test.next == "关闭") {
        EXPECT_FALSE(window);
    } else if (test.other.startsWith("delete")) {
        EXPECT_EQ(note->dw_main->rowCount(), 0);
    } else if (!test.edited) {
        EXPECT_FALSE(note->dw_main->hasChanges() || note->dw_detail->hasChanges());
    }
}

// A deletion whose answer is lost went through: the next step, whatever it is, says so, and the note is gone
// from the screen with its lines, as after a deletion that was answered.
TEST_F(DeliveryNoteLostCommit, ADeletionWhoseAnswerIsLostIsToldAsDoneAtTheNextStep)
{
    saveNote("甲", 1);
    saveNote("乙", 2);
    saveNote("丙", 3);
    const std::pair<QString, std::function<void()>> nextSteps[] = {
        {"0003", [this] { click("刷新"); }},
        {"0002", [this] { views::click(*note->dw_main, note->dw_main->currentRow(), "bz"); }}};
    for (const auto &[serial, next] : nextSteps) {
        CommitCutter network;
        network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
        dialogs.answer(Answer::Yes);
        click("删除");
        EXPECT_EQ(dialogs.takeTexts(),
                  QStringList({"确定要删除XS20260305" + serial + "吗？", DbError::unansweredText("删除")}));
        next();
        EXPECT_EQ(dialogs.takeTexts(), QStringList{unanswered_commit::settledText("删除", true) + '\n' +
                                                   unanswered_commit::pressEndedText()})
            << qPrintable(serial);
        EXPECT_FALSE(stored().contains(serial)) << qPrintable(serial);
        const int shown = note->dw_main->currentRow();
        EXPECT_NE(note->dw_main->text(shown, "bill_no").right(4), serial);
        const QString customer = note->dw_main->text(shown, "kh_mc");
        EXPECT_EQ(customer + shownLines(), customer == "甲" ? "甲产品1=2.00" : "乙产品1=2.00 产品2=4.00");
    }
    EXPECT_EQ(stored(), "0001:甲:产品1=2.00");
}

TEST_F(DeliveryNotePrinting, PagesHoldTheTemplatesRowCountAndAnUnsavedNoteIsSavedFirst)
{
    const ScriptedPrinter printer;
    delivery_notes::fill(*note, "甲", 17);
    dialogs.answer(Answer::No);
    click("打印");
    EXPECT_TRUE(printer.jobs.isEmpty());
    dialogs.answer(Answer::Yes);
    click("打印");

    ASSERT_EQ(printer.jobs.size(), 1);
    const QList<pdf::Page> pages = pdf::read(printer.jobs[0].file);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[1].text().contains("产品16") && !pages[1].text().contains("产品17"));
    EXPECT_TRUE(pages[2].text().contains("2026-03-05") && pages[2].text().contains("叁佰零陆元整"))
        << qPrintable(pages[2].text());
}

// A save in 菜单管理 with the note's function chosen writes no print settings for it, its deletion and adding
// again are refused, and a row that holds nothing of the paper, as earlier releases left there, is no
// settings: the note stays on its form.
TEST_F(DeliveryNotePrinting, StaysOnItsFormAfterASaveInTheMenuManager)
{
    saveNote("甲", 20);
    QPointer<w_menu_manager> manager;
    const auto chooseNote = [&] {
        manager = widgets::open(std::make_unique<w_menu_manager>());
        const int module = manager->dw_1->findValue("moduleid", 202);
        manager->dw_1->scrollToRow(module);
        views::click(*manager->dw_1, module, "modulename");
        const int function = manager->dw_2->findValue("funcid", delivery_notes::function);
        manager->dw_2->scrollToRow(function);
        views::click(*manager->dw_2, function, "funcname");
    };
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"a save in 菜单管理",
         [&] {
             chooseNote();
             widgets::press(Qt::Key_End);
             widgets::type("单");
             widgets::clickButton(manager, "保存");
             EXPECT_EQ(value("select funcname from pub_t_func where funcid = 202111"), "送货单单");
             EXPECT_EQ(value("select count(*) from bill_info where bill_xh = 202111"), 0);
             manager->close();
         }},
        {"删除二级 and 增加二级 of the note",
         [&] {
             chooseNote();
             widgets::clickButton(manager, "删除二级");
             widgets::clickButton(manager, "增加二级");
             views::click(*manager->dw_2, manager->dw_2->rowCount(), "funcid");
             widgets::type("202111\t送货单\tw_delivery_note");
             widgets::clickButton(manager, "保存");
             const QString refused =
                 "功能号 202111 不能%1：主窗口的“送货单”按钮、导航页的“送货单”、送货单的表头栏目用到这个号。";
             EXPECT_EQ(dialogs.takeTexts(), (QStringList{refused.arg("删除"), refused.arg("新增")}));
             EXPECT_EQ(value("select count(*) from bill_info where bill_xh = 202111"), 0);
             dialogs.answer(Answer::No);
             manager->close();
         }},
        {"a row of nothing from before", [&] { run("insert into bill_info (bill_xh) values (202111)"); }},
    };
    for (const auto &[what, change] : cases) {
        SCOPED_TRACE(what);
        change();
        const ScriptedPrinter printer;
        note->activateWindow();
        click("打印");
        ASSERT_EQ(printer.jobs.size(), 1);
        const QList<pdf::Page> pages = pdf::read(printer.jobs[0].file);
        EXPECT_EQ(pages.size(), 3);
        for (const pdf::Page &page : pages) {
            EXPECT_NEAR(page.size.width(), 241, 0.5);
            EXPECT_NEAR(page.size.height(), 140, 0.5);
        }
    }
}

TEST_F(DeliveryNotePrinting, AnAmountTooWideForItsColumnShowsHashesOnScreenAndOnPaper)
{
    const ScriptedPrinter printer;
    delivery_notes::fill(*note, "甲", 2);
    typeInto(1, "quantity", "9999999999\t");
    widgets::type("980\t");
    ASSERT_EQ(note->dw_detail->displayText(1, "je"), "9,799,999,999,020.00");
    const QString shot = QString("note_wide_amount_x%1").arg(note->devicePixelRatioF());
    widgets::screenshot(note->window(), shot);
    // Cut, the amount would keep its right end.
    for (const qreal scale : {1.0, 2.0}) {
        const QString shown = views::paintedText(*note->dw_detail, scale);
        EXPECT_EQ(shown.count("###"), 2) << "the line and the total, at scale " << scale;
        EXPECT_FALSE(shown.contains("020.00")) << qPrintable(shown);
        EXPECT_TRUE(shown.contains("9,999,999,999") && shown.contains("980.00")) << qPrintable(shown);
    }
    EXPECT_EQ(views::tipOf(*note->dw_detail, 1, "je"), "9,799,999,999,020.00");
    EXPECT_EQ(views::tipOf(*note->dw_detail, 1, "price"), "");

    click("保存");
    ASSERT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    click("打印");
    ASSERT_EQ(printer.jobs.size(), 1);
    // The printed columns are narrower: the quantity does not fit either.
    const QString printed = pdf::read(printer.jobs[0].file).value(0).text();
    if (const QString shots = qEnvironmentVariable("TABREL_SHOTS"); !shots.isEmpty()) {
        QFile::remove(QDir(shots).filePath(shot + "_printed.pdf"));
        QFile::copy(printer.jobs[0].file, QDir(shots).filePath(shot + "_printed.pdf"));
    }
    EXPECT_EQ(printed.count("###"), 3) << qPrintable(printed);
    EXPECT_FALSE(printed.contains("020.00") || printed.contains("999,9")) << qPrintable(printed);
    EXPECT_TRUE(printed.contains("980.00") && printed.contains("4.00")) << qPrintable(printed);
}

TEST_F(DeliveryNotePrinting, TheTemplateIsAFileThatTheUserMayEdit)
{
    const ScriptedPrinter printer;
    saveNote("甲", 1);
    click("打印");
    const QString path = paths::resolve("报表/送货单.psr");
    QByteArray content = paths::readFile(path).value();
    ASSERT_TRUE(paths::writeFile(path, content.replace("送 货 单", "出库单")));
    click("打印");
    EXPECT_TRUE(pdf::read(printer.jobs.value(1).file).value(0).text().contains("出库单"));

    ASSERT_TRUE(paths::writeFile(path, "{"));
    click("打印");
    EXPECT_TRUE(dialogs.lastText().startsWith("打印模板有误"));

    run("update dwsyntax set reportdw = '../送货单'");
    reopen();
    click("打印");
    EXPECT_EQ(dialogs.lastText(), "打印模板不存");
    EXPECT_EQ(printer.jobs.size(), 2);
}

// The shipped template, made to hold narrower rows or wider remarks, as a shop edits its own.
void editTemplate(const std::function<void(QByteArray &)> &edit)
{
    const QString path = paths::resolve("报表/送货单.psr");
    QByteArray content = paths::readFile(path).value();
    edit(content);
    ASSERT_TRUE(paths::writeFile(path, content));
}

// Whether the page has ink where the PDF says a word is drawn: a word clipped away has none.
bool isInked(const QString &file, int page, const QRectF &millimetres)
{
    constexpr int dpi = 100;
    const QImage drawn = pdf::render(file, page, dpi);
    const QRectF dots(millimetres.topLeft() * dpi / 25.4, millimetres.size() * dpi / 25.4);
    return !pdf::inkBox(drawn.copy(dots.toAlignedRect()), dpi).isNull();
}

// Rows 80 high leave room for 13 with the total below them. Every page holds the template's number of rows,
// the last one filled with blank rows up to the total; one row more than the room is refused before printing.
TEST_F(DeliveryNotePrinting, APageHoldsExactlyTheRowsOfItsTemplateOrThePrintIsRefused)
{
    const ScriptedPrinter printer;
    saveNote("甲", 1);
    click("打印");
    editTemplate([](QByteArray &content) {
        content.replace("\"detail\": 128", "\"detail\": 80").replace("\"height\": 128}", "\"height\": 80}");
    });
    constexpr double millimetresPerUnitDown = 25.4 / 96 / 4;
    const int rowsPerPage[] = {5, 8, 9, 12};
    for (const int perPage : rowsPerPage) {
        run("update dwsyntax set pagerows = ?", {perPage});
        for (const int lines : {1, perPage, perPage + 1}) {
            SCOPED_TRACE(QString("%1 a page, %2 lines").arg(perPage).arg(lines).toStdString());
            reopen();
            saveNote("甲", lines);
            click("打印");
            ASSERT_EQ(dialogs.takeTexts(), QStringList());
            const QList<pdf::Page> pages = pdf::read(printer.jobs.last().file);
            ASSERT_EQ(pages.size(), (lines + perPage - 1) / perPage);
            for (int page = 0; page < pages.size(); ++page) {
                static const QRegularExpression product("^产品\\d+$");
                const auto shown = std::ranges::count_if(pages[page].words, [](const pdf::Word &word) {
                    return product.match(word.text).hasMatch();
                });
                EXPECT_EQ(shown, std::min(perPage, lines - page * perPage)) << "page " << page + 1;
            }
            // The total stands below the template's rows, blank ones included: 24 below the centre of the
            // last row's text, as it is centred in a taller box.
            const pdf::Page &last = pages.last();
            const QRectF firstRow = last.boxOf(QString("产品%1").arg((pages.size() - 1) * perPage + 1));
            const auto total = std::ranges::find_if(
                last.words, [](const pdf::Word &word) { return word.text.startsWith("合计(大写)"); });
            ASSERT_NE(total, last.words.end());
            const double below = total->box.center().y() - firstRow.center().y();
            EXPECT_EQ(qRound((below / millimetresPerUnitDown - 24) / 80), perPage);
        }
    }

    run("update dwsyntax set pagerows = 14");
    reopen();
    saveNote("甲", 3);
    click("打印");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"“送货单”的模板每页 14 行，而这张纸上每页最多只放得下 13 行，所以没有打印。"
                          "请在模板中减少每页行数，或减小行高或上下边距。"});
    EXPECT_EQ(printer.jobs.size(), 1 + 4 * 3);
}

// With its remarks wide, the note is continued across. Its number and its page number are drawn whole on
// every sheet: where a cut goes through them, on both sheets that it divides; where they lie wholly on one
// sheet, on the others too, just inside their edge.
TEST_F(DeliveryNotePrinting, EverySheetOfANoteContinuedAcrossShowsItsNumberAndPage)
{
    const ScriptedPrinter printer;
    saveNote("甲", 1);
    click("打印");
    // The remarks twice as wide; then with the number and the page mark moved to lie wholly on the first
    // sheet of each row of sheets.
    const std::pair<QByteArray, QByteArray> edits[] = {
        {R"("title": "备注", "width": 540)", R"("title": "备注", "width": 2540)"},
        {R"("x": 2660, "y": 180)", R"("x": 1900, "y": 180)"},
        {R"("x": 2860, "y": 160)", R"("x": 2100, "y": 160)"},
    };
    int edited = 0;
    for (const auto &[before, after] : edits) {
        SCOPED_TRACE(after.constData());
        editTemplate([&](QByteArray &content) {
            ASSERT_TRUE(content.contains(before));
            content.replace(before, after);
        });
        reopen();
        saveNote("甲", 16);
        const QString number = note->dw_main->text(note->dw_main->currentRow(), "bill_no");
        click("打印");
        ASSERT_EQ(dialogs.takeTexts(), QStringList());
        const QString file = printer.jobs.last().file;
        const QList<pdf::Page> pages = pdf::read(file);
        ASSERT_EQ(pages.size(), 4);
        for (int page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE(page + 1);
            const QRectF box = pages[page].boxOf("单号:" + number);
            ASSERT_FALSE(box.isNull()) << qPrintable(pages[page].text());
            EXPECT_TRUE(isInked(file, page + 1, box));
            EXPECT_GE(box.left(), 0);
            EXPECT_LE(box.right(), pages[page].size.width());
            EXPECT_TRUE(pages[page].text().contains(QString("第 %1 页,共 4 页").arg(page + 1)))
                << qPrintable(pages[page].text());
            const QRectF mark = pages[page].boxOf("页,共");
            EXPECT_TRUE(isInked(file, page + 1, mark));
            EXPECT_GE(mark.left(), 0);
        }
        if (const QString shots = qEnvironmentVariable("TABREL_SHOTS"); !shots.isEmpty())
            pdf::render(file, 2, 100).save(QDir(shots).filePath(QString("note_across_%1.png").arg(++edited)));
    }
}

// In every format, the lines carry the titles and the totals that the grid shows beneath them, under the
// note's name; an htm table becomes a workbook of that name.
TEST_F(DeliveryNotePrinting, TheLinesAreExported)
{
    saveNote("甲", 2);
    const QString file = folder.path("lines.xls");
    dialogs.pickFile(file);
    click("导出");
    EXPECT_TRUE(QFileInfo(dialogs.fileRequests.last().path).fileName().startsWith("送货单"));
    const QStringList rows = spreadsheets::rowsOf(file);
    EXPECT_EQ(rows.filter("'产品2'").size(), 1);
    // The totals that the grid shows beneath its lines, as numbers.
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last(), "|'合计'|||3||6|");

    for (const QString written : {"lines.txt", "shown.htm"}) {
        SCOPED_TRACE(written.toStdString());
        dialogs.takeTexts();
        dialogs.pickFile(folder.path(written));
        click("导出");
        const QString kept = written == "shown.htm" ? "shown.xls" : written;
        EXPECT_EQ(dialogs.lastText(), "导出文件成功\n" + folder.path(kept));
        const std::optional<QString> text =
            encodings::decodeStrictly(paths::readFile(folder.path(kept)).value_or("")).text;
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->contains("产品2") && text->contains("合计") && text->contains("数量"))
            << qPrintable(*text);
        EXPECT_FALSE(text->contains("main_id"));
    }
}

TEST_F(DeliveryNoteLayout, AFormulaIsCheckedStoredAndApplied)
{
    delivery_notes::fill(*note, "甲", 1);
    widgets::chooseInNextMenu({"栏目和公式(C)..."});
    widgets::inNextModal<w_column_set>([this](w_column_set &dialog) {
        DataView &columns = *dialog.dw_1;
        widgets::screenshot(&dialog, "note_formulas");
        columns.setItem(columns.findValue("col_en", "cp_gg"), "print_flag", 0);
        columns.setItem(columns.findValue("col_en", "bz"), "dddw_disp", "cp_mc + \"'~\"");
        columns.setItem(columns.findValue("col_en", "je"), "dddw_disp", "quantity * nothing");
        widgets::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(dialogs.lastText().startsWith("计算公式有误"));
        // A line is stored before it is printed, and its page is not known then.
        columns.setItem(columns.findValue("col_en", "je"), "dddw_disp", "sum(quantity * price for page)");
        widgets::press(Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(dialogs.lastText().contains("行的计算公式不能按页计算"))
            << qPrintable(dialogs.lastText());
        columns.setItem(columns.findValue("col_en", "je"), "dddw_disp", "quantity * price * 0.9");
        widgets::press(Qt::Key_O, Qt::AltModifier);
    });
    widgets::rightClick(note->dw_detail);
    click("保存");

    EXPECT_EQ(rows("select concat(je, bz) from sh_detail_tbl"), QList<ValueList>{{"1.80产品1'~"}});
    EXPECT_FALSE(note->dw_detail->object("cp_gg")->visible);
    EXPECT_EQ(note->dw_detail->object("line_no")->x, 0);
}

// Another copy of the program changes 栏目和公式 while the note is being typed: the save finds it, works the
// lines out with the stored formula and stores nothing until the clerk, who sees them, saves again. The
// code that the refused save drew for the new product is given back, and the lines show what the formulas
// give without it.
TEST_F(DeliveryNoteLayout, AFormulaChangedElsewhereIsAppliedBeforeTheSave)
{
    delivery_notes::fill(*note, "甲", 1);
    widgets::settle();
    EXPECT_EQ(note->dw_detail->text(1, "je"), "2.00");
    run("update columnset_tbl set dddw_disp = 'quantity * price * 2' where bill_xh = 2021110 and col_en = "
        "'je'");
    run("update columnset_tbl set dddw_flag = 1, dddw_disp = '\"码\" + cp_bm' where bill_xh = 2021110 and "
        "col_en = 'bz'");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"栏目和公式已在别处修改，各行已按新的计算公式重新计算，没有保存；请核对后再保存"});
    EXPECT_EQ(value("select count(*) from sh_detail_tbl"), Value(0));
    EXPECT_EQ(value("select count(*) from cp_tbl where cp_mc = '产品1'"), Value(0));
    EXPECT_EQ(note->dw_detail->text(1, "je"), "4.00");
    EXPECT_EQ(note->dw_detail->text(1, "cp_bm") + "|" + note->dw_detail->text(1, "bz"), "|");
    click("保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_EQ(value("select concat(je, '') from sh_detail_tbl"), "4.00");
}

// A formula that reaches its own column would leave it empty under 保存成功: it is refused where it is set,
// with its loop, at once or through a second column. One stored before is left out when the lines are laid
// out, told, and no line is saved without it.
TEST_F(DeliveryNoteLayout, AFormulaThatReachesItsOwnColumnIsRefused)
{
    const std::pair<QStringList, QString> cases[] = {
        {{"je", "je + quantity"}, "计算公式不能用到它自己的列：金额 → 金额"},
        {{"je", "quantity * price", "price", "je / quantity"},
         "计算公式不能用到它自己的列：单价 → 金额 → 单价"},
        {{"je", "quantity *"}, "计算公式有误：缺少数值、文字或列名（在末尾）"},
        {{"je", "quantity * prise"}, "计算公式有误：没有列 prise（在第 12 个字符：“prise”）"},
    };
    widgets::inNextModal<w_column_set>([&](w_column_set &dialog) {
        DataView &columns = *dialog.dw_1;
        for (const auto &[formulas, refusal] : cases) {
            for (qsizetype at = 0; at < formulas.size(); at += 2)
                columns.setItem(columns.findValue("col_en", formulas[at]), "dddw_disp", formulas[at + 1]);
            widgets::press(Qt::Key_O, Qt::AltModifier);
            EXPECT_EQ(dialogs.takeTexts(), QStringList{refusal});
            columns.setItem(columns.findValue("col_en", "price"), "dddw_disp", {});
        }
        dialogs.answer(Answer::No);
        widgets::press(Qt::Key_Escape);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"数据已修改，是否需要保存"});
    });
    note->ue_setcolumn();
    EXPECT_EQ(value("select dddw_disp from columnset_tbl where bill_xh = 2021110 and col_en = 'je'"),
              "quantity * price");

    run("update columnset_tbl set dddw_disp = 'je + quantity' where bill_xh = 2021110 and col_en = 'je'");
    reopen();
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{setAsideBox + "金额：计算公式不能用到它自己的列：金额 → 金额"});
    delivery_notes::fill(*note, "甲", 1);
    note->dw_detail->setItem(1, "je", 7);
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"第 1 行“金额”的计算公式不能使用（计算公式不能用到它自己的列：金额 "
                          "→ 金额），请在“栏目和公式”中改正"});
    EXPECT_EQ(stored(), "");
}

// What a formula gives is held to its column as what is typed is: the save names the line, the column and its
// limit, stores nothing and keeps the edits.
TEST_F(DeliveryNoteLayout, AFormulaTextTooLongForItsColumnStopsTheSave)
{
    run("update columnset_tbl set dddw_flag = 1, dddw_disp = 'cp_mc + cp_mc' where bill_xh = 2021110 and "
        "col_en = 'cp_unit'");
    reopen();
    delivery_notes::fill(*note, "甲", 1);
    typeInto(1, "cp_mc", "abcdefghijk\n");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"第 1 行“单位”的内容太长，最多 20 个字符，请检查计算公式"});
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(value("select count(*) from cp_tbl where cp_mc like 'abc%'"), Value(0));
    EXPECT_EQ(note->dw_detail->text(1, "cp_mc"), "abcdefghijk");
    widgets::screenshot(note, "w_delivery_note_formula_refused");

    typeInto(1, "cp_mc", "abcdefghij\n");
    click("保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_EQ(value("select cp_unit from sh_detail_tbl"), "abcdefghijabcdefghij");
}

// A formula names a line's columns by name or by their number in the lines' definition, as the dialog
// shows it, and means the same in the dialog, its loop check, the check at opening and the note. The line
// stored is the line shown, a formula after those whose columns it reads; a formula that gives nothing on a
// filled line is refused at the save, and so is every line while a formula written that the note cannot use
// is set aside. A formula is set in the dialog, or written into the database; each line is typed as 数量 3,
// 单价 5.
TEST_F(DeliveryNoteLayout, AFormulaMeansOneThingOnTheScreenInTheDialogAndInTheDatabase)
{
    const QString loop = "计算公式不能用到它自己的列：单位 → 单位";
    const QString invisible = "计算公式有误：看不见的字符（第 9 个字符，U+200B）";
    struct Case {
        QStringList formulas; // column, formula, ...
        bool written = false;
        QString told;  // as the note opens and by the dialog's 确定
        QString saved; // 保存成功, or the save's refusal; empty: not saved
        QString line;  // cp_unit|je|bz as shown before the save, and stored
    };
    const Case cases[] = {
        {{"je", "#8 * #9"}, false, "", "保存成功", "|15.00|"},
        {{"je", "quantity * price", "bz", "#7 + string(#10)"}, false, "", "保存成功", "|15.00|"},
        {{"cp_unit", "string(je)", "je", "#8 * #9 + 1"}, false, "", "保存成功", "16.00|16.00|"},
        {{"cp_unit", "#7 + 'x'"}, false, loop},
        {{"je", "#8 * #9", "price", "#10 / #8"}, false, "计算公式不能用到它自己的列：单价 → 金额 → 单价"},
        {{"cp_unit", "#7 + 'x'"},
         true,
         setAsideBox + "单位：" + loop + "|" + loop,
         "第 1 行“单位”的计算公式不能使用（" + loop + "），请在“栏目和公式”中改正",
         "|15.00|"},
        {{"je", "quantity\u200b * price"},
         true,
         setAsideBox + "金额：" + invisible + "|" + invisible,
         "第 1 行“金额”的计算公式不能使用（" + invisible + "），请在“栏目和公式”中改正",
         "||"},
        {{"je", "quantity * price / (quantity - quantity)"},
         false,
         "",
         "第 1 行“金额”算不出结果（除数为零），请检查计算公式",
         "||"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(qPrintable(each.formulas.join(" ")));
        run("delete from sh_detail_tbl");
        run("update columnset_tbl set dddw_flag = col_en = 'je', dddw_disp = if(col_en = 'je', 'quantity * "
            "price', "
            "null) where bill_xh = 2021110");
        for (qsizetype at = 0; each.written && at < each.formulas.size(); at += 2)
            run("update columnset_tbl set dddw_flag = 1, dddw_disp = ? where bill_xh = 2021110 and col_en = "
                "?",
                {each.formulas[at + 1], each.formulas[at]});
        reopen();
        QStringList told = dialogs.takeTexts();
        widgets::inNextModal<w_column_set>([&](w_column_set &dialog) {
            DataView &columns = *dialog.dw_1;
            EXPECT_EQ(columns.displayText(columns.findValue("col_en", "quantity"), "col_no"), "#8");
            for (qsizetype at = 0; !each.written && at < each.formulas.size(); at += 2)
                columns.setItem(columns.findValue("col_en", each.formulas[at]), "dddw_disp",
                                each.formulas[at + 1]);
            widgets::press(Qt::Key_O, Qt::AltModifier);
            if (dialog.isOpen() && columns.hasChanges()) {
                told += dialogs.takeTexts();
                dialogs.answer(Answer::No);
                widgets::press(Qt::Key_Escape);
                EXPECT_EQ(dialogs.takeTexts(), QStringList{"数据已修改，是否需要保存"});
            } else if (dialog.isOpen()) {
                widgets::press(Qt::Key_Escape);
            }
        });
        note->ue_setcolumn();
        told += dialogs.takeTexts();
        if (told.removeAll("栏目和公式已生效，单据修改时各行按新的计算公式重新计算") > 0) {
            reopen();
            told += dialogs.takeTexts();
        }
        EXPECT_EQ(told.join('|'), each.told);
        if (each.saved.isEmpty())
            continue;

        delivery_notes::fill(*note, "甲", 1);
        typeInto(1, "quantity", "3\n");
        typeInto(1, "price", "5\n");
        QStringList shown;
        for (const char *column : {"cp_unit", "je", "bz"})
            shown << note->dw_detail->displayText(1, column);
        EXPECT_EQ(shown.join('|'), each.line);
        click("保存");
        EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{each.saved});
        if (each.saved != "保存成功") {
            EXPECT_EQ(value("select count(*) from sh_detail_tbl"), Value(0));
            EXPECT_EQ(note->dw_detail->displayText(1, "quantity"), "3");
            continue;
        }
        EXPECT_EQ(value("select concat_ws('|', ifnull(cp_unit, ''), ifnull(je, ''), ifnull(bz, '')) from "
                        "sh_detail_tbl"),
                  each.line);
    }
}

// A formula may read every line: after each edit, insert and delete every line shows the value of the whole
// note, and the save stores each line as the screen shows it, touched or not. 备注 holds the formula; the
// note starts as 产品1 to 产品3 at 数量 1 to 3 and 单价 2.
TEST_F(DeliveryNoteLayout, AFormulaOverTheWholeNoteHoldsOnEveryLine)
{
    struct Step {
        QString shown;  // 备注 of the lines that hold anything before the save; empty: not asked
        QString stored; // of every line after the save; empty: as shown
    };
    struct Case {
        QString formula;
        Step saved, edited, inserted, deleted;
    };
    const Case cases[] = {
        {"string(sum(#10 for all))",
         {"", "12.00 12.00 12.00"},
         {"20.00 20.00 20.00"},
         {"30.00 30.00 30.00 30.00"},
         {"20.00 20.00 20.00"}},
        {"string(#10 / sum(#10 for all), '0.00')",
         {"", "0.17 0.33 0.50"},
         {"0.50 0.20 0.30"},
         {"0.33 0.13 0.20 0.33"},
         {"0.20 0.30 0.50"}},
        {"string(getrow()) + '/' + string(rowcount())",
         {"", "1/3 2/3 3/3"},
         {"1/3 2/3 3/3"},
         {"1/4 2/4 3/4 4/4"},
         {"1/3 2/3 3/3"}},
    };
    const auto remarks = [this](bool filledOnly) {
        QStringList shown;
        for (int row = 1; row <= note->dw_detail->rowCount(); ++row) {
            if (!filledOnly || !note->dw_detail->text(row, "cp_mc").isEmpty())
                shown << note->dw_detail->text(row, "bz");
        }
        return shown.join(' ');
    };
    const auto screen = [this] {
        QStringList lines;
        for (int row = 1; row <= note->dw_detail->rowCount(); ++row)
            lines << note->dw_detail->text(row, "cp_mc") + '=' + note->dw_detail->text(row, "je") + '|' +
                         note->dw_detail->text(row, "bz");
        return lines.join(' ');
    };
    const auto saveAndCompare = [&](const Step &step) {
        if (!step.shown.isEmpty()) {
            EXPECT_EQ(remarks(true), step.shown);
        }
        click("保存");
        EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
        EXPECT_EQ(remarks(false), step.stored.isEmpty() ? step.shown : step.stored);
        EXPECT_EQ(value("select group_concat(concat(cp_mc, '=', je, '|', bz) order by id separator ' ') from "
                        "sh_detail_tbl"),
                  screen());
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(qPrintable(each.formula));
        run("delete from sh_detail_tbl");
        run("delete from vrn_main_tbl");
        run("update columnset_tbl set dddw_flag = 1, dddw_disp = ? where bill_xh = 2021110 and col_en = 'bz'",
            {each.formula});
        reopen();
        ASSERT_EQ(dialogs.takeTexts(), QStringList{});

        delivery_notes::fill(*note, "甲", 3); // into the cells, as a paste of the lines would
        {
            SCOPED_TRACE("saved");
            saveAndCompare(each.saved);
        }
        click("修改");
        typeInto(1, "quantity", "5\n");
        {
            SCOPED_TRACE("edited");
            saveAndCompare(each.edited);
        }
        click("修改");
        click("增行");
        typeInto(4, "cp_mc", "新货\n");
        typeInto(4, "quantity", "2\n");
        typeInto(4, "price", "5\n");
        {
            SCOPED_TRACE("inserted");
            saveAndCompare(each.inserted);
        }
        click("修改");
        views::click(*note->dw_detail, 1, "quantity");
        click("删行");
        {
            SCOPED_TRACE("deleted");
            saveAndCompare(each.deleted);
        }
    }
}

// A formula changed while a note is being edited is worked out on every line at once, and the save stores the
// lines as the screen shows them.
TEST_F(DeliveryNoteLayout, AFormulaChangedWhileANoteIsEditedTakesEveryLineAtOnce)
{
    saveNote("甲", 12);
    click("修改");
    widgets::inNextModal<w_column_set>([](w_column_set &dialog) {
        DataView &columns = *dialog.dw_1;
        columns.setItem(columns.findValue("col_en", "je"), "dddw_disp", "quantity * price * 2");
        widgets::press(Qt::Key_O, Qt::AltModifier);
    });
    note->ue_setcolumn();
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"栏目和公式已生效，各行已按新的计算公式重新计算"});
    QStringList shown;
    for (int row = 1; row <= note->dw_detail->rowCount(); ++row) {
        if (!note->dw_detail->text(row, "cp_mc").isEmpty())
            shown << note->dw_detail->text(row, "cp_mc") + '=' + note->dw_detail->text(row, "je");
    }
    widgets::screenshot(note, "note_formula_changed");
    EXPECT_EQ(shown.size(), 12);
    EXPECT_EQ(shown.first(), "产品1=4.00");
    EXPECT_EQ(shown.last(), "产品12=48.00");
    control(Qt::Key_S);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    EXPECT_EQ(
        value("select group_concat(concat(cp_mc, '=', je) order by id separator ' ') from sh_detail_tbl"),
        shown.join(' '));
}

// A formula written into the database that does not compile, here one that names a column no longer there, is
// named as the note opens; its column is not typed, and no line is saved without it. 栏目和公式 opens on it,
// to be mended.
TEST_F(DeliveryNoteLayout, AStoredFormulaThatDoesNotCompileIsToldAndNoLineIsSavedWithoutIt)
{
    saveNote("乙", 1);
    const QString billNo = note->dw_main->text(1, "bill_no");
    run("update columnset_tbl set dddw_flag = 1, dddw_disp = 'quantity * price * discount' where bill_xh = "
        "2021110 and col_en = 'je'");
    // The box stands over the note laid out and showing the latest document.
    dialogs.showNextForReal();
    QString behind;
    widgets::inNextModal([&behind](QWidget &box) {
        for (QWidget *widget : QApplication::allWidgets()) {
            if (const auto *opening = qobject_cast<w_delivery_note *>(widget))
                behind = opening->dw_main->text(1, "bill_no");
        }
        widgets::clickButton(&box, "确定");
    });
    reopen();
    EXPECT_EQ(behind, billNo);
    const QString why = "计算公式有误：没有列 discount（在第 20 个字符：“discount”）";
    EXPECT_EQ(dialogs.takeTexts(), QStringList{setAsideBox + "金额：" + why});

    delivery_notes::fill(*note, "甲", 1);
    EXPECT_FALSE(note->dw_detail->tabColumns(1).contains("je"));
    typeInto(1, "quantity", "3\n");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"第 1 行“金额”的计算公式不能使用（" + why + "），请在“栏目和公式”中改正"});
    EXPECT_EQ(stored(), "0001:乙:产品1=2.00");
    EXPECT_TRUE(note->isEditing());

    widgets::inNextModal<w_column_set>([](w_column_set &dialog) {
        DataView &columns = *dialog.dw_1;
        widgets::screenshot(&dialog, "note_formula_set_aside");
        EXPECT_EQ(columns.text(columns.currentRow(), "col_en"), "je");
        EXPECT_EQ(columns.currentColumn(), "dddw_disp");
        EXPECT_EQ(columns.text(columns.currentRow(), "dddw_disp"), "quantity * price * discount");
        columns.setItem(columns.currentRow(), "dddw_disp", "quantity * price * 0.5");
        widgets::press(Qt::Key_O, Qt::AltModifier);
    });
    note->ue_setcolumn();
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"栏目和公式已生效，各行已按新的计算公式重新计算"});
    EXPECT_EQ(note->dw_detail->text(1, "je"), "3.00");
    click("保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_EQ(stored(), "0001:乙:产品1=2.00 0002:甲:产品1=3.00");
}

// Without the lines' layout the note does not know their formulas: told that it cannot be read as it opens,
// it saves no line until it has read it.
TEST_F(DeliveryNoteLayout, NoLineIsSavedUntilTheFormulasHaveBeenRead)
{
    run("rename table columnset_tbl to columnset_away");
    reopen();
    EXPECT_FALSE(dialogs.takeTexts().isEmpty()); // in the database's words
    delivery_notes::fill(*note, "甲", 1);
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"没有读到明细的栏目和公式，第 1 行不能保存，请稍后再保存"});
    EXPECT_EQ(stored(), "");

    run("rename table columnset_away to columnset_tbl");
    click("保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_EQ(stored(), "0001:甲:产品1=2.00");
}

TEST_F(DeliveryNoteLayout, HidingTheHeadsRemarkGivesItsRoomToTheLines)
{
    const int top = note->dw_detail->y();
    widgets::inNextModal<w_column_set>([](w_column_set &dialog) {
        dialog.dw_1->setItem(dialog.dw_1->findValue("col_en", "bz"), "print_flag", 0);
        widgets::press(Qt::Key_O, Qt::AltModifier);
    });
    click("栏目");
    EXPECT_LT(note->dw_detail->y(), top);
    control(Qt::Key_N);
    widgets::type("甲\n\n");
    EXPECT_TRUE(note->dw_detail->hasFocus());
}

TEST_F(DeliveryNoteLayout, AWidenedColumnStaysWide)
{
    note->dw_detail->modify("cp_gg").width = 1000;
    click("关闭");
    reopen();
    EXPECT_EQ(note->dw_detail->object("cp_gg")->width, 1000);
    saveNote("甲", 1);
    EXPECT_EQ(shownLines(), "产品1=2.00");
}

TEST_F(DeliveryNoteLayout, NewNotesStartWithTheDefaultValues)
{
    control(Qt::Key_N);
    widgets::chooseInNextMenu({"表头默认值(D)..."});
    widgets::inNextModal<w_column_set>([](w_column_set &dialog) {
        widgets::type("货到付款");
        widgets::screenshot(&dialog, "note_defaults");
        widgets::press(Qt::Key_O, Qt::AltModifier);
    });
    widgets::rightClick(note->dw_detail);
    click("放弃");
    control(Qt::Key_N);
    EXPECT_EQ(note->dw_main->text(1, "bz"), "货到付款");
}

} // namespace
