#include "quillon/trees/u_userfunc.h"

#include "support/printers.h"
#include "support/shop_test.h"
#include "support/trees.h"
#include "support/views.h"

namespace {

// The functions of a role, ticked in a tree of modules, as a grants window would show them.
class GrantsHost : public Window
{
public:
    GrantsHost()
    {
        units::resize(this, 1400, 1500);
        tree = new u_userfunc(this);
        units::place(tree, 20, 20, 1300, 1400);
        tree->ids_temp = &functions;
        tree->ls_iddd = "id";
        tree->is_piddd = "pid";
        tree->is_nameee = "name";
        tree->is_lastclscol = "leaf";
        tree->is_pictureindexcol = "pic";
        tree->is_selectpictureindexcol = "open_pic";
        functions.retrieve();
        grants.retrieve({"7"});
    }

    // What the window would write back: the ticked functions.
    QStringList ticked(int parent = 0) const
    {
        QStringList found;
        for (int child : tree->childItems(parent)) {
            if (tree->of_gethandlepicidx(child) == 4 && tree->of_isselected(child))
                found << tree->of_gethandledata(child);
            found << ticked(child);
        }
        return found;
    }

    u_userfunc *tree;
    RowStore functions{"d_test_check_functions", &sqlca()};
    RowStore grants{"d_test_check_grants", &sqlca()};
};

class CheckTree : public ShopTest
{
protected:
    CheckTree()
    {
        run("insert into pub_t_groupfunc (moduleid, modulename) values (990, '销售'), (991, '资料'), (992, "
            "'空')");
        run("insert into pub_t_func (funcid, funcname, upid) values (990001, '送货单', 990), (990002, "
            "'收款单', 990),"
            " (991001, '货品', 991), (991002, '客户', 991)");
        run("insert into pub_t_userfunc (usergh, funcid) values ('7', 990001), ('7', 991001), ('7', 991002)");
        host = widgets::open(std::make_unique<GrantsHost>());
        tree = host->tree;
    }

    int state(const QString &label) const { return tree->of_gethandlestateidx(trees::handleOf(tree, label)); }
    QString states() const
    {
        QStringList all;
        for (const QString label : {"销售", "送货单", "收款单", "资料", "货品", "客户", "空"})
            all << QString::number(state(label));
        return all.join(' ');
    }

    GrantsHost *host;
    u_userfunc *tree;
};

TEST_F(CheckTree, startsWithTheTicksOfTheTargetAndPassesClicksUpAndDown)
{
    ASSERT_EQ(tree->of_setdatatarget(&host->grants, "funcid"), 1);
    ASSERT_EQ(tree->of_inittreeview(0, "0", true), 1);
    EXPECT_EQ(trees::outline(tree), "空,资料[客户,货品],销售[收款单,送货单]");
    EXPECT_EQ(states(), "3 2 1 2 2 2 1");

    trees::clickStatePicture(tree, "收款单");
    EXPECT_EQ(states(), "3 2 1 2 2 2 1");
    tree->of_setenabled(true);
    trees::clickStatePicture(tree, "收款单");
    EXPECT_EQ(states(), "2 2 2 2 2 2 1");
    trees::clickStatePicture(tree, "客户");
    EXPECT_EQ(states(), "2 2 2 3 2 1 1");
    trees::clickStatePicture(tree, "销售");
    EXPECT_EQ(states(), "1 1 1 3 2 1 1");
    trees::click(tree, "货品");
    EXPECT_EQ(state("货品"), 2);
    EXPECT_EQ(host->ticked(), QStringList{"991001"});
    widgets::screenshot(host, "u_userfunc");

    EXPECT_EQ(tree->of_refresh(0), 1);
    EXPECT_EQ(states(), "3 2 1 2 2 2 1");
    EXPECT_EQ(host->ticked(), (QStringList{"991002", "991001", "990001"}));
    tree->of_selectall();
    EXPECT_EQ(states(), "2 2 2 2 2 2 2");
}

TEST_F(CheckTree, readingItemsThatAreNotThere)
{
    EXPECT_EQ(tree->of_inittreeview(0, "0", false), -1);
    EXPECT_EQ(tree->of_refresh(0), -1);
    RowStore numbers{"d_test_tree"};
    for (const auto &[store, column] : {std::pair<RowStore *, QString>{nullptr, "funcid"},
                                        {&host->grants, " "},
                                        {&host->grants, "none"},
                                        {&numbers, "pic"}})
        EXPECT_EQ(tree->of_setdatatarget(store, column), -1) << qPrintable(column);
    EXPECT_FALSE(tree->of_isselected(0));
    EXPECT_FALSE(tree->of_isselected(99));
    EXPECT_EQ(tree->of_gethandledata(0), "");
    EXPECT_EQ(tree->of_gethandlestateidx(0), 0);
    EXPECT_EQ(tree->of_clickitem(0), -1);
    EXPECT_EQ(tree->of_setchildstate(-1, true), -1);
}

TEST_F(CheckTree, survivesRowsThatAreTheirOwnAncestorsAndItsInheritedCommands)
{
    RowStore rows;
    rows.setDefinition(views::definition(R"({"columns": [{"name": "id"}, {"name": "pid"}, {"name": "name"},
        {"name": "leaf"}, {"name": "pic", "type": "long"}, {"name": "open_pic", "type": "long"}],
        "rows": [["A", "B", "甲", "N", 2, 3], ["B", "A", "乙", "N", 2, 3], ["C", "C", "丙", "N", 2, 3],
                 ["D", "A", "丁", "N", 2, 3]]})"));
    host->tree->ids_temp = &rows;
    tree->of_setdatatarget(&host->grants, "funcid");
    EXPECT_EQ(tree->of_inittreeview(0, "A", false), 1);
    EXPECT_EQ(tree->of_inittreeview(0, "C", false), 1);
    EXPECT_EQ(trees::outline(tree), "乙[甲],丁,丙");

    trees::clickExpander(tree, "丁");
    EXPECT_FALSE(tree->item(trees::handleOf(tree, "丁"))->children);
    widgets::inNextMenu([](QMenu &menu) { EXPECT_EQ(widgets::itemTexts(menu), QStringList{"刷新"}); });
    trees::rightClick(tree, "丙");
    EXPECT_EQ(tree->selectedItem(), trees::handleOf(tree, "丙"));
}

} // namespace
