/*
 * Puts a query panel above a list, types into it as a user would and checks which rows, captions
 * and arguments come out. open() builds the window, tells the panel through wf_setquery how to
 * query, and binds it to the list with wf_ini, which lays out the slots from the list's
 * definition. When narrowing, the panel changes the list's select and raises ue_find, on which the
 * host retrieves. Otherwise it retrieves the list itself with the values as arguments, and the
 * host is not asked.
 */
#include "quillon/query/pub_uo_query.h"

#include "platform/core/clock.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/month_calendar.h"
#include "platform/ui/tip_window.h"
#include "quillon/query/panel_periods.h"
#include "support/printers.h"
#include "support/shop_test.h"
#include "support/views.h"

#include <QApplication>

namespace {

const QDate today(2026, 3, 18);

// A window with a panel above its list, which retrieves when the panel asks it to.
class PanelHost : public Window
{
public:
    explicit PanelHost(const QString &listDefinition)
    {
        units::resize(this, 3700, 1700);
        // Panel and list are children of the window, which deletes them; the pointers below only
        // refer to them.
        panel = new pub_uo_query(this);
        units::move(panel, 40, 20);
        list = new DataView(this, listDefinition);
        units::place(list, 40, 700, 3560, 900);
        // The count tells the tests whether the panel asked for a retrieval at all, which the rows
        // alone would not show.
        events::add(this, "ue_find", [this] {
            ++finds;
            list->retrieve();
        });
    }

    pub_uo_query *panel;
    DataView *list;
    int finds = 0;
};

class QueryPanel : public ShopTest
{
protected:
    QueryPanel()
    {
        // The panel works out its periods from this clock, so it has to stand still before a panel
        // is opened.
        wallclock::freeze(QDateTime(today, QTime(10, 0)));
        // The names differ by just the characters that need care in an SQL literal: AB'C against
        // ABC, and a with a backslash against a plain a. Rows 5 and 6 repeat the first name on the
        // day before and the day after, to test the ends of the date range.
        run(R"(insert into vrn_main_tbl (main_id, bill_no, bill_date, kh_mc, bz) values
               (1, 'S1', '2026-03-18', 'AB''C', null), (2, 'S2', '2026-03-18', 'ABC', '急'),
               (3, 'S3', '2026-03-18', 'a\\', null), (4, 'S4', '2026-03-18', 'a', null),
               (5, 'S5', '2026-03-17', 'AB''C', null), (6, 'S6', '2026-03-19', 'AB''C', null))");
    }
    // The frozen time is shared state and would otherwise last into the tests that follow.
    ~QueryPanel() override { wallclock::freeze({}); }

    PanelHost *open(const QString &listDefinition, bool narrowing = true)
    {
        auto window = std::make_unique<PanelHost>(listDefinition);
        // The pointers are taken before the window is moved away. A further call in the same test
        // points them at the new window.
        host = window.get();
        panel = window->panel;
        list = window->list;
        widgets::open(std::move(window));
        // The way of querying is set first, and wf_ini then reads the list accordingly.
        panel->wf_setquery(narrowing, "今天");
        panel->wf_ini(*list);
        return host;
    }

    // Replaces the content of a slot. Empty keys clear it, and a line feed at the end presses
    // Enter, which starts the query.
    void typeInto(const QString &slot, const QString &keys)
    {
        views::click(*panel, 1, slot);
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type("\b" + keys);
    }

    QString listed(const char *column = "kh_mc") const
    {
        // Rows count from 1. A list without rows gives an empty text, which the tests use for
        // "nothing found".
        QStringList found;
        for (int row = 1; row <= list->rowCount(); ++row)
            found << list->text(row, column);
        return found.join(' ');
    }
    bool shown(const QString &object) const { return panel->object(object)->visible.value; }

    PanelHost *host = nullptr;
    pub_uo_query *panel = nullptr;
    DataView *list = nullptr;
};

TEST_F(QueryPanel, marksOfTheHeadingsGiveTheSlotsAndTheDateRange)
{
    open("d_test_panel_notes");
    // Three headings ask for a value and one for a date. The date range takes the first place, so
    // value1 stays hidden and the values fill value2 to value4; bvis counts the range as well and
    // is 4.
    EXPECT_EQ(panel->il_argumentcount, 3);
    EXPECT_EQ(panel->il_date, 1);
    EXPECT_EQ(panel->is_col, (QStringList{"main_id", "vrn_main_tbl.kh_mc", "bz"}));
    EXPECT_EQ(panel->is_date, QStringList{"vrn_main_tbl.bill_date"});
    EXPECT_FALSE(shown("value1"));
    EXPECT_FALSE(shown("value1_t"));
    for (int slot = 2; slot <= 13; ++slot)
        EXPECT_EQ(shown("value" + QString::number(slot)), slot <= 4) << slot;
    EXPECT_EQ(panel->object("value2_t")->text, "编号:");
    // The label of a slot carries what the panel needs later: the rule in its tag and the type of
    // the column in its link.
    EXPECT_EQ(panel->object("value3_t")->tag, "NN");
    EXPECT_EQ(panel->object("value3_t")->link, "CHAR(100)");
    EXPECT_EQ(panel->object("date_t")->text, "开单日期:");
    EXPECT_EQ(panel->text(1, "datefw"), "今天");
    EXPECT_EQ(panel->item(1, "begindate").toDate(), today);
    EXPECT_EQ(panel->item(1, "enddate").toDate(), today);
    EXPECT_EQ(panel->integer(1, "bvis"), 4);
    EXPECT_EQ(panel->rowCount(), 1);
    EXPECT_EQ(units::geometry(panel).height(), 232);
    EXPECT_EQ(panel->definition().detailHeight, 212);
    // Clicking a slot turns its label red and sets the label of the slot left behind back to
    // black.
    views::click(*panel, 1, "value2");
    views::click(*panel, 1, "value3");
    EXPECT_EQ(panel->object("value3_t")->color.value, colors::rgb(255, 0, 0));
    EXPECT_EQ(panel->object("value2_t")->color.value, colors::black);
    widgets::screenshot(host, "pub_uo_query");
}

TEST_F(QueryPanel, aListWithoutADefinitionOrASelectChangesNothing)
{
    open("d_test_panel_notes");
    typeInto("value3", "AB'C\n");
    // Neither list can be queried: the first has no definition, the second has one but no select.
    // Both times the panel has to stay bound to the former list, with its slots as they were.
    DataView bare(host);
    panel->wf_ini(bare);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"没有定义查询列表窗口"});
    bare.setDefinition(views::definition(
        R"({"columns": [{"name": "c", "width": 100, "title": {"text": "列", "link": "arg"}}]})"));
    panel->wf_ini(bare);
    EXPECT_EQ(panel->idw_dw, list);
    EXPECT_EQ(panel->il_argumentcount, 3);
    EXPECT_TRUE(shown("value4"));
    // A condition left over from AB'C would match no row together with ABC, so finding row 2 shows
    // that it was replaced.
    typeInto("value3", "ABC\n");
    EXPECT_EQ(listed("main_id"), "2") << "the last query's condition is not kept";
}

TEST_F(QueryPanel, theHeightGrowsByALineForEachThreeEntries)
{
    open("d_test_panel_notes");
    // Each line takes 96 and the frame 40. Two values and two dates are four entries, so two
    // lines: 40 + 2 * 96 = 232. Twelve values and a date are thirteen entries, so five lines: 40 +
    // 5 * 96 = 520. With no entries the panel has no height at all.
    const struct {
        int arguments;
        int dates;
        int height;
    } cases[] = {{0, 0, 0}, {1, 0, 136}, {3, 0, 136}, {2, 2, 232}, {12, 1, 520}, {13, 0, 520}, {16, 0, 616}};
    for (const auto &each : cases) {
        QStringList columns;
        for (int i = 1; i <= each.arguments; ++i)
            columns << QString(R"({"name": "c%1", "title": {"text": "列%1", "link": "arg"}, "width": 100})")
                           .arg(i);
        for (int i = 1; i <= each.dates; ++i)
            columns << QString(
                           R"({"name": "d%1", "type": "date", "title": {"text": "日%1", "link": "d%1date"},
                                   "width": 100})")
                           .arg(i);
        // The select has to be there, however plain, because a list without one is ignored.
        list->setDefinition(
            views::definition(R"({"select": "select 1", "columns": [)" + columns.join(',') + "]}"));
        panel->wf_ini(*list);
        EXPECT_EQ(units::geometry(panel).height(), each.height) << each.arguments << '+' << each.dates;
        // The panel holds one row when there is something to ask, and none otherwise.
        EXPECT_EQ(panel->rowCount(), each.height > 0);
    }
    // The last case has sixteen values. Twelve get a slot, though bvis and the height count all of
    // them.
    EXPECT_TRUE(shown("value12"));
    EXPECT_FALSE(shown("value13"));
    EXPECT_EQ(panel->integer(1, "bvis"), 16);
}

TEST_F(QueryPanel, typedValuesFindExactlyTheirRowsOfTheDay)
{
    open("d_test_panel_notes");
    // Rows 5 and 6 have the same name but other days, and row 2 lacks the quote, so row 1 alone is
    // left.
    typeInto("value3", "AB'C\n");
    EXPECT_EQ(host->finds, 1);
    EXPECT_EQ(listed("main_id"), "1");
    EXPECT_EQ(panel->is_where, "查询条件：开单日期在2026-03-18和2026-03-18之间，客户=AB'C");
    EXPECT_EQ(QApplication::focusWidget(), panel);
    EXPECT_EQ(panel->currentColumn(), "value3");

    // The C++ text is an a, one backslash and Enter. Row 4, a plain a, must not be found with it.
    typeInto("value3", "a\\\n");
    EXPECT_EQ(listed("main_id"), "3");
    // Row 4 exists, but its name is not the one still standing in value3: the conditions have to
    // hold together.
    typeInto("value2", "4\n");
    EXPECT_EQ(listed("main_id"), "");

    typeInto("value2", "\n");
    // No Enter here: the button itself has to take over the text that is still being typed.
    typeInto("value4", "急");
    views::click(*panel, 1, "b_query");
    EXPECT_EQ(listed("main_id"), "");
    // An emptied slot gives no condition and no part of the caption, so value2 is missing from the
    // text expected below.
    typeInto("value3", "ABC\n");
    EXPECT_EQ(listed("main_id"), "2");
    EXPECT_EQ(panel->is_where, "查询条件：开单日期在2026-03-18和2026-03-18之间，客户=ABC，备注=急");
}

TEST_F(QueryPanel, aSelectThatTheServerRefusesLeavesTheListAsItWas)
{
    open("d_test_panel_notes");
    typeInto("value3", "AB'C\n");
    ASSERT_EQ(listed("main_id"), "1");
    const QString shown = panel->is_where;
    const QString select = list->select();
    // is_col counts from 0 and holds only the values, so index 1 belongs to the slot value3. The
    // unknown column makes the server refuse the select.
    panel->is_col[1] = "vrn_main_tbl.no_such_column";
    typeInto("value3", "ABC\n");
    EXPECT_TRUE(dialogs.takeTexts().value(0).startsWith("查询失败\n"));
    // Still the one from the first query: the new select is refused before ue_find is raised, so
    // rows, caption and select all keep their state.
    EXPECT_EQ(host->finds, 1);
    EXPECT_EQ(listed("main_id"), "1");
    EXPECT_EQ(panel->is_where, shown);
    EXPECT_EQ(list->select(), select);
}

TEST_F(QueryPanel, theListKeepsItsOwnConditionWhateverItsOperators)
{
    open("d_test_panel_notes");
    // The list's own condition contains an "or". "and" binds tighter, so without brackets around
    // it the query for "a" would also bring row 2, whose ABC meets the first half. The new
    // condition also has to go in before the "order by".
    list->setSelect(
        "select main_id, bill_date, kh_mc, bz from vrn_main_tbl where kh_mc = 'ABC' or kh_mc like 'a%'"
        " order by bill_no");
    // Bound again, so that the panel works from the changed select.
    panel->wf_ini(*list);
    typeInto("value3", "a\n");
    EXPECT_EQ(listed("main_id"), "4");
    typeInto("value3", "ABC\n");
    EXPECT_EQ(listed("main_id"), "2");
}

TEST_F(QueryPanel, aResetEmptiesEverySlotThatIsNotProtected)
{
    open("d_test_panel_notes");
    QStringList columns;
    // Twelve values and a date range use value2 to value13, so the reset is checked up to the last
    // slot.
    for (int i = 1; i <= 12; ++i)
        columns
            << QString(R"({"name": "c%1", "title": {"text": "列%1", "link": "arg"}, "width": 100})").arg(i);
    columns << R"({"name": "bdate", "type": "date", "title": {"text": "日", "link": "bdate"}, "width": 100})";
    list->setDefinition(
        views::definition(R"({"select": "select 1 from dual", "columns": [)" + columns.join(',') + "]}"));
    panel->wf_ini(*list);
    // Protected after wf_ini, which lays out the slots. The reset must pass over this one and keep
    // its "x".
    panel->modify("value2").protect = true;
    for (int slot = 2; slot <= 13; ++slot)
        panel->setItem(1, "value" + QString::number(slot), "x");
    panel->wf_reset();
    EXPECT_EQ(panel->text(1, "value2"), "x");
    EXPECT_TRUE(panel->item(1, "value3").isNull());
    EXPECT_TRUE(panel->item(1, "value13").isNull());
    EXPECT_EQ(panel->object("date_t")->text, "日:");
}

TEST_F(QueryPanel, aTipShowsTheWholeValueOfTheCellUnderThePointer)
{
    // The delay belongs to the shared tip window, so the guard puts it back even if an assertion
    // leaves the test early.
    TipWindow::setDelay(0);
    const auto restore = qScopeGuard([] { TipWindow::setDelay(700); });
    open("d_test_panel_notes");
    const QString remark = "一个很长很长的备注，比备注的格子还要长得多";
    // The tab ends the entry, so that the cell holds the value before the pointer comes to it.
    typeInto("value4", remark + "\t");
    // The pointer goes to another cell first, so that it really moves into value4.
    widgets::hover(panel, views::centreOf(*panel, 1, "value3"));
    widgets::hover(panel, views::centreOf(*panel, 1, "value4"));
    EXPECT_TRUE(widgets::waitUntil([] { return TipWindow::shared().shownTool() != 0; }));
    EXPECT_EQ(TipWindow::shared().shownText(), "备注:" + remark);
}

TEST_F(QueryPanel, badValuesStopTheQueryWithAMessage)
{
    open("d_test_panel_notes");
    // The label of value3 carries the NN rule, so an empty value is refused. With "a" in it the
    // next query gets as far as value2, where "2x" is no number.
    typeInto("value3", "\n");
    typeInto("value3", "a");
    typeInto("value2", "2x\n");
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{" [客户] 项不能为空,请重新输入!", " [编号] 项不是有效的值,请重新输入!"}));
    // Neither attempt reached the host, and the cursor waits in the slot that has to be corrected.
    EXPECT_EQ(host->finds, 0);
    EXPECT_EQ(panel->currentColumn(), "value2");
}

TEST_F(QueryPanel, periodsFillTheDateRange)
{
    open("d_test_panel_notes");
    panel->setCurrentColumn("datefw");
    views::click(*panel, 1, "datefw");
    // The text is only being edited here; acceptText enters it, and that sets both dates. March
    // lies in the quarter from January to March.
    panel->setEditText("本季");
    ASSERT_TRUE(panel->acceptText());
    EXPECT_EQ(panel->item(1, "begindate").toDate(), QDate(2026, 1, 1));
    EXPECT_EQ(panel->item(1, "enddate").toDate(), QDate(2026, 3, 31));
    // The whole quarter takes in the 17th, 18th and 19th, so all three rows named AB'C are listed.
    typeInto("value3", "AB'C\n");
    EXPECT_EQ(listed("main_id"), "1 5 6");

    panel->wf_setdate("0");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"请选择有效的时间（段），或自定义日期，否则将没有满足条件的记录！"});
    // This is not one of the known periods, and the range then begins at 1900-01-01.
    panel->wf_setdate("本季度");
    EXPECT_EQ(panel->item(1, "begindate").toDate(), QDate(1900, 1, 1));
}

TEST_F(QueryPanel, thePeriodsOfTheCalendar)
{
    // Spans that run back from the day include it: 一周 from the 18th starts on the 12th, which
    // makes seven days. 一月 starts the day after the same day of the month before, so 15 March
    // gives 16 February, and 31 March, cut to 28 February, gives 1 March. 本周 runs from Monday to
    // Sunday, and Sunday the 22nd still belongs to the week of the 16th. 一年 up to 28 February 2025
    // starts on 1 March 2024, not on the 29th.
    const struct {
        const char *code;
        QDate day, first, last;
    } cases[] = {
        {"昨天", {2026, 1, 1}, {2025, 12, 31}, {2025, 12, 31}},
        {"一周", {2026, 3, 18}, {2026, 3, 12}, {2026, 3, 18}},
        {"半月", {2026, 3, 18}, {2026, 3, 4}, {2026, 3, 18}},
        {"本周", {2026, 3, 22}, {2026, 3, 16}, {2026, 3, 22}},
        {"本周", {2026, 3, 18}, {2026, 3, 16}, {2026, 3, 22}},
        {"本月", {2024, 2, 10}, {2024, 2, 1}, {2024, 2, 29}},
        {"本季", {2026, 11, 2}, {2026, 10, 1}, {2026, 12, 31}},
        {"一月", {2026, 3, 15}, {2026, 2, 16}, {2026, 3, 15}},
        {"一月", {2026, 3, 28}, {2026, 3, 1}, {2026, 3, 28}},
        {"一月", {2026, 3, 31}, {2026, 3, 1}, {2026, 3, 31}},
        {"一月", {2024, 3, 28}, {2024, 2, 29}, {2024, 3, 28}},
        {"一月", {2026, 1, 15}, {2025, 12, 16}, {2026, 1, 15}},
        {"一年", {2026, 3, 15}, {2025, 3, 16}, {2026, 3, 15}},
        {"一年", {2026, 12, 31}, {2026, 1, 1}, {2026, 12, 31}},
        {"一年", {2025, 2, 28}, {2024, 3, 1}, {2025, 2, 28}},
        {"一年", {2024, 2, 28}, {2023, 3, 1}, {2024, 2, 28}},
        {"半年", {2026, 3, 18}, {2025, 9, 19}, {2026, 3, 18}},
    };
    for (const auto &each : cases) {
        const std::optional<DateSpan> span = panel_periods::period(each.code, each.day);
        // Asserted, since the span is dereferenced next; a code that is not known gives none.
        ASSERT_TRUE(span) << each.code;
        EXPECT_EQ(span->first, each.first) << each.code << qPrintable(each.day.toString());
        EXPECT_EQ(span->last, each.last) << each.code << qPrintable(each.day.toString());
    }
    EXPECT_FALSE(panel_periods::period("本季度", today));
}

TEST_F(QueryPanel, theRetrievalArgumentsGetAllTwelveValues)
{
    open("d_test_panel_arguments", false);
    // Two of the twelve arguments are dates and form the range, which leaves ten values in value2
    // to value11. bvis counts the range as one entry, so 10 + 1 = 11, and that makes four lines:
    // 40 + 4 * 96 = 424.
    EXPECT_EQ(panel->il_date, 2);
    EXPECT_EQ(panel->il_argumentcount, 10);
    EXPECT_EQ(panel->object("value2_t")->text, "客户:");
    EXPECT_FALSE(shown("value12"));
    EXPECT_EQ(panel->object("date_t")->text, "开单日期:");
    EXPECT_EQ(panel->integer(1, "bvis"), 11);
    EXPECT_EQ(units::geometry(panel).height(), 424);

    typeInto("value2", "AB'C");
    // value11 is the last slot in use and so feeds the twelfth argument. The eleventh was left
    // blank and arrives as "%".
    typeInto("value11", "末\n");
    EXPECT_EQ(listed("bill_no"), "S1");
    EXPECT_EQ(listed("a12"), "末");
    EXPECT_EQ(listed("a11"), "%");
    // The panel retrieved the list itself and did not raise ue_find.
    EXPECT_EQ(host->finds, 0);
    EXPECT_EQ(panel->is_where, "查询条件：开单日期在2026-03-18和2026-03-18之间，客户=AB'C，十二=末");

    panel->wf_reset();
    EXPECT_TRUE(panel->item(1, "value2").isNull());
    EXPECT_TRUE(panel->item(1, "value11").isNull());
    // A reset sets the dates to the whole current month, while the entry for the period keeps its
    // text.
    EXPECT_EQ(panel->item(1, "begindate").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(panel->item(1, "enddate").toDate(), QDate(2026, 3, 31));
    EXPECT_EQ(panel->text(1, "datefw"), "今天");
    widgets::screenshot(host, "pub_uo_query_arguments");

    // A select that cannot run has to end in the message about the failed retrieval.
    list->setSelect("select nothing from nowhere");
    views::click(*panel, 1, "b_query");
    EXPECT_EQ(dialogs.lastText(), "从数据库中读取数据失败(Retrieve)！");
}

// Each branch of the road from a list's retrieval arguments to what the list is retrieved with: which
// arguments are dates, which heading captions the range, what each slot passes and when nothing is asked.
TEST_F(QueryPanel, eachKindOfArgumentReachesTheListInItsPlace)
{
    // Two dates and fifteen values, more than the twelve slots can show.
    QStringList many{"b_billdate", "e_billdate"}, manyColumns{"billdate char(10) 开单日期"};
    for (int n = 1; n <= 15; ++n) {
        many << QString("v%1").arg(n);
        manyColumns << QString("v%1 char(20) 第%1").arg(n);
    }
    // An argument is matched to its column by the part after the underscore, whatever its case:
    // Begin_UpDate finds "update" and takes its heading 更新. A range over a date column runs from
    // 00:00:00 to 23:59:59, while one over a text column passes the bare days. With fifteen values
    // the slot value13 feeds the twelfth, so 末 follows two dates and eleven "%", and three more
    // "%" come after it.
    const struct {
        const char *name;
        QStringList arguments;
        QStringList columns;                           // name, type, heading and perhaps the heading's tag
        QList<std::pair<const char *, QString>> typed; // into a slot, or a date of the range
        struct {
            int dates, values, bvis, height;
        } laidOut;
        const char *dateLabel; // of the range, when it is shown
        QStringList shownSlots;
        const char *received; // the list's arguments, or nothing when it was not retrieved
        // Only values that restrict something are named, so a slot passing "%" is left out.
        // Without a range in use the text starts straight with the comma.
        const char *caption;
        const char *message;
    } cases[] = {
        {"a name that holds date anywhere is a date",
         {"Begin_UpDate", "end_update", "kh_mc"},
         {"update datetime 更新", "kh_mc char(100) 客户"},
         {{"value2", "AB'C"}},
         {2, 1, 2, 136},
         "更新:",
         {"value2"},
         "2026-03-18 00:00:00|2026-03-18 23:59:59|AB'C",
         "查询条件：更新在2026-03-18和2026-03-18之间，客户=AB'C",
         ""},
        {"the last date's suffix captions the range, which passes no dates but two",
         {"from_billdate", "kh_mc", "to_billdate", "due_paydate"},
         {"billdate date 开单日期", "paydate date 付款日期", "kh_mc char(100) 客户"},
         {{"value2", "甲"}},
         {3, 1, 4, 136},
         "付款日期:",
         {"value2"},
         "null|null|null|甲",
         "，客户=甲",
         ""},
        {"only dates",
         {"b_billdate", "e_billdate"},
         {"billdate date 开单日期"},
         {},
         {2, 0, 1, 136},
         "开单日期:",
         {},
         "2026-03-18 00:00:00|2026-03-18 23:59:59",
         "查询条件：开单日期在2026-03-18和2026-03-18之间",
         ""},
        {"past the twelfth, values take no slot and pass %",
         many,
         manyColumns,
         {{"value13", "末"}},
         {2, 15, 16, 616},
         "开单日期:",
         {"value2", "value3", "value4", "value5", "value6", "value7", "value8", "value9", "value10",
          "value11", "value12", "value13"},
         "2026-03-18|2026-03-18|%|%|%|%|%|%|%|%|%|%|%|末|%|%|%",
         "查询条件：开单日期在2026-03-18和2026-03-18之间，第12=末",
         ""},
        {"a range of texts with an empty begin",
         {"b_billdate", "e_billdate", "kh_mc"},
         {"billdate char(10) 开单日期", "kh_mc char(100) 客户"},
         {{"begindate", ""}},
         {2, 1, 2, 136},
         "开单日期:",
         {"value2"},
         "null|2026-03-18|%",
         "",
         ""},
        {"a blank value passes %, any other as it was typed",
         {"kh_mc", "bill_no", "bz", "a5"},
         {"kh_mc char(100) 客户", "bill_no char(50) 单号", "bz char(200) 备注", "a5 char(20) 五"},
         {{"value2", "   "}, {"value3", "%"}, {"value4", " a "}},
         {0, 4, 4, 232},
         nullptr,
         {"value1", "value2", "value3", "value4"},
         "%|%|%| a ",
         "，五= a ",
         ""},
        {"a value that breaks its rule stops the query",
         {"b_billdate", "e_billdate", "kh_mc"},
         {"billdate date 开单日期", "kh_mc char(100) 客户 nn"},
         {{"value2", " "}},
         {2, 1, 2, 136},
         "开单日期:",
         {"value2"},
         nullptr,
         "",
         " [客户] 项不能为空,请重新输入!"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        // A new window for each case, so that no value or cursor position is carried over.
        open("d_test_panel_arguments", false);
        QStringList columns, selected;
        for (const QString &column : each.columns) {
            // The parts are split at blanks, so a heading cannot contain one. A tag that is left
            // out comes back empty.
            const QStringList part = column.split(' ');
            columns
                << QString(
                       R"({"name": "%1", "type": "%2", "width": 100, "title": {"text": "%3", "tag": "%4"}})")
                       .arg(part[0], part[1], part[2], part.value(3));
            // One null for each column, selected from dual, yields exactly one row whatever the
            // arguments are. The row count below therefore tells whether the list was retrieved.
            selected << "null";
        }
        list->setDefinition(views::definition(
            QString(R"({"select": "select %1 from dual", "arguments": ["%2"], "columns": [%3]})")
                .arg(selected.join(", "), each.arguments.join(R"(", ")"), columns.join(", "))));
        panel->wf_ini(*list);
        EXPECT_EQ(panel->il_date, each.laidOut.dates);
        EXPECT_EQ(panel->il_argumentcount, each.laidOut.values);
        EXPECT_EQ(panel->integer(1, "bvis"), each.laidOut.bvis);
        EXPECT_EQ(units::geometry(panel).height(), each.laidOut.height);
        // The range is on show exactly when the case names a label for it.
        EXPECT_EQ(shown("begindate"), each.dateLabel != nullptr);
        if (each.dateLabel) {
            EXPECT_EQ(panel->object("date_t")->text, each.dateLabel);
        }
        QStringList shownSlots;
        for (int n = 1; n <= 13; ++n) {
            if (shown(QString("value%1").arg(n)))
                shownSlots << QString("value%1").arg(n);
        }
        EXPECT_EQ(shownSlots, each.shownSlots);

        for (const auto &[slot, keys] : each.typed)
            typeInto(slot, keys);
        widgets::screenshot(host, QString("pub_uo_query_arguments_%1").arg(&each - cases));
        // Enter goes to the panel after all slots are filled and starts the one query of this
        // case.
        widgets::type("\n");
        QStringList received;
        // Nulls are spelled out, so that they can be told from arguments that are empty texts.
        for (const Value &argument : list->lastArguments())
            received << (argument.isNull() ? "null" : argument.toText());
        EXPECT_EQ(received.join('|'), QString(each.received ? each.received : ""));
        EXPECT_EQ(list->rowCount(), each.received ? 1 : 0);
        EXPECT_EQ(panel->is_where, each.caption);
        EXPECT_EQ(dialogs.takeTexts().join('|'), each.message);
        if (!each.received) {
            // last() needs a typed value, which the case that stops its query has.
            EXPECT_EQ(panel->currentColumn(), each.typed.last().first) << "the cursor is on the broken value";
        }
    }
}

TEST_F(QueryPanel, defaultKeywordsStandForPartsOfToday)
{
    // A day in January, so that the month before wraps round to 12. It is set again before the
    // panel opens, because the defaults are worked out in wf_ini.
    wallclock::freeze(QDateTime({2026, 1, 15}, {9, 0}));
    open("d_test_panel_notes");
    QStringList columns, selected;
    // Keywords are known in either case, but " cyear" with its blank is taken as plain text. The
    // last entry is escaped for C++ and again for JSON, so the slot receives a single backslash.
    const QStringList defaults{"CYEAR", "cmonth", "lmonth", "lyear",  " cyear",
                               "a?b",   "btime",  "etime",  "O'~\\\\"};
    for (int i = 1; i <= defaults.size(); ++i) {
        columns << QString(R"({"name": "c%1", "title": {"text": "列%1", "link": "arg", "linkTarget": "%2"},
                               "width": 100})")
                       .arg(i)
                       .arg(defaults[i - 1]);
        selected << QString("'' as c%1").arg(i);
    }
    columns << R"({"name": "bdate", "type": "date", "title": {"text": "日", "link": "bdate"}, "width": 100})";
    // The columns are wrapped in an inner select, since a "where" cannot use an alias given in its
    // own select.
    const QString select = "select * from (select " + selected.join(", ") + ", now() as bdate) t";
    list->setDefinition(
        views::definition(R"({"select": ")" + select + R"(", "columns": [)" + columns.join(',') + "]}"));
    panel->wf_ini(*list);
    QStringList initial;
    for (int slot = 2; slot <= 10; ++slot)
        initial << panel->text(1, "value" + QString::number(slot));
    EXPECT_EQ(initial, (QStringList{"2026", "01", "12", "2025", " cyear", "", "00:01", "23:59", "O'~\\"}));
    // The positions count values and not slots: the seventh value stands in value8 and the eighth
    // in value9, because the date range comes first.
    EXPECT_EQ(panel->il_btime, 7);
    EXPECT_EQ(panel->il_etime, 8);

    // The two times join the dates of the range. 0830 begins at 08:30:00, and 1700 ends at
    // 17:00:59, so that the last minute counts in full.
    typeInto("value8", "0830");
    typeInto("value9", "1700\n");
    EXPECT_EQ(host->finds, 1);
    EXPECT_TRUE(list->select().contains("bdate >= '2026-01-15 08:30:00' and bdate <= '2026-01-15 17:00:59'"))
        << qPrintable(list->select());
    // In the finished select the quote and the backslash are each doubled.
    EXPECT_TRUE(list->select().contains("c9 = 'O''~\\\\'")) << qPrintable(list->select());
}

TEST_F(QueryPanel, tagsOfTheTargetGiveTheRulesOfItsSlots)
{
    open("d_test_panel_notes");
    // A rule can come from the tag of the heading or from that of the column. ">0" refuses 0 with
    // one message and an empty text, which is no number, with a shorter one. "<>" allows what lies
    // between 0 and 1 without the ends and "%" includes them, so 1 fails the first and passes the
    // second. In "%>=" the ">=" decides.
    const struct {
        const char *labelTag;
        const char *tag;
        const char *typed;
        int result;
        const char *message;
    } cases[] = {
        {"nn", "", " ", -1, " [列] 项不能为空,请重新输入!"},
        {"", ">0", "0", -1, " [列] 项必须为正数,请重新输入!"},
        {"", ">0", "", -1, " [列] 项必须为正数"},
        {"", "<0", "-2", 1, ""},
        {"", "x>=y", "0", 1, ""},
        {"", "<=", "0.1", -1, " [列] 项不能为正数,请重新输入!"},
        {"", "<>0", "0.5", 1, ""},
        {"", "<>", "1", -1, " [列] 项必须大于0小于1,请重新输入!"},
        {"", "%", "1", 1, ""},
        {"", "%", "1.01", -1, " [列] 项必须大于等于0小于等于1,请重新输入!"},
        {"", "%>=", "x", -1, " [列] 项必须为非负数"},
    };
    for (const auto &each : cases) {
        list->setDefinition(views::definition(
            QString(R"({"select": "select 1 from dual", "columns": [{"name": "c", "tag": "%1", "width": 100,
                        "title": {"text": "列", "link": "arg", "tag": "%2"}}]})")
                .arg(each.tag, each.labelTag)));
        panel->wf_ini(*list);
        // There is no date among the columns, so the only value stands in value1. It is set
        // directly, and the check is called without running a query.
        panel->setItem(1, "value1", each.typed);
        EXPECT_EQ(panel->of_checkdwvalid(true), each.result) << each.tag << each.typed;
        EXPECT_EQ(dialogs.takeTexts().join('|'), each.message) << each.tag << each.typed;
    }
    // The definition of the last case is still in place, and an empty value breaks its rule with
    // the argument false too.
    panel->setItem(1, "value1", "");
    EXPECT_EQ(panel->of_checkdwvalid(false), -1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{" [列] 项必须为非负数"});
}

TEST_F(QueryPanel, slotsOfferTheValuesOfTheirColumns)
{
    run("insert into cp_tbl (cp_bm, cp_mc, cp_unit) values ('1', '螺丝', '箱'), ('2', '螺母', '把')");
    open("d_test_panel_notes");
    list->setDefinition(views::definition(R"({"select": "select 1 from dual", "columns": [
        {"name": "u", "width": 100, "title": {"text": "单位", "link": "arg"}, "codes": [["箱", "X"], ["把", "B"]]},
        {"name": "g", "width": 100, "title": {"text": "赠品", "link": "arg"}, "checkBox": {"on": "Y", "off": "N"}},
        {"name": "p", "width": 100, "title": {"text": "单位", "link": "arg"},
         "dropDown": {"list": "d_test_panel_units", "display": "cp_unit"}}]})"));
    panel->wf_ini(*list);
    // Lists what a slot offers as stored value and shown text, in that order. A slot without a
    // list gives an empty text.
    const auto entries = [this](const char *slot) {
        QStringList found;
        const RowStore *values = panel->dropDownList(slot);
        for (int row = 1; values && row <= values->rowCount(); ++row)
            found << values->text(row, 1) + '=' + values->text(row, 2);
        return found.join(' ');
    };
    // Three sources lead to the same kind of list: a code table, a check box, whose two values
    // appear as 是 and 否, and a list of its own filled from the table.
    EXPECT_EQ(entries("value1"), "X=箱 B=把");
    EXPECT_EQ(entries("value2"), "Y=是 N=否");
    EXPECT_EQ(entries("value3"), "把=把 箱=箱");
}

} // namespace

namespace {

// Null when no popup is open or the open one holds no calendar, so the tests also use it to ask
// whether the calendar has closed.
MonthCalendar *droppedCalendar()
{
    QWidget *popup = QApplication::activePopupWidget();
    return popup ? popup->findChild<MonthCalendar *>() : nullptr;
}

TEST_F(QueryPanel, aDayPickedFromTheDroppedCalendarEntersTheDateRange)
{
    open("d_test_panel_notes");
    views::click(*panel, 1, "begindate");
    widgets::press(Qt::Key_F4);
    MonthCalendar *calendar = droppedCalendar();
    // Asserted, because the calendar is used directly below.
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->selectedDay(), today) << "it starts at the cell's date";
    // The popup has to open below the middle of the cell and not over it.
    EXPECT_GE(calendar->window()->geometry().top(),
              panel->mapToGlobal(views::centreOf(*panel, 1, "begindate")).y());
    widgets::screenshot(calendar->window(), "pub_uo_query-calendar");
    // One click enters the day and closes the popup, and the cursor stays in the cell.
    widgets::click(calendar, calendar->dayRect({2026, 3, 2}).center());
    EXPECT_FALSE(droppedCalendar());
    EXPECT_EQ(panel->item(1, "begindate").toDate(), QDate(2026, 3, 2));
    EXPECT_EQ(panel->currentColumn(), "begindate");
    typeInto("value3", "AB'C\n");
    EXPECT_EQ(listed("main_id"), "1 5") << "the 17th is in the range, the 19th not";

    // Esc closes it without a day; a text slot has none.
    views::click(*panel, 1, "enddate");
    // Alt and Down opens it as F4 does.
    widgets::press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(droppedCalendar());
    widgets::press(Qt::Key_Escape);
    EXPECT_FALSE(droppedCalendar());
    views::doubleClick(*panel, 1, "enddate");
    ASSERT_TRUE(droppedCalendar()) << "a double click drops it down too";
    widgets::press(Qt::Key_Escape);
    // Neither of the two closings with Esc changed the date.
    EXPECT_EQ(panel->item(1, "enddate").toDate(), today);
    views::click(*panel, 1, "value3");
    widgets::press(Qt::Key_F4);
    EXPECT_FALSE(droppedCalendar());
}

TEST_F(QueryPanel, aPickedDayIsTakenOnlyByADateColumn)
{
    open("d_test_panel_notes");
    struct Case {
        const char *column;
        QString picked;
        QString begins; // begindate afterwards
        QString value3;
    };
    const Case cases[] = {
        {"value3", "2026-03-05", "2026-03-18", "a"}, // a text column changes nothing
        {"begindate", "", "2026-03-18", "a"},        // no day: only the cursor
        {"begindate", "   ", "2026-03-18", "a"},      {"begindate", "2026-03-05", "2026-03-05", "a"},
        {"begindate", "2026-3-7", "2026-03-07", "a"},
    };
    for (const Case &c : cases) {
        // Both cells are set anew, since an earlier case may have moved the date.
        panel->setItem(1, "begindate", today);
        panel->setItem(1, "value3", "a");
        // ue_draw gets only the text of the day; the current column decides where it goes.
        panel->setCurrentColumn(c.column);
        // The result is 0 whether or not a day was entered, so the cells have to tell the
        // difference.
        EXPECT_EQ(panel->ue_draw(c.picked), 0);
        EXPECT_EQ(panel->item(1, "begindate").toDate().toString("yyyy-MM-dd"), c.begins)
            << c.column << " " << qPrintable(c.picked);
        EXPECT_EQ(panel->text(1, "value3"), c.value3);
        EXPECT_EQ(panel->currentColumn(), c.column);
    }
}

} // namespace
