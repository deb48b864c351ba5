/*
 * Drives the four statements through the main window, by keys, clicks and the query dialog, and
 * compares rows, totals, message boxes, exports and printed pages with figures worked out by hand
 * or from tables of documents. Two fixtures fill the database before a statement opens: Statements
 * with a few notes and receipts filed by name, CustomerFigures with renamed, look-alike and
 * codeless customers. Both freeze the clock within March 2026, since a statement opens on the
 * current month. Conditions are typed on the strip or in the dialog and take effect with a query,
 * after which shown() reads the list back as text. Steps for a modal window are queued before the
 * click that opens it.
 */
#include "business/statements/w_statement.h"

#include "business/delivery_note/w_delivery_note.h"

#include "platform/core/clock.h"
#include "platform/files/table_file.h"
#include "platform/ui/controls/picture_button.h"
#include "quillon/admin/w_menu_manager.h"
#include "quillon/print/w_print_preview.h"
#include "quillon/sheets/conditions/condition_lookup.h"
#include "quillon/sheets/conditions/w_query_base.h"
#include "support/main_window_test.h"
#include "support/pdf.h"
#include "support/scripted_printer.h"
#include "support/spreadsheets.h"
#include "support/toolbar.h"
#include "support/views.h"

#include <QSet>

#include <map>

namespace {

enum Function { Deliveries = 202114, Receipts = 202130, Sales = 202115, Receivables = 202153 };

// The list's rows as shown, a row's cells joined by |.
QStringList shown(const w_statement &statement, const QStringList &columns)
{
    QStringList rows;
    // Rows count from 1. An empty cell keeps its place between the bars, so the gift on XS2 reads
    // as "XS2|".
    for (int row = 1; row <= statement.dw_browse->rowCount(); ++row) {
        QStringList cells;
        for (const QString &column : columns)
            cells << statement.dw_browse->displayText(row, column);
        rows << cells.join('|');
    }
    return rows;
}

class Statements : public MainWindowTest
{
protected:
    // 华东 owes 70 when March begins, 旧账 has had nothing since January, and 两清 owes nothing.
    Statements()
    {
        // The 18th makes the default period 1 to 31 March. XS3 on the last day lies inside it, XS1
        // on 28 February and XS4 on 1 April just outside.
        wallclock::freeze(QDateTime({2026, 3, 18}, {9, 0}));
        // The notes and receipts below name their customer without a code. 旧账 and 两清 are not in
        // this table at all and are known by the name on their documents alone.
        run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('1', '华东', 'HD'), ('2', "
            "'华东二厂', 'HDEC')");
        run("insert into vrn_main_tbl (main_id, bill_no, bill_date, kh_mc) values (1, 'XS1', '2026-02-28', "
            "'华东'), "
            "(2, 'XS2', '2026-03-01', '华东'), (3, 'XS3', '2026-03-31', '华东二厂'), (4, 'XS4', "
            "'2026-04-01', '华东'), "
            "(5, 'XS5', '2026-01-05', '旧账'), (6, 'XS6', '2026-01-06', '两清')");
        // XS2 comes to 12.5 + 1000 = 1012.50, its gift having neither price nor amount. The
        // quantities of March add up to 2.5 + 1 + 1 + 4 = 8.5.
        run("insert into sh_detail_tbl (main_id, cp_mc, quantity, price, je) values (1, '螺丝', 10, 10, "
            "100), "
            "(2, '螺丝', 2.5, 5, 12.5), (2, '扳手', 1, 1000, 1000), (2, '赠品', 1, null, null), (3, '螺丝', "
            "4, 10, 40), "
            "(4, '螺丝', 1, 7, 7), (5, '螺丝', 1, 9, 9), (6, '螺丝', 1, 5, 5)");
        // SK1 brings 华东 from 100 down to 70, and SK4 cancels the 5 of XS6, which leaves 两清 at 0.
        run("insert into bill_tbl (bill_no, bill_date, kh_mc, je) values ('SK1', '2026-02-28', '华东', 30), "
            "('SK2', '2026-03-01', '华东', 500), ('SK3', '2026-03-02', '华东二厂', 50), ('SK4', "
            "'2026-01-06', '两清', 5)");
    }
    ~Statements() override { wallclock::freeze({}); }

    // Row 1 serves for the totals of the whole list, while a group's total needs a row of that
    // group.
    static QString total(const w_statement &statement, const QString &name, int row = 1)
    {
        return statement.dw_browse->displayText(row, name);
    }

    // From the customer's cell, where a statement opens.
    static void chooseFirstCustomer(const QString &initials)
    {
        // The keys go to whatever has the focus, so the caller has to put it into the customer's
        // cell first. Down moves to the first customer that the initials leave, and Return takes
        // it.
        widgets::type(initials);
        widgets::press(Qt::Key_Down);
        widgets::press(Qt::Key_Return);
    }
    static void pressQuery() { widgets::press(Qt::Key_F, Qt::AltModifier); }
};

TEST_F(Statements, openOnTheCurrentMonthAndNarrowToOneCustomer)
{
    // Deliveries has a row for a note and Sales one for a line, so XS2 appears three times there.
    // The sum of 1,052.50 is 1,012.50 of 华东 plus 40.00 of 华东二厂.
    const std::tuple<Function, QStringList, QString, QString> cases[] = {
        {Deliveries, {"XS2|1,012.50", "XS3|40.00"}, "1,052.50", "1,012.50"},
        {Receipts, {"SK2|500.00", "SK3|50.00"}, "550.00", "500.00"},
        {Sales, {"XS2|12.50", "XS2|1,000.00", "XS2|", "XS3|40.00"}, "1,052.50", "1,012.50"}};
    for (const auto &[function, rows, ofAll, ofOne] : cases) {
        auto &statement = launch<w_statement>(function);
        EXPECT_EQ(shown(statement, {"bill_no", "je"}), rows);
        EXPECT_EQ(total(statement, "je_sum"), ofAll);
        // Typed alone so that the picture catches the cell half filled; the d below completes hd.
        // That fits both HD and HDEC, and the first of them is 华东.
        widgets::type("h");
        widgets::screenshot(&mainWindow(), QString("statement_%1").arg(function));
        chooseFirstCustomer("d");
        pressQuery();
        EXPECT_EQ(total(statement, "je_sum"), ofOne);
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(Statements, receivablesCarryTheBalanceFromBeforeThePeriod)
{
    auto &statement = launch<w_statement>(Receivables);
    const QStringList columns = {"kh_mc", "entry", "opening", "delivered", "received", "balance"};
    // 华东 runs from 70 + 1012.50 = 1082.50, less 500, to 582.50. 华东二厂 pays on the 2nd, before its
    // note of the 31st, and so goes below zero first. 两清 has neither a balance nor an entry in
    // March and gets no row.
    EXPECT_EQ(shown(statement, columns),
              QStringList({"华东|期初余额|70.00|||70.00", "华东|送货||1,012.50||1,082.50",
                           "华东|收款|||500.00|582.50", "华东二厂|收款|||50.00|-50.00",
                           "华东二厂|送货||40.00||-10.00", "旧账|期初余额|9.00|||9.00"}));
    // The closing balances of the groups, 582.50 - 10 + 9, and not the sum of the column. The
    // group's own total below is read at row 3, the last of 华东.
    EXPECT_EQ(total(statement, "balance_sum"), "581.50");
    EXPECT_EQ(total(statement, "balance_sum2", 3), "582.50");
    widgets::screenshot(&mainWindow(), "receivables");

    chooseFirstCustomer("hd");
    // The date strip comes before the conditions in the tab order.
    views::click(*statement.dw_date, 1, "value1");
    // The old date is selected so that the typing replaces it; the tab within the text moves on to
    // the end of the range.
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    widgets::type("20260302\t20260430");
    pressQuery();
    // From 2 March on, XS2 and SK2 of the 1st fall into the opening: 70 + 1012.50 - 500 = 582.50.
    // XS4 of 1 April now lies inside and adds 7.
    const QStringList later = {"华东|期初余额|582.50|||582.50", "华东|送货||7.00||589.50"};
    EXPECT_EQ(shown(statement, columns), later);

    views::clickArrow(*statement.dw_date, 1, "ymd");
    widgets::press(Qt::Key_Escape);
    // The new choice stays in the cell without a query. 刷新 reads again with the conditions of the
    // last query, so the rows do not change until pressQuery() takes the choice over.
    statement.dw_date->setEditText("全部");
    toolbar::click(*statement.dw_toolbar, "刷新");
    EXPECT_EQ(shown(statement, columns), later);
    pressQuery();
    // With no start of the period there is nothing to bring forward: the opening row is gone and
    // the balance begins with XS1 at 100.
    EXPECT_EQ(shown(statement, {"balance"}),
              QStringList({"100.00", "70.00", "1,082.50", "582.50", "589.50"}));
}

// Older sets hold customers whose code is empty or blank. A note for one is stored without a code, as a
// receipt is, and the statements reckon both to it by its exact name, in one group under its name alone.
TEST_F(Statements, aCustomerWithoutACodeIsKnownByItsExactName)
{
    run("insert into cp_tbl (cp_bm, cp_mc, cp_gg, price, memory_code) values ('0000001', '螺丝', 'M6', 3, "
        "'LS')");
    for (const QString code : {"", " "}) {
        SCOPED_TRACE(qPrintable("'" + code + "'"));
        // The second round writes the same customer and receipt again, so those of the first have
        // to go.
        run("delete from contacts_tbl where kh_mc = 'Acme'");
        run("delete from bill_tbl where kh_mc = 'Acme'");
        run("delete from vrn_main_tbl where kh_mc = 'Acme'");
        run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values (?, 'Acme', 'ACME')", {code});
        run("insert into bill_tbl (bill_no, bill_date, kh_bm, kh_mc, je) values ('SK9', '2026-03-02', ?, "
            "'Acme', 1)",
            {code});
        auto &note = launch<w_delivery_note>(202111);
        widgets::press(Qt::Key_N, Qt::ControlModifier);
        widgets::type("Acme\n");
        note.dw_detail->setItem(1, "cp_mc", "螺丝");
        note.dw_detail->setItem(1, "cp_gg", "M6");
        note.dw_detail->setItem(1, "quantity", 1);
        note.dw_detail->setItem(1, "price", 3);
        toolbar::click(*note.dw_toolbar, "保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
        widgets::screenshot(&mainWindow(), "note_of_a_customer_without_a_code");
        // The brackets make a blank visible, which would read as [ ]. The note gets an empty text
        // in both rounds, even when the customer's own code is a blank.
        EXPECT_EQ(value("select concat('[', kh_bm, ']') from vrn_main_tbl where kh_mc = 'Acme'"), "[]");
        EXPECT_EQ(note.dw_main->text(1, "kh_bm").trimmed(), "");
        // The fixture's two customers and Acme: saving the note has not added the name a second
        // time.
        EXPECT_EQ(value("select count(*) from contacts_tbl"), 3);

        // One group, whatever the code the older rows hold.
        auto &receivables = launch<w_statement>(Receivables);
        QStringList ofAcme;
        QSet<QString> groups;
        // customer_no comes first so that it can be split off. The set of its values tells how
        // many groups there are, and the rest of the row is compared as text.
        for (const QString &row : shown(receivables, {"customer_no", "kh_mc", "entry", "balance"})) {
            if (row.contains("Acme")) {
                ofAcme << row.section('|', 1);
                groups << row.section('|', 0, 0);
            }
        }
        // The receipt takes 1 off and the note adds 3, so the balance goes from -1 to 2.
        EXPECT_EQ(ofAcme, QStringList({"Acme|收款|-1.00", "Acme|送货|2.00"}));
        widgets::screenshot(&mainWindow(), "receivables_of_a_customer_without_a_code");
        EXPECT_EQ(groups.size(), 1);

        for (const Function function : {Deliveries, Sales}) {
            auto &statement = launch<w_statement>(function);
            chooseFirstCustomer("acme");
            pressQuery();
            EXPECT_EQ(shown(statement, {"kh_mc", "je"}), QStringList{"Acme|3.00"}) << function;
        }
        // Clears the note and the statements away before the next round deletes and rewrites the
        // rows behind them.
        widgets::destroyWindows();
    }
}

// A product is its name and its size: 销售对账单 for a product picked counts the lines of that size, with a
// code or without, and none of another size.
TEST_F(Statements, aProductPickedCountsOnlyTheLinesOfItsSize)
{
    // Both sizes share the name and the initials, so neither tells which of the two products was
    // picked.
    run("insert into cp_tbl (cp_bm, cp_mc, cp_gg, memory_code) values ('0000001', '螺丝', 'M6', 'LS'), "
        "('0000002', '螺丝', 'M8', 'LS')");
    run("insert into vrn_main_tbl (main_id, bill_no, bill_date, kh_mc) values (10, 'XS10', '2026-03-10', "
        "'华东')");
    // M6 comes to 100 with the code plus 93.5 without it. M8 has 80 under an empty code, and the
    // line of 7 without a size belongs to neither.
    run("insert into sh_detail_tbl (main_id, cp_bm, cp_mc, cp_gg, quantity, price, je) values "
        "(10, '0000001', '螺丝', 'M6', 1, 100, 100), (10, null, '螺丝', 'M6', 1, 93.5, 93.5), "
        "(10, '', '螺丝', 'M8', 1, 80, 80), (10, ' ', '螺丝', null, 1, 7, 7)");
    auto &statement = launch<w_statement>(Sales);
    const std::pair<int, QString> picks[] = {{1, "193.50"}, {2, "80.00"}};
    for (const auto &[listed, sum] : picks) {
        SCOPED_TRACE(listed);
        views::click(*statement.dw_more, 2, "value1");
        statement.dw_more->setEditText({});
        widgets::type("螺丝");
        // One Down reaches M6, two reach M8.
        for (int down = 0; down < listed; ++down)
            widgets::press(Qt::Key_Down);
        widgets::press(Qt::Key_Return);
        pressQuery();
        EXPECT_EQ(total(statement, "je_sum"), sum);
    }
}

TEST_F(Statements, theDialogAddsConditionsAndCancellingItChangesNothing)
{
    auto &statement = launch<w_statement>(Deliveries);
    widgets::inNextModal<w_query_base>([](w_query_base &dialog) {
        // Clearing lifts the period as well, which is why XS1 of February is found below.
        widgets::clickButton(&dialog, "清空(R)");
        // The first value alone is a lower limit, itself included: XS1 with exactly 100 stays, XS4
        // with 7 goes.
        views::click(*dialog.dw_num, 1, "value1");
        widgets::type("100");
        views::click(*dialog.dw_more, 1, "value1");
        widgets::type("h");
        widgets::screenshot(&dialog, "statement_dialog");
        chooseFirstCustomer("d");
        widgets::press(Qt::Key_Return);
    });
    toolbar::click(*statement.dw_toolbar, "查询");
    EXPECT_EQ(shown(statement, {"bill_no"}), QStringList({"XS1", "XS2"}));
    EXPECT_EQ(statement.dw_more->text(1, "value1"), "华东");

    widgets::inNextModal([](QWidget &) { widgets::press(Qt::Key_Escape); });
    toolbar::click(*statement.dw_toolbar, "查询");
    EXPECT_EQ(statement.dw_browse->rowCount(), 2);
}

// Initials typed into the customer's condition, then Enter, as on the strip and in the dialog.
TEST_F(Statements, enterTakesTheOnlyCustomerThatTheInitialsLeave)
{
    // The text typed, the cell after Enter and the notes found. hde fits HDEC alone, in capitals
    // or not; zz fits nobody, stays as typed and finds nothing.
    const std::tuple<QString, QString, QStringList> cases[] = {
        {"hde", "华东二厂", {"XS3"}}, {"HDE", "华东二厂", {"XS3"}}, {"zz", "zz", {}}};
    auto &statement = launch<w_statement>(Sales);
    for (const auto &[typed, taken, notes] : cases) {
        SCOPED_TRACE(typed.toStdString());
        views::click(*statement.dw_more, 1, "value1");
        statement.dw_more->setEditText({});
        widgets::type(typed);
        widgets::press(Qt::Key_Return);
        EXPECT_EQ(statement.dw_more->text(1, "value1"), taken);
        widgets::click(statement.cb_1);
        EXPECT_EQ(shown(statement, {"bill_no"}), notes);

        widgets::inNextModal<w_query_base>([&](w_query_base &dialog) {
            // The strip's choice would otherwise already stand in the dialog, and the typing would
            // not be tested afresh.
            widgets::clickButton(&dialog, "清空(R)");
            views::click(*dialog.dw_more, 1, "value1");
            widgets::type(typed);
            widgets::press(Qt::Key_Return);
            EXPECT_EQ(dialog.dw_more->text(1, "value1"), taken);
            // The first Return took the customer, this one confirms the dialog.
            widgets::press(Qt::Key_Return);
        });
        toolbar::click(*statement.dw_toolbar, "查询");
        EXPECT_EQ(shown(statement, {"bill_no"}), notes);
    }
    // Several left: Enter takes the highlighted one.
    views::click(*statement.dw_more, 1, "value1");
    statement.dw_more->setEditText({});
    chooseFirstCustomer("hd");
    EXPECT_EQ(statement.dw_more->text(1, "value1"), "华东");
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(Statements, ctrlEndShowsTheLastRowAndTheTotals)
{
    // Sixty notes of 1 each make the list longer than the window and raise the sum to 1052.50 + 60
    // = 1112.50.
    for (int note = 10; note < 70; ++note) {
        run("insert into vrn_main_tbl (main_id, bill_no, bill_date, kh_mc) values (?, ?, '2026-03-05', "
            "'华东')",
            {note, QString("XS%1").arg(note)});
        run("insert into sh_detail_tbl (main_id, cp_mc, quantity, price, je) values (?, '螺丝', 1, 1, 1)",
            {note});
    }
    // A maximized window on a screen of 1366 x 768, with and without a task bar.
    mainWindow().showNormal();
    for (const QSize size : {QSize(1366, 700), QSize(1366, 768)}) {
        mainWindow().resize(size);
        for (const Function function : {Deliveries, Sales}) {
            SCOPED_TRACE(QString("%1 at %2").arg(function).arg(size.height()).toStdString());
            auto &statement = launch<w_statement>(function);
            const DataView &list = *statement.dw_browse;
            // Deliveries has 62 rows and Sales 64. In a short list the end would be in view
            // without the key, and the test would prove nothing.
            ASSERT_GT(list.rowCount(), 60);
            // Gives the list the focus, so that the key goes to it and not to the strip.
            views::click(*statement.dw_browse, 1, "bill_no");
            widgets::press(Qt::Key_End, Qt::ControlModifier);
            widgets::screenshot(
                &mainWindow(),
                QString("statement_ctrl_end_%1_%2x%3").arg(function).arg(size.width()).arg(size.height()));
            EXPECT_EQ(list.currentRow(), list.rowCount());
            // What is really on show of the list: a cell covered by another widget or cut off by
            // the frame does not count.
            const QRect visible = list.visibleRegion().boundingRect() & list.contentsRect();
            // je_sum is the total, looked for at the last row. contains() demands the whole
            // rectangle, which has to be turned into pixels first.
            for (const char *object : {"bill_no", "je", "je_sum"})
                EXPECT_TRUE(visible.contains(units::toPixels(list.cellRect(list.rowCount(), object))))
                    << object;
            EXPECT_EQ(total(statement, "je_sum"), "1,112.50");
            statement.close();
            widgets::settle();
        }
    }
}

TEST_F(Statements, aParameterThatNamesNoDefinitionIsTold)
{
    // The function's parameter names the list definition, so it has to be changed before the
    // statement is launched.
    run("update pub_t_func set runpara = 'd_statement_gone' where funcid = ?", {Sales});
    testing::internal::CaptureStderr();
    auto &statement = launch<w_statement>(Sales);
    // The missing name is reported twice, on stderr and in the box checked below.
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("d_statement_gone"));
    EXPECT_EQ(dialogs.texts(),
              QStringList{"找不到“销售对账单”的列表定义“d_statement_gone”，请检查该功能的运行参数。"});
    EXPECT_FALSE(statement.dw_browse->hasDefinition());
}

TEST_F(Statements, aMistypedDateStopsTheQuery)
{
    auto &statement = launch<w_statement>(Receipts);
    views::click(*statement.dw_date, 1, "ymd");
    widgets::press(Qt::Key_Escape);
    // The tab moves from the kind of period to the first date. February has no 31st, so the text
    // makes no date.
    widgets::type("\t20260231");
    pressQuery();
    EXPECT_EQ(dialogs.texts().size(), 1);
    // SK2 and SK3 from the opening are still there, as the refused query has not replaced them.
    EXPECT_EQ(statement.dw_browse->rowCount(), 2);
}

TEST_F(Statements, everyColumnCanBeMadeACondition)
{
    // Marks the columns of the stored layouts as conditions before the statements open, so that
    // the dialog offers them.
    run("update columnset_tbl set cx_flag = 1");
    for (const Function function : {Deliveries, Receipts, Sales, Receivables}) {
        auto &statement = launch<w_statement>(function);
        widgets::inNextModal<w_query_base>([](w_query_base &dialog) {
            // The dates are left alone. A 1 in all the rest fits no document; what counts is that
            // a query built from so many conditions runs without a message.
            for (DataView *list : {dialog.dw_more, dialog.dw_num}) {
                for (int row = 1; row <= list->rowCount(); ++row)
                    list->setItem(row, "value1", "1");
            }
            widgets::clickButton(&dialog, "确定(O)");
        });
        toolbar::click(*statement.dw_toolbar, "查询");
        EXPECT_EQ(statement.dw_browse->rowCount(), 0);
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(Statements, exportPreviewPrintAndColumnButtonsWork)
{
    ScriptedPrinter printer;
    // The export carries the totals as the screen shows them: each customer's 小计 and the 合计, as numbers.
    const std::tuple<Function, QString, QString, QString, QStringList> cases[] = {
        {Deliveries, "送货单列表", "1,052.50", "'合计'||'共 2 张'|8.5|1052.5||", {}},
        {Receipts, "收款单列表", "550.00", "'合计'||'共 2 笔'|550||", {}},
        {Sales, "销售对账单", "1,052.50", "'合计'||||||8.5||1052.5|", {}},
        {Receivables,
         "应收明细表",
         "581.50",
         "'合计'||||79|1052.5|550|581.5|",
         {"'小计'||||70|1012.5|500|582.5|", "'小计'||||0|40|50|-10|", "'小计'||||9|0|0|9|"}}};
    // Quotes mark a text cell, a bare figure a number. The 合计 of the receivables has 70 + 0 + 9 =
    // 79 brought forward, 1052.5 delivered and 550 received, which leaves 581.5.
    for (const auto &[function, title, sum, grandTotal, subtotals] : cases) {
        SCOPED_TRACE(title.toStdString());
        auto &statement = launch<w_statement>(function);
        EXPECT_EQ(toolbar::captions(*statement.dw_toolbar), "查询|刷新||导出|预览|打印||栏目||帮助||关闭");

        const QString file = folder.path(title + ".xls");
        dialogs.pickFile(file);
        toolbar::click(*statement.dw_toolbar, "导出");
        const QStringList exported = spreadsheets::rowsOf(file);
        // 华东二厂 has one note and one receipt in March. The receivables list both, each other
        // statement one of them.
        EXPECT_EQ(exported.filter("'华东二厂'").size(), function == Receivables ? 2 : 1);
        EXPECT_EQ(exported.last(), grandTotal);
        EXPECT_EQ(exported.filter(QRegularExpression("^'小计'")), subtotals);

        // The file of text holds the stored values of every column, and the same totals after them.
        const auto filled = [](QStringList cells) {
            // The two formats differ in empty cells, quotes and decimal places, so a row is
            // reduced to its filled cells: '合计'||'共 2 张'|8.5|1052.5|| becomes 合计|共 2 张|8.5|1052.5,
            // and a cell of 1052.50 becomes 1052.5 as well.
            cells.removeAll(QString());
            for (QString &cell : cells) {
                bool isNumber = false;
                if (const double number = cell.toDouble(&isNumber); isNumber)
                    cell = QString::number(number); // of its column's places in the file
            }
            return cells.replaceInStrings("'", "").join('|');
        };
        const QString text = folder.path(title + ".txt");
        // Drops the messages of the first export, so that the check below sees those of this one
        // alone.
        dialogs.takeTexts();
        dialogs.pickFile(text);
        toolbar::click(*statement.dw_toolbar, "导出");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"导出文件成功\n" + text});
        const std::optional<files::Rows> read = files::readTable(text);
        ASSERT_TRUE(read);
        QStringList written, writtenSubtotals;
        for (const ValueList &row : *read) {
            QStringList cells;
            for (const Value &cell : row)
                cells << cell.toText();
            written << filled(cells);
            if (cells.first() == "小计")
                writtenSubtotals << written.last();
        }
        // The rows of the list, the 小计 rows where the statement has groups, and the 合计.
        ASSERT_EQ(written.size(), statement.dw_browse->rowCount() + subtotals.size() + 1);
        EXPECT_EQ(written.last(), filled(grandTotal.split('|')));
        QStringList shownSubtotals;
        for (const QString &subtotal : subtotals)
            shownSubtotals << filled(subtotal.split('|'));
        EXPECT_EQ(writtenSubtotals, shownSubtotals);

        for (const char *button : {"预览", "打印"}) {
            toolbar::click(*statement.dw_toolbar, button);
            // Both buttons lead to the preview, expected as the last of the windows. The job comes
            // from the preview's own button.
            auto *preview = dynamic_cast<w_print_preview *>(windows::all().last());
            ASSERT_TRUE(preview);
            widgets::screenshot(preview, "preview_" + title);
            widgets::click(preview->cb_print);
            EXPECT_TRUE(preview->isActiveWindow());
            ASSERT_EQ(printer.jobs.size(), 1);
            // takeLast() also empties the list of jobs, so that the next button again has to bring
            // exactly one.
            const QList<pdf::Page> pages = pdf::read(printer.jobs.takeLast().file);
            ASSERT_EQ(pages.size(), 1);
            EXPECT_TRUE(pages[0].text().contains(title + "(2026-03-01 至 2026-03-31)"))
                << pages[0].text().toStdString();
            EXPECT_TRUE(pages[0].has(sum));
            widgets::click(preview->cb_exit);
        }

        // 栏目 opens a modal window, which has to be left with Escape before 关闭 can be clicked.
        widgets::inNextModal([](QWidget &) { widgets::press(Qt::Key_Escape); });
        toolbar::click(*statement.dw_toolbar, "栏目");
        toolbar::click(*statement.dw_toolbar, "关闭");
        EXPECT_FALSE(documentTitles().contains(title));
    }
}

TEST_F(Statements, theCustomerCanBePickedFromTheCustomerList)
{
    auto &statement = launch<w_statement>(Sales);
    widgets::inNextModal<w_onedw_parent>([](w_onedw_parent &picker) {
        widgets::screenshot(&picker, "statement_picker");
        views::doubleClick(*picker.dw_browse, picker.dw_browse->findValue("kh_mc", "华东二厂"), "kh_mc");
    });
    widgets::click(statement.lookup->cb_cx);
    pressQuery();
    EXPECT_EQ(shown(statement, {"bill_no"}), QStringList{"XS3"});
}

struct Line {
    QString code, name, unit;
    int cents;
};

// A note or a receipt, as it was written: under the customer's name of the day, with or without its code.
struct Document {
    QString number;
    QDate date;
    QString code, name;
    QList<Line> lines; // none for a receipt
    int receiptCents = 0;

    // The lines decide, so a note entered below without any would be written to bill_tbl.
    bool isReceipt() const { return lines.isEmpty(); }
    // Positive for a delivery, negative for money received: XS01 counts 2500 + 500, SK02 counts
    // -500.
    int cents() const
    {
        int sum = -receiptCents;
        for (const Line &line : lines)
            sum += line.cents;
        return sum;
    }
};

struct Customer {
    QString code, name, initials;
};

// K001 was 华东五金 until March: its earlier documents keep that name, and two written without a code are
// its, under its new name, or nobody's, under the old one. K033 and K034 differ in case only, and so do
// K060 and K061, whose name documents without a code also hold in another case or width, as K070's does
// with another accent. K050's name holds both wildcards. Product P001 was 货品001, sold by the 吨.
const Customer customers[] = {
    {"K001", "华东五金新", "HDWJX"}, {"K002", "华东二厂", "HDEC"},   {"K033", "Acme贸易", "ACMEMYA"},
    {"K034", "ACME贸易", "ACMEMYB"}, {"K050", "百分%_商店", "BFSD"}, {"K051", "百分之百商店", "BFZBSD"},
    {"K060", "Wang", "WANGA"},       {"K061", "WANG", "WANGB"},      {"K070", "Café", "CAFE"}};
// Shared by XS01 and XS03, so both carry the product's former name and unit while cp_tbl holds the
// present ones.
const Line oldProduct{"P001", "货品001", "吨", 2500};
// XS12 to XS15 and SK04 try names without a code. Wang and Café are written exactly as the
// customer's; wang, café and the wide ＷＡＮＧ are not, and stay nobody's.
const Document documents[] = {
    {"XS01", {2026, 1, 10}, "K001", "华东五金", {oldProduct, {"P002", "螺丝", "件", 500}}},
    {"SK01", {2026, 2, 1}, "K001", "华东五金", {}, 1000},
    {"XS02", {2026, 2, 20}, "", "华东五金", {{"", "螺丝", "件", 900}}},
    {"XS03", {2026, 3, 2}, "K001", "华东五金", {oldProduct}},
    {"XS04", {2026, 3, 5}, "", "华东五金新", {{"P002", "螺丝", "件", 700}}},
    {"XS05", {2026, 3, 10}, "K001", "华东五金新", {{"P001", "货品001X", "箱", 1200}}},
    {"SK02", {2026, 3, 11}, "K001", "华东五金新", {}, 500},
    {"XS06", {2026, 3, 12}, "", "华东二厂", {{"P002", "螺丝", "件", 4000}}},
    {"XS07", {2026, 2, 15}, "K033", "Acme贸易", {{"P002", "螺丝", "件", 10000}}},
    {"XS08", {2026, 3, 3}, "K033", "Acme贸易", {{"P002", "螺丝", "件", 2000}}},
    {"SK03", {2026, 2, 16}, "K034", "ACME贸易", {}, 5000},
    {"XS09", {2026, 3, 4}, "K034", "ACME贸易", {{"P002", "螺丝", "件", 30000}}},
    {"XS10", {2026, 3, 6}, "K050", "百分%_商店", {{"P002", "螺丝", "件", 4000}}},
    {"XS11", {2026, 3, 7}, "K051", "百分之百商店", {{"P002", "螺丝", "件", 6000}}},
    {"XS12", {2026, 3, 8}, "", "Wang", {{"P002", "螺丝", "件", 300}}},
    {"XS13", {2026, 3, 9}, "", "wang", {{"P002", "螺丝", "件", 700}}},
    {"XS14", {2026, 3, 13}, "", "café", {{"P002", "螺丝", "件", 800}}},
    {"SK04", {2026, 3, 14}, "", "Café", {}, 200},
    {"XS15", {2026, 3, 15}, "", "ＷＡＮＧ", {{"P002", "螺丝", "件", 100}}},
};
// The first day of the period that a statement opens on under the frozen clock; what lies earlier
// goes into the opening balance.
const QDate march(2026, 3, 1);

QString money(int cents)
{
    return QLocale(QLocale::English).toString(cents / 100.0, 'f', 2);
}

// Whose a document is: its code's, or else that of the one customer now of its very name.
QString customerOf(const Document &document)
{
    if (!document.code.isEmpty())
        return document.code;
    // Case, accent and width all count here. XS12 with Wang goes to K060 and SK04 with Café to
    // K070, while XS13 with wang ends up with the empty code.
    for (const Customer &customer : customers) {
        if (customer.name == document.name)
            return customer.code;
    }
    return {};
}

// A customer's name of today, with its code where another customer's name is the same to the set.
QString currentName(const Document &document)
{
    for (const Customer &customer : customers) {
        if (customer.code != customerOf(document))
            continue;
        // Without regard to case, K060's Wang and K061's WANG are one name, so XS12 is shown under
        // Wang（K060）. Comparing the codes first keeps a customer from being matched with itself,
        // which would mark each name as shared.
        const bool shared = std::ranges::any_of(customers, [&](const Customer &other) {
            return other.code != customer.code && other.name.compare(customer.name, Qt::CaseInsensitive) == 0;
        });
        return shared ? QString("%1（%2）").arg(customer.name, customer.code) : customer.name;
    }
    // A document that is nobody's keeps its written name and gets no code behind it, even where
    // the name resembles a customer's, like wang.
    return document.name;
}

class CustomerFigures : public MainWindowTest
{
protected:
    CustomerFigures()
    {
        wallclock::freeze(QDateTime({2026, 3, 18}, {9, 0}));
        for (const Customer &customer : customers) {
            run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values (?, ?, ?)",
                {customer.code, customer.name, customer.initials});
        }
        run("insert into cp_tbl (cp_bm, cp_mc, cp_unit, memory_code) values ('P001', '货品001X', '箱', "
            "'HP1X'), "
            "('P002', '螺丝', '件', 'LS')");
        // A document or line without a code holds null, the empty text or blanks, as older sets and other
        // programs have written them.
        const Value noCodes[] = {Value(), Value(""), Value("  "), Value("\u3000")};
        // Counts the missing codes over notes, receipts and lines together, so that the four kinds
        // take turns. XS02 gets null and its line the empty text, XS04 two blanks, XS06 the wide
        // blank, and XS12 starts over with null.
        int written = 0;
        const auto codeOf = [&](const QString &code) {
            return code.isEmpty() ? noCodes[written++ % std::size(noCodes)] : Value(code);
        };
        for (const Document &document : documents) {
            // Asked once for a document, since each call for a missing code moves the counter on
            // and changes what the later ones get.
            const Value code = codeOf(document.code);
            if (document.isReceipt()) {
                run("insert into bill_tbl (bill_no, bill_date, kh_bm, kh_mc, je) values (?, ?, ?, ?, ?)",
                    {document.number, document.date, code, document.name, document.receiptCents / 100.0});
                continue;
            }
            run("insert into vrn_main_tbl (bill_no, bill_date, kh_bm, kh_mc) values (?, ?, ?, ?)",
                {document.number, document.date, code, document.name});
            for (const Line &line : document.lines) {
                // The line finds its note by the number, because main_id is not given in the
                // insert above. A quantity of 1 makes price and amount equal.
                run("insert into sh_detail_tbl (main_id, cp_bm, cp_mc, cp_unit, quantity, price, je) "
                    "select main_id, ?, ?, ?, 1, ?, ? from vrn_main_tbl where bill_no = ?",
                    {codeOf(line.code), line.name, line.unit, line.cents / 100.0, line.cents / 100.0,
                     document.number});
            }
        }
    }
    ~CustomerFigures() override { wallclock::freeze({}); }

    // Types into a condition of the strip and takes what Enter takes.
    static void enter(w_statement &statement, int condition, const QString &typed)
    {
        views::click(*statement.dw_more, condition, "value1");
        // The tests call this repeatedly on one statement, so the earlier choice has to be emptied
        // out first.
        statement.dw_more->setEditText({});
        widgets::type(typed);
        widgets::press(Qt::Key_Return);
    }
};

// The ledger of March as a bookkeeper reckons it from the documents: one group for each customer, under its
// name of today, brought forward from all that came before.
TEST_F(CustomerFigures, receivablesAreReckonedByTheCustomerWhateverItsNameWasOrHolds)
{
    struct Group {
        QString name;
        int opening = 0;
        QStringList entries;
    };
    // The order of the map is the order expected of the ledger: the codes first, then, as ~ sorts
    // after K, the names that are nobody's. K061 has no document and therefore no group.
    std::map<QString, Group> groups; // by code, then by the name of a document that is nobody's
    // This pass makes the groups and their openings, the one below lists the entries of the month.
    // No document is later than March, so no upper limit is checked.
    for (const Document &document : documents) {
        const QString code = customerOf(document);
        Group &group = groups[code.isEmpty() ? "~" + document.name : code];
        group.name = currentName(document);
        if (document.date < march)
            group.opening += document.cents();
    }
    QStringList expected;
    for (auto &[key, group] : groups) {
        int balance = group.opening;
        // A balance of zero is not brought forward. K033 starts at 100.00 and K034, which had only
        // paid before March, at -50.00.
        if (group.opening != 0)
            expected << group.name + "||" + money(balance);
        QList<const Document *> month;
        for (const Document &document : documents) {
            const QString code = customerOf(document);
            if (document.date >= march && (code.isEmpty() ? "~" + document.name : code) == key)
                month << &document;
        }
        // The pair puts the date first and, on the same day, a note before a receipt, as false is
        // less than true.
        std::ranges::stable_sort(month, {},
                                 [](const Document *d) { return std::pair(d->date, d->isReceipt()); });
        for (const Document *document : month) {
            balance += document->cents();
            // For K001 this gives 20.00 + 25.00 = 45.00 at XS03, then 52.00, 64.00 and, after
            // SK02, 59.00.
            expected << group.name + '|' + document->number + '|' + money(balance);
        }
    }

    auto &statement = launch<w_statement>(Receivables);
    widgets::screenshot(&mainWindow(), "receivables_codes");
    EXPECT_EQ(shown(statement, {"kh_mc", "bill_no", "balance"}), expected);
    // The earlier documents of K001 stand under its present name in the first row. The 900 of
    // XS02, written under the old name without a code, is not among them.
    EXPECT_EQ(statement.dw_browse->find("kh_mc = '华东五金新' and entry = '期初余额'"), 1);
    EXPECT_EQ(statement.dw_browse->displayText(1, "opening"), money(3000 - 1000));

    auto &sales = launch<w_statement>(Sales);
    const auto customerOfNote = [&sales](const char *number) {
        return sales.dw_browse->displayText(sales.dw_browse->find(QString("bill_no = '%1'").arg(number)),
                                            "kh_mc");
    };
    // The sales statement has to name customers as the ledger does: the code follows where two
    // names differ in case alone, and is left out for nobody's wang and for a name without a
    // double.
    EXPECT_EQ(customerOfNote("XS08"), "Acme贸易（K033）");
    // As the ledger has it: K060's, whose name K061's is to the set.
    EXPECT_EQ(customerOfNote("XS12"), "Wang（K060）");
    EXPECT_EQ(customerOfNote("XS13"), "wang");
    EXPECT_EQ(customerOfNote("XS11"), "百分之百商店");
}

// Each customer chosen from the list brings its own documents only, in every statement; a % typed is a
// pattern.
TEST_F(CustomerFigures, aChosenCustomerIsFoundByItsCodeAndATypedPatternByItsNames)
{
    // Initials pick a customer, whose name the cell then holds. wanga brings XS12 but neither XS13
    // with wang nor XS15 with ＷＡＮＧ. Read as a pattern, 百分%_商店 would also match 百分之百商店, hence bfsd
    // has to give XS10 alone.
    const std::tuple<QString, QString, QStringList> cases[] = {
        {"hdwjx", "华东五金新", {"XS03", "XS04", "XS05", "SK02"}},
        {"acmemya", "Acme贸易", {"XS08"}},
        {"acmemyb", "ACME贸易", {"XS09"}},
        {"bfsd", "百分%_商店", {"XS10"}},
        {"wanga", "Wang", {"XS12"}},
        {"百分%", "百分%", {"XS10", "XS11"}}};
    for (const Function function : {Deliveries, Receipts, Sales, Receivables}) {
        auto &statement = launch<w_statement>(function);
        for (const auto &[typed, taken, numbers] : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(function).arg(typed).toStdString());
            enter(statement, 1, typed);
            EXPECT_EQ(statement.dw_more->text(1, "value1"), taken);
            widgets::click(statement.cb_1);
            QStringList wanted;
            for (const QString &number : numbers) {
                // The numbers are those of March, narrowed to the kind that the statement lists:
                // SK for Receipts, XS for Deliveries and Sales, both for Receivables.
                if (function == Receivables || number.startsWith(function == Receipts ? "SK" : "XS"))
                    wanted << number;
            }
            QStringList found = shown(statement, {"bill_no"});
            // Takes out the opening rows of the receivables, which have no number; K001, for one,
            // has such a row.
            found.removeAll(QString());
            EXPECT_EQ(found, wanted);
        }
        statement.close();
        widgets::settle();
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// The lines keep the name and the unit that they were delivered under.
TEST_F(CustomerFigures, aChosenProductIsFoundByItsCodeUnderEveryNameItWasSoldUnder)
{
    auto &statement = launch<w_statement>(Sales);
    // The kind of period and both dates are set, so that XS01 of January comes into reach.
    statement.dw_date->setItem(1, "ymd", "全部");
    statement.dw_date->setItem(1, "value1", {});
    statement.dw_date->setItem(1, "value2", {});
    // Condition 2 is the product. The choice finds the lines of P001 under both names, though the
    // cell shows the new one.
    enter(statement, 2, "hp1x");
    EXPECT_EQ(statement.dw_more->text(2, "value1"), "货品001X");
    widgets::click(statement.cb_1);
    EXPECT_EQ(shown(statement, {"bill_no", "cp_mc", "cp_unit", "je"}),
              QStringList({"XS01|货品001|吨|25.00", "XS03|货品001|吨|25.00", "XS05|货品001X|箱|12.00"}));

    // Typed over, the name is a text again.
    enter(statement, 2, "货品001");
    // The text has no %, so 货品001 does not reach the 货品001X of XS05.
    widgets::click(statement.cb_1);
    EXPECT_EQ(shown(statement, {"bill_no"}), QStringList({"XS01", "XS03"}));
}

TEST_F(CustomerFigures, aReversedRangeIsRefusedAndNamed)
{
    auto &statement = launch<w_statement>(Deliveries);
    const QStringList before = shown(statement, {"bill_no"});
    statement.dw_date->setItem(1, "value1", QDate(2026, 3, 31));
    statement.dw_date->setItem(1, "value2", QDate(2026, 3, 1));
    // Without rows to begin with, the empty list expected after the refusal would prove nothing.
    ASSERT_FALSE(before.isEmpty());
    widgets::click(statement.cb_1);
    const QString told = "“日期”的起始值 2026-03-31 大于截止值 2026-03-01，请改正后再查询。";
    EXPECT_EQ(dialogs.takeTexts(), QStringList{told});
    // What was found before is not shown under the conditions that were refused.
    EXPECT_EQ(shown(statement, {"bill_no"}), QStringList());
    EXPECT_TRUE(statement.dw_date->hasFocus());

    // The dialog stays open on it, and the amounts are refused alike.
    widgets::inNextModal<w_query_base>([&](w_query_base &dialog) {
        // The reversed dates of the strip stand in the dialog too. The first confirmation stops at
        // the date, the second, with the date put right, at the amounts.
        dialog.dw_num->setItem(1, "value1", 100);
        dialog.dw_num->setItem(1, "value2", 50);
        widgets::clickButton(&dialog, "确定(O)");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{told});
        dialog.dw_date->setItem(1, "value1", QDate(2026, 3, 1));
        dialog.dw_date->setItem(1, "value2", QDate(2026, 3, 31));
        widgets::clickButton(&dialog, "确定(O)");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"“金额”的起始值 100 大于截止值 50，请改正后再查询。"});
        EXPECT_TRUE(dialog.isVisible());
        // The dates corrected in the dialog are dropped with it, so the strip still starts on 31
        // March.
        widgets::clickButton(&dialog, "取消(C)");
    });
    toolbar::click(*statement.dw_toolbar, "查询");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(shown(statement, {"bill_no"}), QStringList());
    EXPECT_EQ(statement.dw_date->item(1, "value1"), Value(QDate(2026, 3, 31)));
}

// A statement keeps its column layout under its id: renumbered, the layout goes along; deleted, it goes
// too, so that the next function of that id opens with its own defaults.
TEST_F(Statements, aColumnLayoutFollowsItsStatementAndNoneIsLeftForTheNextOfItsId)
{
    // A further function on the same window and a sales definition, so that its layout can be
    // changed and moved without touching that of Sales.
    addFunction({.id = 202190,
                 .name = "试用对账单",
                 .window = "w_statement",
                 .parameter = "d_statement_sales",
                 .module = 202});
    const auto titleIn = [this](qint64 funcid) {
        // The role is changed for the opening alone and put back before returning, so that the
        // steps in the manager run under 0000.
        context().gs_roleid = "4";
        dialogs.answer(dialogs::Answer::Yes); // a statement without a stored period asks to read all
        auto &statement = launch<w_statement>(funcid);
        // The launch need not have asked, and an answer left over could go to a later question.
        // The messages are taken away too, so that the checks below see their own.
        dialogs.dropUnusedAnswers();
        dialogs.takeTexts();
        const QString title = statement.dw_browse->object("kh_mc_t")->text;
        statement.close();
        widgets::settle();
        context().gs_roleid = "0000";
        return title;
    };
    const auto layoutRows = [this](qint64 funcid) {
        return value("select count(*) from columnset_tbl where bill_xh = ?", {funcid}).toInteger();
    };
    // Read before the heading is changed, to be compared with what the reused id shows later. The
    // rows are counted after this first opening.
    const QString defaultTitle = titleIn(202190);
    const qint64 stored = layoutRows(202190);
    // With no rows stored, the update below would change nothing and the counts would have nothing
    // to follow.
    ASSERT_GT(stored, 0);
    run("update columnset_tbl set col_cn = '客户名X' where bill_xh = 202190 and col_en = 'kh_mc'");
    // Shows that the stored heading is the one displayed, on which the steps below rest.
    ASSERT_EQ(titleIn(202190), "客户名X");

    QPointer<w_menu_manager> manager = widgets::open(std::make_unique<w_menu_manager>());
    // The module is clicked first, because the function is then looked up in the second list.
    // Scrolling brings its row within reach of the mouse, and the click ends in the cell of the
    // id, ready for typing.
    const auto showStatement = [&](qint64 funcid) {
        const int module = manager->dw_1->findValue("moduleid", 202);
        views::click(*manager->dw_1, module, "modulename");
        const int row = manager->dw_2->findValue("funcid", funcid);
        manager->dw_2->scrollToRow(row);
        views::click(*manager->dw_2, row, "funcid");
    };
    showStatement(202190);
    // Selects the old id, so that the new one replaces it.
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    widgets::type("202191");
    widgets::clickButton(manager, "保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    // The rows have moved and were not copied: none under the old id, as many as before under the
    // new one, and the changed heading with them.
    EXPECT_EQ(layoutRows(202190), 0);
    EXPECT_EQ(layoutRows(202191), stored);
    EXPECT_EQ(titleIn(202191), "客户名X");

    // The freed id goes to another function. A row left behind under it would bring 客户名X here in
    // place of the default heading.
    addFunction({.id = 202190,
                 .name = "试用收款对账",
                 .window = "w_statement",
                 .parameter = "d_statement_sales",
                 .module = 202});
    EXPECT_EQ(titleIn(202190), defaultTitle);

    showStatement(202191);
    // Given before the click, because the deletion asks first.
    dialogs.answer(dialogs::Answer::Ok);
    widgets::clickButton(manager, "删除二级");
    // Other messages are let through; one that tells of a failure is not.
    EXPECT_EQ(dialogs.takeTexts().filter("失败"), QStringList());
    EXPECT_EQ(layoutRows(202191), 0);
    manager->close();
}

} // namespace
