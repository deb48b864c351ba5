/*
 * Checks the four statements against a small set of notes and receipts whose customers have been
 * renamed, left without a code or given names that resemble each other. The same tables of
 * customers and documents feed both sides: the fixture's constructor writes them to the database,
 * and the tests reckon from them what w_statement must show. Amounts stay whole cents until they
 * are stored or printed. The clock is frozen within March 2026 before a statement opens, because
 * its period starts out as the current month.
 */
#include "business/statements/w_statement.h"

#include "platform/core/clock.h"
#include "platform/ui/controls/button.h"
#include "quillon/sheets/conditions/w_query_base.h"
#include "support/main_window_test.h"
#include "support/toolbar.h"
#include "support/views.h"

#include <map>

namespace {

enum Function { Deliveries = 202114, Receipts = 202130, Sales = 202115, Receivables = 202153 };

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

    // The absence of lines decides, so a note in the table must have at least one line or it would
    // be stored as a receipt.
    bool isReceipt() const { return lines.isEmpty(); }
    // What the document adds to the customer's debt, so a receipt counts negative: XS01 gives 2500
    // + 500 = 3000 and SK01 gives -1000.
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
// its, under its new name, or nobody's, under the old one. K033 and K034 differ in case only, and K050's name
// holds both wildcards. Product P001 was 货品001, sold by the 吨.
const Customer customers[] = {{"K001", "华东五金新", "HDWJX"}, {"K002", "华东二厂", "HDEC"},
                              {"K033", "Acme贸易", "ACMEMYA"}, {"K034", "ACME贸易", "ACMEMYB"},
                              {"K050", "百分%_商店", "BFSD"},  {"K051", "百分之百商店", "BFZBSD"}};
const Line oldProduct{"P001", "货品001", "吨", 2500};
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
};
// Documents before this day go into the opening balance, those from it on are entries of their
// own. It has to match the month of the frozen clock.
const QDate march(2026, 3, 1);

// The English locale brings the comma between thousands whatever the machine's locale: 123456
// becomes 1,234.56.
QString money(int cents)
{
    return QLocale(QLocale::English).toString(cents / 100.0, 'f', 2);
}

// Whose a document is: its code's, or else that of the one customer now of its very name.
QString customerOf(const Document &document)
{
    if (!document.code.isEmpty())
        return document.code;
    // The comparison is exact, case included. XS04 with 华东五金新 goes to K001 and XS06 to K002, while
    // XS02 with the old name 华东五金 finds nobody and gets an empty code.
    for (const Customer &customer : customers) {
        if (customer.name == document.name)
            return customer.code;
    }
    return {};
}

QString currentName(const Document &document)
{
    for (const Customer &customer : customers) {
        if (customer.code == customerOf(document))
            return customer.name;
    }
    // Reached for a document that is nobody's, as no customer has an empty code; XS02 keeps the
    // name written on it.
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
        for (const Document &document : documents) {
            // A missing code is stored as null, not as an empty text.
            const Value code = document.code.isEmpty() ? Value() : Value(document.code);
            if (document.isReceipt()) {
                run("insert into bill_tbl (bill_no, bill_date, kh_bm, kh_mc, je) values (?, ?, ?, ?, ?)",
                    {document.number, document.date, code, document.name, document.receiptCents / 100.0});
                continue;
            }
            run("insert into vrn_main_tbl (bill_no, bill_date, kh_bm, kh_mc) values (?, ?, ?, ?)",
                {document.number, document.date, code, document.name});
            for (const Line &line : document.lines) {
                // The note's main_id is looked up by its number because the insert above leaves it
                // to the database. With a quantity of 1 the price and the amount are the same.
                run("insert into sh_detail_tbl (main_id, cp_bm, cp_mc, cp_unit, quantity, price, je) "
                    "select main_id, ?, ?, ?, 1, ?, ? from vrn_main_tbl where bill_no = ?",
                    {line.code.isEmpty() ? Value() : Value(line.code), line.name, line.unit,
                     line.cents / 100.0, line.cents / 100.0, document.number});
            }
        }
    }
    // The frozen time does not end with this object by itself, so it has to be lifted for the
    // tests that follow.
    ~CustomerFigures() override { wallclock::freeze({}); }

    static QStringList shown(const w_statement &statement, const QStringList &columns)
    {
        QStringList rows;
        for (int row = 1; row <= statement.dw_browse->rowCount(); ++row) {
            QStringList cells;
            for (const QString &column : columns)
                cells << statement.dw_browse->displayText(row, column);
            rows << cells.join('|');
        }
        return rows;
    }

    // Types into a condition of the strip and takes what Enter takes.
    static void enter(w_statement &statement, int condition, const QString &typed)
    {
        views::click(*statement.dw_more, condition, "value1");
        // The cell may still hold the choice of the case before, which must not mix with the new
        // text.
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
    std::map<QString, Group> groups; // by code, then by the name of a document that is nobody's
    for (const Document &document : documents) {
        const QString code = customerOf(document);
        // The ~ keeps a name from meeting a code and sorts after K, so nobody's group 华东五金 comes
        // last, where the statement is expected to show it as well.
        Group &group = groups[code.isEmpty() ? "~" + document.name : code];
        group.name = currentName(document);
        if (document.date < march)
            group.opening += document.cents();
    }
    QStringList expected;
    for (auto &[key, group] : groups) {
        // A customer with nothing to bring forward has no opening row, as K002. K034 has paid
        // ahead, and its row shows -50.00.
        int balance = group.opening;
        if (group.opening != 0)
            expected << group.name + "||" + money(balance);
        QList<const Document *> month;
        for (const Document &document : documents) {
            const QString code = customerOf(document);
            if (document.date >= march && (code.isEmpty() ? "~" + document.name : code) == key)
                month << &document;
        }
        // By date, and on one day notes before receipts, since false sorts before true.
        std::ranges::stable_sort(month, {},
                                 [](const Document *d) { return std::pair(d->date, d->isReceipt()); });
        for (const Document *document : month) {
            // K001 runs from 2000 over 4500, 5200 and 6400 with its three notes to 5900 after
            // SK02.
            balance += document->cents();
            expected << group.name + '|' + document->number + '|' + money(balance);
        }
    }

    auto &statement = launch<w_statement>(Receivables);
    EXPECT_EQ(shown(statement, {"kh_mc", "bill_no", "balance"}), expected);
    EXPECT_EQ(statement.dw_browse->find("kh_mc = '华东五金新' and entry = '期初余额'"), 1);
    EXPECT_EQ(statement.dw_browse->displayText(1, "opening"), money(3000 - 1000));
}

// Each customer chosen from the list brings its own documents only, in every statement; a % typed is a
// pattern.
TEST_F(CustomerFigures, aChosenCustomerIsFoundByItsCodeAndATypedPatternByItsNames)
{
    // What is typed, what the cell holds after Enter, and the March documents found. As a pattern
    // 百分%_商店 would match 百分之百商店 too, so bfsd giving XS10 alone shows that a chosen name is not
    // searched as one.
    const std::tuple<QString, QString, QStringList> cases[] = {
        {"hdwjx", "华东五金新", {"XS03", "XS04", "XS05", "SK02"}},
        {"acmemya", "Acme贸易", {"XS08"}},
        {"acmemyb", "ACME贸易", {"XS09"}},
        {"bfsd", "百分%_商店", {"XS10"}},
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
                // Receivables mixes notes and receipts, the others show one kind. For hdwjx that
                // leaves SK02 alone in Receipts, and for acmemya nothing.
                if (function == Receivables || number.startsWith(function == Receipts ? "SK" : "XS"))
                    wanted << number;
            }
            QStringList found = shown(statement, {"bill_no"});
            // Opening rows in the receivables carry no number.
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
    // The period is lifted, since XS01 dates from January.
    statement.dw_date->setItem(1, "ymd", "全部");
    statement.dw_date->setItem(1, "value1", {});
    statement.dw_date->setItem(1, "value2", {});
    enter(statement, 2, "hp1x");
    EXPECT_EQ(statement.dw_more->text(2, "value1"), "货品001X");
    widgets::click(statement.cb_1);
    EXPECT_EQ(shown(statement, {"bill_no", "cp_mc", "cp_unit", "je"}),
              QStringList({"XS01|货品001|吨|25.00", "XS03|货品001|吨|25.00", "XS05|货品001X|箱|12.00"}));

    // Typed over, the name is a text again.
    enter(statement, 2, "货品001");
    // Without a % the text has to match the whole name, so XS05 with 货品001X drops out.
    widgets::click(statement.cb_1);
    EXPECT_EQ(shown(statement, {"bill_no"}), QStringList({"XS01", "XS03"}));
}

TEST_F(CustomerFigures, aReversedRangeIsRefusedAndNamed)
{
    auto &statement = launch<w_statement>(Deliveries);
    const QStringList before = shown(statement, {"bill_no"});
    statement.dw_date->setItem(1, "value1", QDate(2026, 3, 31));
    statement.dw_date->setItem(1, "value2", QDate(2026, 3, 1));
    widgets::click(statement.cb_1);
    const QString told = "“日期”从 2026-03-31 至 2026-03-01：起点在终点之后，请改正后再查询。";
    EXPECT_EQ(dialogs.takeTexts(), QStringList{told});
    EXPECT_EQ(shown(statement, {"bill_no"}), before);
    EXPECT_TRUE(statement.dw_date->hasFocus());

    // The dialog stays open on it, and the amounts are refused alike.
    widgets::inNextModal<w_query_base>([&](w_query_base &dialog) {
        // The strip's reversed dates have come along into the dialog, so both ranges are wrong
        // now. The date is told first, and the amounts once the date is put right.
        dialog.dw_num->setItem(1, "value1", 100);
        dialog.dw_num->setItem(1, "value2", 50);
        widgets::clickButton(&dialog, "确定(O)");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{told});
        dialog.dw_date->setItem(1, "value1", QDate(2026, 3, 1));
        dialog.dw_date->setItem(1, "value2", QDate(2026, 3, 31));
        widgets::clickButton(&dialog, "确定(O)");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"“金额”从 100 至 50：起点在终点之后，请改正后再查询。"});
        EXPECT_TRUE(dialog.isVisible());
        widgets::clickButton(&dialog, "取消(C)");
    });
    toolbar::click(*statement.dw_toolbar, "查询");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(shown(statement, {"bill_no"}), before);
    // Cancelling throws away the dialog's corrected dates; the strip keeps the reversed ones.
    EXPECT_EQ(statement.dw_date->item(1, "value1"), Value(QDate(2026, 3, 31)));
}

} // namespace
