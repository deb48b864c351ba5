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
};

TEST_F(LineFormulas, TheCurrentLineTakesTheResultsThatItsColumnsCanHold)
{
    run("insert into columnset_tbl (bill_xh, col_en, col_cn, col_x, col_w, print_flag, dddw_flag, dddw_disp) "
        "values (70, 'n', '整数', 300, 300, 1, 1, 'qty * 2'), (70, 't', '文字', 600, 300, 1, 1, '\"件\"'), "
        "(70, 'd', '金额', 900, 300, 1, 1, 'qty / 4'), (70, 'qty', '数量', 10, 300, 1, 0, 'qty + 1')");
    RowStore lines;
    lines.setDefinition(views::definition(linesJson));
    LineLayout layout(lines);
    ASSERT_EQ(layout.load(70), LineLayout::Loaded::Applied);
    for (const int qty : {5, 7})
        lines.setItem(lines.insertRow(), "qty", qty);

    layout.applyFormulas(0);
    layout.applyFormulas(1);
    EXPECT_EQ(lines.item(1, "n"), Value());
    EXPECT_EQ(lines.text(1, "t"), "件");
    EXPECT_EQ(lines.text(1, "d"), "1.25");
    EXPECT_EQ(lines.item(1, "qty"), Value(5));
    EXPECT_EQ(lines.item(2, "d"), Value());
}

} // namespace
