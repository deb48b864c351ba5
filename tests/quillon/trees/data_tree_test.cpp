#include "platform/ui/unanswered_commit.h"
#include "quillon/trees/n_treeview.h"
#include "quillon/trees/ou_tvdw.h"
#include "support/commit_cutter.h"
#include "support/shop_test.h"
#include "support/trees.h"

namespace {

const QStringList goodColumns{"code", "name", "pid", "leaf", "pic", "open_pic"};

class DataTrees : public ShopTest
{
protected:
    DataTrees()
    {
        run("create table node_tbl (code varchar(10) primary key, name varchar(20), pid varchar(10),"
            " leaf char(1), pic int)");
        run("insert into node_tbl values ('B', '乙', '0-', 'N', 2), ('A''1', '丙', '0-', 'N', 2),"
            " ('A''12', '二', 'A''1', 'Y', 4), ('A''11', '一', 'A''1', 'Y', 4), ('C', '隐', '0-', 'Y', 4),"
            " ('N', '甲', '0', 'N', 3)");
        host = widgets::open(std::make_unique<Window>());
        host->setWindowTitle("客户资料");
        tree = new ou_tvdw(host);
        tree->show();
        tree->of_insertroot("根");
    }

    static int bind(DataTree *target, const QStringList &columns = goodColumns)
    {
        return target->of_setdatasource("d_test_tree", columns[0], columns[1], columns[2], columns[3],
                                        columns[4], columns[5], {"隐"});
    }
    int handleOf(const QString &label) const { return trees::handleOf(tree, label); }

    Window *host;
    ou_tvdw *tree;
};

TEST_F(DataTrees, bindingNamesWhatIsWrong)
{
    const struct {
        int column;
        QString name;
        int result;
    } cases[] = {{5, " ", -1},   {0, "none", -1}, {3, "none", -4},  {5, "none", -6},
                 {0, "pic", -7}, {3, "pic", -10}, {4, "name", -11}, {5, "fraction", 1}};
    for (const auto &each : cases) {
        QStringList columns = goodColumns;
        columns[each.column] = each.name;
        EXPECT_EQ(bind(tree, columns), each.result) << each.column << qPrintable(each.name);
    }
    EXPECT_EQ(bind(tree, {"pic", "none", "pid", "leaf", "pic", "pic"}), -2);
    run("drop table node_tbl");
    EXPECT_EQ(bind(tree), -13);
}

TEST_F(DataTrees, levelsFillOnceWhenTheyAreExpanded)
{
    ASSERT_EQ(bind(tree), 1);
    EXPECT_EQ(trees::outline(tree), "根[A'1 丙,B 乙]");
    EXPECT_EQ(tree->il_curhdl, 1);
    EXPECT_EQ(tree->of_getidtype(1)->type, "0");
    EXPECT_EQ(tree->of_getidtype(1)->id, "");

    for (int i = 0; i < 3; ++i)
        trees::clickExpander(tree, "A'1 丙");
    trees::clickExpander(tree, "B 乙");
    EXPECT_EQ(trees::outline(tree), "根[A'1 丙[A'11 一,A'12 二],B 乙]");
    EXPECT_FALSE(tree->item(handleOf("B 乙"))->children);

    trees::click(tree, "A'12 二");
    EXPECT_EQ(tree->of_getidtype(tree->il_curhdl)->id, "A'12");
    EXPECT_TRUE(tree->item(tree->il_curhdl)->bold);
    EXPECT_FALSE(tree->item(1)->bold);
    widgets::screenshot(tree, "ou_tvdw");
}

TEST_F(DataTrees, addingUnderAnUnexpandedItemShowsOldAndNewChildrenOnce)
{
    bind(tree);
    EXPECT_EQ(tree->of_insertitem(0, "X", "根旁"), -1);
    trees::click(tree, "A'1 丙");
    EXPECT_EQ(tree->of_insertitem(1, "A'13", "三"), 1);

    run("insert into node_tbl values ('B1', '已存', 'B', 'Y', 4)");
    tree->wf_retrieve();
    trees::click(tree, "B 乙");
    EXPECT_EQ(tree->of_insertitem(1, "B1", "已存"), 1);
    tree->ue_expandall();
    EXPECT_EQ(trees::outline(tree), "根[A'1 丙[A'11 一,A'12 二,A'13 三],B 乙[B1 已存]]");
}

TEST_F(DataTrees, positionsAndRefusedInsertions)
{
    bind(tree);
    const int other = handleOf("B 乙");
    tree->of_insertitem(1, "Z", "首", "Y", "", 0, 4, 4);
    tree->of_insertitem(1, "D", "后", "Y", "AFTER", other, 4, 4);
    EXPECT_EQ(tree->of_insertitem(other, "B2", "拒", "Y", "after", 1, 4, 4), -1);
    EXPECT_EQ(tree->of_insertitem(other, "B-too-long-a-code", "拒", "Y", 4, 4), -1);
    tree->expandItem(other);
    EXPECT_EQ(trees::outline(tree), "根[Z 首,A'1 丙,B 乙,D 后]");

    widgets::inNextMenu([](QMenu &menu) {
        EXPECT_EQ(widgets::itemTexts(menu), QStringList{"刷新"});
        widgets::choose(menu, {"刷新"});
    });
    trees::rightClick(tree, "B 乙");
    tree->of_insertitem(1, "C1", "序", "Y", "sort", 0, 4, 4);
    EXPECT_EQ(trees::outline(tree), "根[A'1 丙,B 乙,C1 序,D 后,Z 首]");
    EXPECT_EQ(tree->il_curhdl, other);
}

TEST_F(DataTrees, findsAndDeletesByLiteralIds)
{
    bind(tree);
    EXPECT_EQ(tree->wf_gethandle("A'11"), -1);
    EXPECT_EQ(tree->of_deleteitem(handleOf("A'1 丙")), -1);
    EXPECT_EQ(tree->of_deleteitem(99), -2);
    ASSERT_EQ(tree->wf_find("name = '一'"), 1);
    EXPECT_EQ(tree->of_get_fullmc("A'11", "name"), "一");
    EXPECT_EQ(tree->of_deleteitem(tree->il_curhdl), 1);
    EXPECT_EQ(tree->of_get_fullmc("A'11", "name"), "");
    EXPECT_EQ(trees::outline(tree), "根[A'1 丙[A'12 二],B 乙]");
}

TEST_F(DataTrees, refreshingKeepsTheArgumentsAndSurvivesAFailure)
{
    bind(tree);
    run("update node_tbl set name = '新' where code = 'B'");
    EXPECT_EQ(tree->of_refresh(1), 1);
    EXPECT_EQ(tree->of_refresh(1), 1);
    run("drop table node_tbl");
    EXPECT_EQ(tree->of_refresh(1), -1);
    tree->ue_expandall();
    EXPECT_EQ(trees::outline(tree), "根[A'1 丙[A'11 一,A'12 二],B 新]");
}

TEST_F(DataTrees, theEditableTreeRepeatsAFailedSave)
{
    auto *editable = new n_treeview(host);
    EXPECT_EQ(bind(editable, {"code", "name", "pid", "leaf", "fraction", "pic"}), -1);
    editable->ue_expandall();
    ASSERT_EQ(bind(editable), 1);
    EXPECT_EQ(trees::outline(editable), "客户资料[甲]");
    editable->of_insertitem(1, "M", "丁", "Y", 3, 3);
    EXPECT_EQ(trees::outline(editable), "客户资料[甲,丁]");
    dialogs.takeTexts();

    run("insert into node_tbl values ('M', '占', '9', 'Y', 4)");
    editable->ue_save();
    run("delete from node_tbl where code = 'M'");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"数据未能保存!"});

    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Request, CommitCutter::Then::ServerAway);
    editable->ue_save();
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
    editable->ue_save();
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{unanswered_commit::settledText("保存", false), "数据保存成功!"}));
    EXPECT_EQ(value("select name from node_tbl where code = 'M' and pid = '0'"), Value("丁"));
}

} // namespace
