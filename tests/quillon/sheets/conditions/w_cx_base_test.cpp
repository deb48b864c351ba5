/*
 * Drives a docked query window with simulated clicks and keys and checks which rows it lists. The
 * fixture first writes items, auxiliary values and column settings to the database, then docks the
 * window, which builds its conditions from those settings. Tests type conditions with fill(),
 * while query() clicks the toolbar and answers the dialog that follows. The result list and the
 * lookup list are each flattened into one string for comparing, and the window notes reported
 * changes in taken, so a test can tell accepted values from mere typing.
 */
#include "quillon/sheets/conditions/w_cx_base.h"

#include "platform/ui/controls/picture.h"
#include "platform/ui/controls/picture_button.h"
#include "quillon/sheets/conditions/condition_lookup.h"
#include "quillon/sheets/conditions/w_query_base.h"
#include "support/shop_test.h"
#include "support/test_frame.h"
#include "support/toolbar.h"
#include "support/trees.h"
#include "support/views.h"

namespace {

// The SQL texts below repeat this number as a literal, so both must change together.
constexpr int stockKind = 990016;
const QString askAll = "确定要查询全部吗？数据量大可能会影响性能！";

class StockQuery : public w_cx_base
{
public:
    using w_cx_base::openCategories;

    // The number must match bill_xh of the columnset_tbl rows, or the window finds no conditions.
    // The window fills the store given here, and tests read the conditions back from it.
    void ue_preopen() override
    {
        il_bill_xh = stockKind;
        dw_browse->setDefinition("d_test_query_stock");
        idwc_cx = &columns;
    }
    // Keeps the changes in order of arrival, as "value1=箱", so a test sees what was accepted and
    // how often.
    void ue_itemchanged(const QString &column, const QString &value) override
    {
        taken << column + '=' + value;
    }

    RowStore columns{"d_cx_base_columns", &sqlca()};
    QStringList taken;
};

// Tells what it was asked for, and gives what the test chooses.
class W_Test_Picker : public Window
{
public:
    W_Test_Picker() : Window(Kind::Modal) {}
};
// Makes the window available by its name, which is all that pop_win can hold.
REGISTER_WINDOW(W_Test_Picker);

class QueryWindow : public ShopTest
{
protected:
    // Rows count from 1 in the order of col_x. The lb_bm setting lies between Unit and Remark but
    // has the caption "!" and gets no row, so Remark is 3.
    enum Condition { Name = 1, Unit, Remark };

    QueryWindow()
    {
        run(R"(insert into cp_tbl (cp_bm, cp_mc, cp_unit, lb_bm, memory_code) values ('1', '螺丝', '箱', '01', 'LS'),
               ('2', '螺丝刀', '把', '0101', 'LSD'), ('3', 'O''B\\', '箱', '02', 'OB'))");
        run("delete from fz_tbl");
        // Code X occurs under two columns, so a lookup that ignored the column would find two
        // values for it instead of one.
        run("insert into fz_tbl values ('cp_unit', '箱', 'X'), ('cp_unit', '把', 'B'), ('bz', '别的', 'X')");
        run("insert into columnset_tbl (bill_xh, col_en, col_cn, col_x, cx_flag, database_flag) values "
            "(990016, 'cp_mc', '名称', 0, 1, null), (990016, 'cp_unit', '单位', 700, 1, 1), "
            "(990016, 'lb_bm', '!', 1000, 1, 0), (990016, 'bz', '备注', 1300, 1, 0)");
        // Only cp_mc has col_x 0, so it alone gets the lookup by name and memory code.
        run("update columnset_tbl set pop_flag = 1, dddw_dataobj = 'd_test_query_names', dddw_sour_col = "
            "'cp_mc', "
            "dddw_last_col = 'memory_code', cfilter = ';cp_mc;;memory_code' where bill_xh = 990016 and col_x "
            "= 0");
        addFunction({stockKind, "库存查询", "", {{"Q", "查询", "ue_query"}, {"R", "刷新", "ue_refresh"}}});
        frame = TestFrame::open();
        // The settings must be stored before this, because the window reads them as it opens; a
        // later change needs wf_initial_cx(). Ownership moves to the frame, and the pointer kept
        // here only observes.
        window = frame->dockAs(stockKind, std::make_unique<StockQuery>());
    }

    // Select-all and backspace empty the cell first, so empty keys clear a condition.
    void fill(Condition condition, const QString &keys)
    {
        views::click(*window->dw_more, condition, "value1");
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type("\b" + keys);
    }

    void query(const QString &button = "确定(O)")
    {
        // With the list of names open, a click of the toolbar only closes the list.
        if (window->lookup->isShown()) {
            toolbar::click(*window->dw_toolbar, "查询");
            EXPECT_FALSE(window->lookup->isShown());
        }
        // Must be set up before the click below, which brings up the dialog. The lambda copies the
        // button's text because it runs later.
        widgets::inNextModal<w_query_base>(
            [=](w_query_base &dialog) { widgets::clickButton(&dialog, button); });
        toolbar::click(*window->dw_toolbar, "查询");
    }

    // An empty value still adds its separator: "螺丝", "箱" and an empty third row give "螺丝 箱 " with
    // a blank at the end.
    static QString names(const RowStore &list, const char *column = "cp_mc")
    {
        QStringList found;
        for (int row = 1; row <= list.rowCount(); ++row)
            found << list.text(row, column);
        return found.join(' ');
    }
    QString listed() const { return names(*window->dw_browse); }
    QString offered() const { return window->lookup->isShown() ? names(window->lookup->list()) : "hidden"; }

    TestFrame *frame;
    StockQuery *window;
};

TEST_F(QueryWindow, showsAllItsConditionsAboveTheList)
{
    EXPECT_EQ(names(window->columns, "col_cn"), "名称 单位 备注");
    EXPECT_EQ(window->dw_more->lastVisibleRow(), 3);
    EXPECT_GT(window->dw_browse->y(), window->dw_more->geometry().bottom());
    EXPECT_TRUE(window->rect().contains(window->dw_browse->geometry()));
    EXPECT_EQ(listed(), "");
}

// The date strip comes first, then the conditions, the button and the list.
TEST_F(QueryWindow, opensWithTheCursorInTheFirstConditions)
{
    EXPECT_EQ(QApplication::focusWidget(), window->dw_more);
    run("insert into columnset_tbl (bill_xh, col_en, col_cn, cx_flag, data_type) values "
        "(990016, 'rq', '日期', 1, 'dat')");
    const QPointer<StockQuery> both = widgets::open(std::make_unique<StockQuery>());
    // A window manager activates it in its own time.
    ASSERT_TRUE(widgets::waitUntil([&] { return both->isActiveWindow(); }));
    widgets::screenshot(both, "w_cx_base_dates");
    QList<QWidget *> reached{QApplication::focusWidget()};
    // Tab can stop several times within one control, so the walk climbs from the focused widget to
    // the window's direct child and notes it only when it changes. The limit of 20 ends the loop
    // when fewer than four controls can be reached.
    for (int press = 0; press < 20 && reached.size() < 4; ++press) {
        widgets::press(Qt::Key_Tab);
        QWidget *control = QApplication::focusWidget();
        while (control && control->parentWidget() != both)
            control = control->parentWidget();
        if (control != reached.last())
            reached << control;
    }
    EXPECT_EQ(reached, (QList<QWidget *>{both->dw_date, both->dw_more, both->cb_1, both->dw_browse}));

    run("delete from columnset_tbl where bill_xh = 990016 and col_en <> 'rq'");
    const QPointer<StockQuery> dated = widgets::open(std::make_unique<StockQuery>());
    ASSERT_TRUE(widgets::waitUntil([&] { return dated->isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), dated->dw_date);
}

TEST_F(QueryWindow, queriesDoNotAccumulateAndRefreshRepeatsTheLast)
{
    fill(Unit, "箱");
    widgets::clickButton(window, "查询(F)");
    EXPECT_EQ(listed(), "");
    query();
    EXPECT_EQ(listed(), "螺丝 O'B\\");

    // Were the unit condition still in force, the next query would list only 螺丝, as 螺丝刀 has the
    // unit 把.
    fill(Unit, "");
    fill(Name, "螺%");
    // Two names are left in the list, which the first click of a button would only close.
    widgets::press(Qt::Key_Tab);
    query();
    EXPECT_EQ(listed(), "螺丝 螺丝刀");
    widgets::screenshot(window, "w_cx_base");

    run("delete from cp_tbl where cp_bm = '1'");
    toolbar::click(*window->dw_toolbar, "刷新");
    EXPECT_EQ(listed(), "螺丝刀");
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(QueryWindow, asksBeforeListingEverything)
{
    // The answer is set before the query because the question comes up during it. With no
    // condition filled it comes up both times: No and a cancelled dialog leave the list empty, Yes
    // and a confirmed one list all three items.
    dialogs.answer(dialogs::Answer::No);
    query("取消(C)");
    EXPECT_EQ(listed(), "");
    dialogs.answer(dialogs::Answer::Yes);
    query();
    EXPECT_EQ(window->dw_browse->rowCount(), 3);
    EXPECT_EQ(dialogs.texts(), QStringList({askAll, askAll}));
}

TEST_F(QueryWindow, lookupNarrowsAndEnterTakesTheHighlightedRow)
{
    // Letter case does not matter: "l" finds the codes LS and LSD, and "丝刀" the end of a name.
    // Quotes and backslashes count as plain characters, and the list hides when nothing matches or
    // the cell is emptied again.
    const std::pair<QString, QString> cases[] = {{"l", "螺丝 螺丝刀"},
                                                 {"丝刀", "螺丝刀"},
                                                 {"'b\\", "O'B\\"},
                                                 {"\" or \"", "hidden"},
                                                 {"l\b", "hidden"}};
    for (const auto &[keys, rows] : cases) {
        fill(Name, keys);
        EXPECT_EQ(offered(), rows) << keys.toStdString();
    }
    EXPECT_TRUE(window->lookup->cb_cx->isVisible());
    widgets::press(Qt::Key_Down);
    EXPECT_EQ(window->dw_more->currentRow(), Name);

    widgets::type("ls");
    // Two rows are offered; the surplus Down keys and the PageUp leave the highlight on the
    // second, which Enter takes before moving on to Unit.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Return})
        widgets::press(key);
    EXPECT_EQ(window->dw_more->text(Name, "value1"), "螺丝刀");
    EXPECT_EQ(window->dw_more->currentRow(), Unit);
    EXPECT_TRUE(window->lookup->cb_sel->isVisible());
    EXPECT_FALSE(window->lookup->cb_cx->isVisible());

    widgets::type("x"); // the one auxiliary value of this column with that code
    EXPECT_EQ(window->dw_more->currentRow(), Remark);
    EXPECT_EQ(offered(), "hidden");

    fill(Name, "ls");
    views::doubleClick(window->lookup->list(), 1, "cp_mc");
    EXPECT_EQ(names(*window->dw_more, "value1"), "螺丝 箱 ");
    EXPECT_EQ(window->taken, QStringList({"value1=螺丝刀", "value1=箱", "value1=螺丝"}));
}

TEST_F(QueryWindow, thePickerButtonFillsTheCellFromItsWindow)
{
    addFunction({990017, "挑选", "W_Test_Picker", {}});
    const auto offerPicker = [this](const QString &funcid) {
        run("update columnset_tbl set pop_win = 'W_Test_Picker', pop_funcid = ? where col_en = 'cp_mc'",
            {funcid});
        // The open window keeps the settings it has read, so it must read the changed ones again.
        window->wf_initial_cx();
    };
    offerPicker("990017");
    QStringList asked;
    const auto pick = [&](const QString &value) {
        views::click(*window->dw_more, Name, "value1");
        widgets::inNextModal<W_Test_Picker>([&](W_Test_Picker &picker) {
            asked << picker.parameter().text();
            picker.closeWith(value);
        });
        widgets::click(window->lookup->cb_cx);
    };
    pick("扳手");
    // An empty result leaves 扳手 in the cell and reports no change, hence the single entry in
    // taken.
    pick("");
    EXPECT_EQ(asked, QStringList({"cp_mc", "cp_mc"}));
    EXPECT_EQ(window->dw_more->text(Name, "value1"), "扳手");
    EXPECT_EQ(window->taken, QStringList{"value1=扳手"});
    EXPECT_EQ(QApplication::focusWidget(), window->dw_more);
    EXPECT_EQ(window->dw_more->currentColumn(), "value1");

    offerPicker("990016"); // which has no window of its own
    views::click(*window->dw_more, Name, "value1");
    widgets::click(window->lookup->cb_cx);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"该功能没有配置相应的窗口，无法打开！"});
}

TEST_F(QueryWindow, lastColumnKeepsTheCursor)
{
    window->is_last_column = "value2";
    // Remark is the last row and value2 now the last column, so the surplus Enter and Tab have no
    // next cell and must not move the focus out of the conditions.
    fill(Remark, "a\n\n\t");
    EXPECT_TRUE(window->dw_more->hasFocus());
    EXPECT_EQ(window->dw_more->currentColumn(), "value2");

    // An exact single match there is not taken, and its list goes away all the same.
    window->is_last_column = "value1";
    // With the default last column, the same key on Unit takes 箱 and moves on to Remark.
    fill(Unit, "x");
    EXPECT_EQ(offered(), "hidden");
    widgets::press(Qt::Key_Return);
    EXPECT_EQ(window->dw_more->currentRow(), Unit);
    EXPECT_EQ(window->dw_more->currentColumn(), "value1");
    EXPECT_EQ(window->taken, QStringList());
}

TEST_F(QueryWindow, choosingACategoryListsItsItems)
{
    run("insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, levelid) values ('01', '五金', '', 1), (?, '怪', '', 1)",
        {"0'\\"});
    run("insert into cp_tbl (cp_bm, cp_mc, lb_bm) values ('4', '怪品', ?)", {"0'\\1"});
    window->openCategories();
    units::place(window->tv_browse, 3300, 200, 1000, 400);
    window->tv_browse->show();
    trees::click(window->tv_browse, "01 五金");
    // A category also covers the codes that begin with its own: 01 lists the items under 01 and
    // 0101, and the quote and backslash in the other code must match literally.
    EXPECT_EQ(listed(), "螺丝 螺丝刀");
    trees::click(window->tv_browse, "0'\\ 怪");
    EXPECT_EQ(listed(), "怪品");
}

TEST_F(QueryWindow, oneOutsideTheDockClosesItselfOnly)
{
    const QPointer<StockQuery> loose = widgets::open(std::make_unique<StockQuery>());
    toolbar::click(*loose->dw_toolbar, "关闭");
    // The pointer turns null if closing deletes the window, so it is tested before it is used.
    EXPECT_TRUE(!loose || loose->hasClosed());
    EXPECT_EQ(frame->documents(), QList<Window *>{window});
}

} // namespace
