#include "quillon/trees/nvo_tvdw.h"

#include "platform/ui/controls/drop_down_list.h"
#include "platform/ui/data_view.h"
#include "quillon/trees/ou_tvdw.h"
#include "support/printers.h"
#include "support/shop_test.h"
#include "support/trees.h"

namespace {

const QString products = "select cp_bm, cp_mc, lb_bm from cp_tbl order by cp_bm";

// Products beside a navigator over their categories; each node retrieves the products filed under it.
class NavigatorHost : public Window
{
public:
    NavigatorHost()
    {
        units::resize(this, 3200, 1700);
        navigator = new nvo_tvdw(this);
        units::move(navigator, 20, 20);
        list = new DataView(this, "d_test_nav_products");
        list->setTransaction(&sqlca());
        units::place(list, 1120, 20, 2000, 1600);
        navigator->ue_setquery.extend([this](const QString &newSql, const QString &baseSql) {
            queries << newSql;
            list->setSelect(newSql);
            list->retrieve();
            list->setSelect(baseSql);
        });
    }

    nvo_tvdw *navigator;
    DataView *list;
    QStringList queries;
};

class Navigator : public ShopTest
{
protected:
    Navigator()
    {
        run("delete from cp_lb_tbl");
        run(R"(insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, endflag) values ('01', '五金', '', 'N'),
               ('01''\\', '怪名', '01', 'Y'), ('0102', '螺丝', '01', 'Y'), ('02', '电器', '', 'Y'))");
        run(R"(insert into cp_tbl (cp_bm, cp_mc, lb_bm) values ('1', '钉', '01''\\'), ('2', '螺钉', '0102'),
               ('3', '灯', '02'), ('4', '别的', '01'''))");
        host = widgets::open(std::make_unique<NavigatorHost>());
        navigator = host->navigator;
    }

    QString listed() const
    {
        QStringList found;
        for (int row = 1; row <= host->list->rowCount(); ++row)
            found << host->list->text(row, "cp_mc");
        return found.join(' ');
    }

    NavigatorHost *host;
    nvo_tvdw *navigator;
};

TEST_F(Navigator, aNodeRetrievesTheRowsFiledUnderIt)
{
    navigator->wf_setsource(products, 1061, "类别", "d_test_nav_categories,id,lb_mc",
                            " and lb_bm = 'ls_data'");
    navigator->wf_resize(1600);
    EXPECT_EQ(units::geometry(navigator->tv_1).height(), 1484);
    ou_tvdw *tree = navigator->tv_1;
    EXPECT_EQ(trees::outline(tree), "类别[01 五金,02 电器]");
    EXPECT_TRUE(tree->item(trees::handleOf(tree, "01 五金"))->children);
    EXPECT_TRUE(host->queries.isEmpty());

    trees::clickExpander(tree, "01 五金");
    trees::click(tree, "01'\\ 怪名");
    EXPECT_EQ(navigator->is_data, "01'\\");
    EXPECT_EQ(host->queries.value(0),
              "select cp_bm, cp_mc, lb_bm from cp_tbl  where 1=1  and lb_bm = '01''\\\\' order by cp_bm");
    EXPECT_EQ(listed(), "钉");

    trees::click(tree, "类别");
    EXPECT_EQ(navigator->is_data, "");
    EXPECT_EQ(navigator->is_dataname, "类别");
    EXPECT_EQ(host->queries.size(), 1);

    trees::click(tree, "02 电器");
    EXPECT_EQ(listed(), "灯");
    trees::rightDoubleClick(tree, "02 电器");
    EXPECT_EQ(host->queries.size(), 3);
    widgets::screenshot(host, "nvo_tvdw");
}

TEST_F(Navigator, theFilterJoinsTheConditionOfTheBaseSql)
{
    navigator->wf_setsource(
        "select cp_bm, cp_mc, lb_bm, count(*) from cp_tbl where cp_bm = '3' or cp_bm = '2'"
        " group by cp_bm, cp_mc, lb_bm ORDER BY cp_bm",
        1061, "类别", "d_test_nav_categories,id,lb_mc", " and lb_bm like 'ls_data%'");
    trees::click(navigator->tv_1, "01 五金");
    EXPECT_EQ(host->queries.value(0),
              "select cp_bm, cp_mc, lb_bm, count(*) from cp_tbl WHERE (cp_bm = '3' or "
              "cp_bm = '2') and lb_bm like '01%' group by cp_bm, cp_mc, lb_bm ORDER BY cp_bm");
    EXPECT_EQ(listed(), "螺钉");
}

TEST_F(Navigator, sourcesAreListedByTheirNames)
{
    navigator->wf_setsource(products, 0, "类别", "d_test_nav_categories,id,lb_mc", "ls_data");
    EXPECT_EQ(navigator->width(), 0);
    EXPECT_EQ(navigator->ddlb_1->count(), 0);

    navigator->wf_setsource(products, 1061, "", "d_test_nav_categories,id,lb_mc", " and 1=0", "分类",
                            "d_test_nav_categories,id,lb_mc", " and lb_bm = 'ls_data'", "坏",
                            "d_test_nav_categories,id", "x");
    EXPECT_EQ(navigator->ddlb_1->itemText(0), "分类");
    EXPECT_EQ(trees::outline(navigator->tv_1), "分类[01 五金,02 电器]");
    trees::click(navigator->tv_1, "02 电器");
    EXPECT_EQ(listed(), "灯");

    widgets::focus(navigator->ddlb_1);
    widgets::press(Qt::Key_Down);
    EXPECT_EQ(dialogs.takeTexts(), (QStringList{"数据设置错误", "设置TreeView数据错误"}));
    EXPECT_EQ(trees::outline(navigator->tv_1), "坏");
}

} // namespace
