/*
 * Opens the condition dialog on four small column lists and checks the SQL condition it returns,
 * either as text or by the rows it finds in a stock table. The fixture sorts the settings of kind
 * 7 into dates, listed items, texts and numbers, and ask() hands these stores to the dialog by
 * pointer, so typed conditions outlive it. found() therefore clears them first, then types,
 * confirms and runs the condition. The date presets are checked separately, without a database.
 */
#include "quillon/sheets/conditions/w_query_base.h"

#include "platform/core/clock.h"
#include "quillon/query/where_clause.h"
#include "quillon/sheets/conditions/date_presets.h"
#include "support/shop_test.h"
#include "support/views.h"

namespace {

class QueryDialog : public ShopTest
{
protected:
    QueryDialog()
    {
        run("create table stock (name varchar(50), unit varchar(10), made datetime, amount decimal(9, 2))");
        run(R"(insert into stock values ('O''Brien', '箱', '2026-02-28 18:30', 5), ('a\\', '大箱', '2026-03-01', 10),
               ('"~:x', '个', '2026-03-31 23:00', 20.5), ('螺丝', '箱', '2026-04-01', 30))");
        run("insert into fz_tbl values ('unit', '箱', 'X'), ('other', '别的', 'BD')");
        // Each list picks its own columns: title goes to the texts, unit with database_flag 1 to
        // the items, made to the dates and amount to the numbers. A cx_flag of 0 or the caption
        // "!" keeps a column out of them all.
        run("insert into columnset_tbl (bill_xh, col_en, col_cn, db_col, data_type, database_flag, cx_flag) "
            "values "
            "(7, 'title', '名称', 'stock.name', 'cha', null, 1), (7, 'unit', '单位', null, 'cha', 1, 1), "
            "(7, 'made', '日期', null, 'dat', 0, 1), (7, 'amount', '数量', null, 'dec', 0, 1), "
            "(7, 'unflagged', '不查', null, 'cha', 0, 0), (7, 'uncaptioned', '!', null, 'cha', 0, 1)");
        for (RowStore *list : {&dates, &items, &texts, &numbers})
            list->retrieve({7});
    }
    // Sets the clock going again after a test that froze it, so later tests do not inherit the
    // date.
    ~QueryDialog() override { wallclock::freeze({}); }

    QString ask(std::function<void(w_query_base &)> user, const char *window = "w_query_base")
    {
        // Has to precede the open call, which returns only after the dialog has closed.
        widgets::inNextModal<w_query_base>(std::move(user));
        const s_cx_base lists{7, &dates, &items, &texts, nullptr, &numbers};
        return windows::open(window, Parcel::of(lists)).result.text();
    }

    // Clears the conditions, types into one, and gives the names of the rows found.
    QString found(DataView *w_query_base::*list, const QString &cell, const QString &keys)
    {
        const QString where = ask([&](w_query_base &dialog) {
            widgets::clickButton(&dialog, "清空(R)");
            views::click(*(dialog.*list), 1, cell);
            // The final Enter confirms the dialog; a Tab within the keys moves on to the next
            // cell.
            widgets::type(keys + "\n");
        });
        RowStore stock;
        stock.setDefinition(views::definition(
            R"({"select": "select name from stock order by made", "columns": [{"name": "name"}]})"));
        stock.setTransaction(&sqlca());
        EXPECT_FALSE(retrieveWhere(stock, where).failed()) << where.toStdString();
        QStringList names;
        for (int row = 1; row <= stock.rowCount(); ++row)
            names << stock.text(row, "name");
        return names.join(' ');
    }

    RowStore dates{"d_cx_base_date", &sqlca()};
    RowStore items{"d_cx_base_dropitem", &sqlca()};
    RowStore texts{"d_cx_base_more", &sqlca()};
    RowStore numbers{"d_cx_base_num", &sqlca()};
};

TEST_F(QueryDialog, findsTextsAsTheyAreTyped)
{
    // One value is searched for inside the name, with outer blanks dropped and a typed % as
    // wildcard. Two values form a range: "a" to "P" takes in O'Brien and a\, while 螺丝 sorts after
    // it.
    const std::pair<QString, QString> cases[] = {
        {"'B", "O'Brien"},  {"a\\", "a\\"},    {"\"~:x", "\"~:x"},     {" 丝 ", "螺丝"},
        {"O%n", "O'Brien"}, {"' or ''='", ""}, {"a\tP", "O'Brien a\\"}};
    for (const auto &[typed, names] : cases)
        EXPECT_EQ(found(&w_query_base::dw_more, "value1", typed), names) << typed.toStdString();
}

TEST_F(QueryDialog, rangesIncludeBothEndsAndListedValuesMatchWhole)
{
    // The leading Tab skips the preset cell. The row of 2026-03-31 23:00 is found because the end
    // date counts to 23:59:59.
    EXPECT_EQ(found(&w_query_base::dw_date, "ymd", "\t20260301\t20260331"), "a\\ \"~:x");
    EXPECT_EQ(dates.text(1, "ymd"), "自定义");
    EXPECT_EQ(found(&w_query_base::dw_num, "value1", "10\t20.5"), "a\\ \"~:x");
    // Only the upper bound is given, so the range is open below and ends with 5 itself.
    EXPECT_EQ(found(&w_query_base::dw_num, "value2", "5"), "O'Brien");
    // 大箱 contains 箱 but is not equal to it, so its row stays out.
    EXPECT_EQ(found(&w_query_base::dw_item, "value1", "箱"), "O'Brien 螺丝");
}

TEST_F(QueryDialog, offersPresetsAndAuxiliaryValues)
{
    // Fixes today in March 2026, so that 上月 gives February with its 28 days.
    wallclock::freeze(QDateTime({2026, 3, 15}, {9, 0}));
    const QString where = ask([](w_query_base &dialog) {
        EXPECT_EQ(dialog.dw_more->rowCount(), 1);
        views::clickArrow(*dialog.dw_date, 1, "ymd");
        DataView *presets = views::openList(*dialog.dw_date);
        views::click(*presets, presets->findValue(1, "上月"), presets->column(1)->name);
        views::clickArrow(*dialog.dw_item, 1, "value1");
        ASSERT_EQ(views::openList(*dialog.dw_item)->rowCount(), 1);
        views::click(*views::openList(*dialog.dw_item), 1, "fz_value");
        widgets::screenshot(&dialog, "w_query_base");
        widgets::clickButton(&dialog, "确定(O)");
    });
    EXPECT_EQ(where, "`made` >= '2026-02-01' and `made` <= '2026-02-28 23:59:59' and `unit` = '箱'");
}

// The results differ: a confirmed dialog without conditions gives a blank, or 1=1 from w_query,
// and a cancelled one gives an empty string. Callers must not trim the result, or the first would
// look like the last.
TEST_F(QueryDialog, tellsAllFromCancelledAndStaysOpenOnABadValue)
{
    const auto confirm = [](w_query_base &) { widgets::type("\n"); };
    EXPECT_EQ(ask(confirm), " ");
    EXPECT_EQ(ask(confirm, "w_query"), "1=1");
    EXPECT_EQ(ask([&](w_query_base &dialog) {
                  views::click(*dialog.dw_more, 1, "value1");
                  widgets::type("dropped");
                  views::click(*dialog.dw_num, 1, "value1");
                  widgets::type("many\n");
                  EXPECT_TRUE(dialog.isOpen());
                  EXPECT_EQ(dialogs.takeTexts().size(), 1);
                  widgets::clickButton(&dialog, "取消(C)");
              }),
              "");
    // Cancelling also discards the text typed into another list, although the dialog works on the
    // fixture's own stores.
    EXPECT_EQ(texts.text(1, "value1"), "");
}

TEST(DatePresets, giveTheirRanges)
{
    // Each row holds the preset, today, and the first and last day expected. Weeks run from Monday
    // to Sunday, so Sunday 2026-03-22 still belongs to the week of the 16th. 近30天 goes back 30
    // days and includes today, and 全部 gives invalid dates, which print as empty text.
    const char *cases[][4] = {
        {"本年", "2026-03-22", "2026-01-01", "2026-12-31"},
        {"去年", "2026-01-01", "2025-01-01", "2025-12-31"},
        {"上月", "2026-01-31", "2025-12-01", "2025-12-31"},
        {"上月", "2024-03-31", "2024-02-01", "2024-02-29"},
        {"本月", "2026-04-30", "2026-04-01", "2026-04-30"},
        {"本季度", "2026-11-15", "2026-10-01", "2026-12-31"},
        {"本季度", "2026-03-31", "2026-01-01", "2026-03-31"},
        {"近30天", "2026-03-31", "2026-03-01", "2026-03-31"},
        {"昨天", "2026-03-01", "2026-02-28", "2026-02-28"},
        {"今天", "2026-03-01", "2026-03-01", "2026-03-01"},
        {"本周", "2026-03-22", "2026-03-16", "2026-03-22"},
        {"本周", "2026-03-23", "2026-03-23", "2026-03-29"},
        {"上周", "2026-03-22", "2026-03-09", "2026-03-15"},
        {"全部", "2026-03-22", "", ""},
    };
    for (const auto &[preset, today, first, last] : cases) {
        const auto range = date_presets::range(preset, QDate::fromString(today, Qt::ISODate));
        EXPECT_EQ(range.first.toString(Qt::ISODate), first) << preset << today;
        EXPECT_EQ(range.last.toString(Qt::ISODate), last) << preset << today;
    }
}

} // namespace
