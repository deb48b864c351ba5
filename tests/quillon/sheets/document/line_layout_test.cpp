#include "quillon/sheets/document/line_layout.h"

#include "platform/data/row_store.h"
#include "support/shop_test.h"
#include "support/views.h"

namespace {

constexpr auto linesJson = R"json({
  "select": "select qty, n, t, d from lines",
  "columns": [
    {"name": "qty", "type": "long", "title": "数量", "width": 300}, {"name": "n", "type": "long", "title": "整数", "width": 300},
    {"name": "t", "type": "char(10)", "title": "文字", "width": 300}, {"name": "d", "type": "decimal(2)", "title": "金额", "width": 300}]})json";

class LineFormulas : public ShopTest
{
protected:
    LineFormulas() { lines.setDefinition(views::definition(linesJson)); }

    // One row of columnset_tbl for each column, from left to right; an empty formula is none.
    void store(const QStringList &formulas)
    {
        const QStringList columns{"qty", "n", "t", "d"}, captions{"数量", "整数", "文字", "金额"};
        run("delete from columnset_tbl where bill_xh = 70");
        for (qsizetype at = 0; at < columns.size(); ++at)
            run("insert into columnset_tbl (bill_xh, col_en, col_cn, col_x, col_w, print_flag, dddw_flag, "
                "dddw_disp) values (70, ?, ?, ?, 300, 1, ?, ?)",
                {columns[at], captions[at], 10 + 300 * at, formulas[at].isEmpty() ? 0 : 1, formulas[at]});
    }

    // Lines of these quantities, then a blank one, as the user inserts it.
    void addLines(const QList<int> &quantities)
    {
        for (const int qty : quantities)
            lines.setItem(lines.insertRow(), "qty", qty);
        lines.insertRow();
    }

    QString column(const QString &name) const
    {
        QStringList values;
        for (int row = 1; row <= lines.rowCount(); ++row)
            values << lines.text(row, name);
        return values.join(' ');
    }

    RowStore lines;
    LineLayout layout{lines};
};

// Every line that holds anything takes the results that its columns can hold; a blank one takes none, as it
// is left out of the save.
TEST_F(LineFormulas, EveryLineTakesTheResultsThatItsColumnsCanHold)
{
    store({"", "qty * 2", "\"件\"", "qty / 4"});
    run("update columnset_tbl set dddw_disp = 'qty + 1' where bill_xh = 70 and col_en = 'qty'"); // not in use
    ASSERT_EQ(layout.load(70), LineLayout::Loaded::Applied);
    EXPECT_TRUE(layout.setAside().isEmpty());
    addLines({5, 7});

    layout.applyFormulas();
    EXPECT_EQ(column("qty"), "5 7 ");
    EXPECT_EQ(column("n"), "  ");
    EXPECT_EQ(column("t"), "件 件 ");
    EXPECT_EQ(column("d"), "1.25 1.75 ");
    EXPECT_EQ(lines.rowState(3), RowState::New);
}

// A formula that reads the other lines gives each line the value of the whole; one that reads another
// formula's column comes after it.
TEST_F(LineFormulas, AFormulaOverTheWholeNoteIsWorkedOutOnEveryLine)
{
    const std::pair<QString, QString> cases[] = {
        {"string(#4 / sum(#4 for all), '0.00')", "0.20 0.30 0.50 "},
        // The untouched line at the end is none of the note's.
        {"string(getrow()) + '/' + string(rowcount())", "1/3 2/3 3/3 "},
        {"string(count(qty for all))", "3 3 3 "},
        {"string(max(qty for all) - qty)", "3 2 0 "},
    };
    for (const auto &[formula, shown] : cases) {
        SCOPED_TRACE(qPrintable(formula));
        store({"", "", formula, "qty * 2 / 2"});
        ASSERT_EQ(layout.load(70), LineLayout::Loaded::Applied);
        lines.clear();
        addLines({2, 3, 5});
        layout.applyFormulas();
        EXPECT_EQ(column("t"), shown);
        EXPECT_EQ(layout.firstMisfit().row, 0);
    }
}

// A stored formula that the lines cannot use is named with why; its column is not typed, takes no result,
// and stops the save of a line that is to be saved.
TEST_F(LineFormulas, AFormulaThatCannotBeUsedIsSetAsideAndStopsTheSave)
{
    const std::pair<QString, QString> cases[] = {
        {"qty *", "计算公式有误：缺少数值、文字或列名（在末尾）"},
        {"qty * prise", "计算公式有误：没有列 prise（在第 7 个字符：“prise”）"},
        {"#9 + 1", "计算公式有误：没有列 #9（在第 1 个字符：“#9 + 1”）"},
        {"d + qty", "计算公式不能用到它自己的列：金额 → 金额"},
        {"sum(qty for page)",
         "计算公式有误：行的计算公式不能按页计算，存入的值不知道它打印在哪一页（在第 13 个字符：“page)”）"},
        {"qty * page()",
         "计算公式有误：行的计算公式不能按页计算，存入的值不知道它打印在哪一页（在第 7 个字符：“page()”）"},
    };
    for (const auto &[formula, why] : cases) {
        SCOPED_TRACE(qPrintable(formula));
        store({"", "", "string(d)", formula});
        ASSERT_EQ(layout.load(70), LineLayout::Loaded::Applied);
        ASSERT_EQ(layout.setAside().size(), 1);
        EXPECT_EQ(layout.setAside()[0].caption + "：" + layout.setAside()[0].why, "金额：" + why);
        EXPECT_TRUE(layout.hasFormula("d"));
        EXPECT_FALSE(layout.hasFormula("qty"));

        lines.clear();
        addLines({4});
        lines.setItem(1, "d", 9);
        layout.applyFormulas();
        EXPECT_EQ(lines.text(1, "t"), "9.00");
        EXPECT_EQ(lines.text(1, "d"), "9.00");
        const LineLayout::Misfit misfit = layout.firstMisfit();
        EXPECT_EQ(std::tuple(misfit.row, misfit.column, misfit.refusal, misfit.kind),
                  std::tuple(1, QString("d"), why, LineLayout::Misfit::Kind::SetAside));
        lines.setRowState(1, RowState::Unchanged);
        EXPECT_EQ(layout.firstMisfit().row, 0);
    }
}

} // namespace
