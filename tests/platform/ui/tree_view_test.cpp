/*
 * Drives a tree with mouse and keys and compares what its events report, written to a log as
 * "from>to" for the selection and as a word with the handle for clicks. Handles are given in the
 * order of insertion: 甲 is 1, 乙 is 2, and 子, added when 甲 is first expanded, is 3. takeLog()
 * empties the log, so each expectation covers only what came after the one before.
 */
#include "support/trees.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

namespace {

class TreeControl : public testing::Test
{
protected:
    TreeControl()
    {
        tree.setPictures({"Custom039!", "Custom050!"});
        tree.setStatePictures({"Custom038!"});
        for (const char *label : {"甲", "乙"})
            tree.insertLast(0, {.label = label, .picture = 1, .selectedPicture = 2, .children = true});
        tree.onItemExpanding.extend([this](int handle) {
            // The look for a first child keeps a second expansion from adding 子 again.
            if (handle == 1 && tree.firstChild(handle) == 0)
                tree.insertLast(handle, {.label = "子", .picture = 1, .statePicture = 1});
        });
        tree.onSelectionChanged.extend(
            [this](int from, int to) { log << QString("%1>%2").arg(from).arg(to); });
        record(tree.onClicked, "click");
        record(tree.onRightClicked, "right");
        record(tree.onDoubleClicked, "double");
        record(tree.onStatePictureClicked, "state");
        widgets::show(&tree);
    }

    void record(Event<void(int)> &event, const QString &name)
    {
        event.extend([this, name](int handle) { log << name + QString::number(handle); });
    }
    QString takeLog() { return std::exchange(log, {}).join(' '); }

    QStringList log;
    TreeView tree{nullptr};
};

TEST_F(TreeControl, mouseAndKeysReportWhatTheyDo)
{
    trees::clickExpander(&tree, "甲");
    EXPECT_EQ(trees::outline(&tree), "甲[子],乙");
    EXPECT_EQ(takeLog(), "");

    trees::click(&tree, "乙");
    trees::clickStatePicture(&tree, "子");
    trees::rightClick(&tree, "甲");
    widgets::click(tree.viewport(), QPoint(40, tree.viewport()->height() - 5));
    EXPECT_EQ(takeLog(), "0>2 click2 state3 right1");

    widgets::press(Qt::Key_Up);
    widgets::screenshot(&tree, "tree_view");
    trees::clickExpander(&tree, "甲");
    // Up goes from 乙 to 子, the visible item above it; collapsing 甲 then hides 子, and the selection
    // moves to its parent.
    EXPECT_EQ(takeLog(), "2>3 3>1");

    trees::doubleClick(&tree, "甲");
    EXPECT_EQ(takeLog(), "click1 double1");
    EXPECT_TRUE(tree.isItemExpanded(1));
}

TEST_F(TreeControl, deletingMovesTheSelectionAndAnEmptiedTreeCountsFromOne)
{
    tree.expandSubtree(1);
    tree.selectItem(3);
    tree.deleteItem(3);
    tree.deleteItem(1);
    // The selection goes to the parent when 子 is deleted, and on to the sibling 乙 when 甲 is.
    EXPECT_EQ(takeLog(), "0>3 3>1 1>2");
    // Handles of deleted items are not used again, so inserting under 3 fails with 0; only
    // deleteAll() starts the count anew.
    EXPECT_EQ(tree.insertLast(0, {.label = "丙"}), 4);
    EXPECT_EQ(tree.insertLast(3, {}), 0);

    tree.deleteAll();
    EXPECT_EQ(tree.insertLast(0, {.label = "丁"}), 1);
    tree.selectItem(1);
    EXPECT_EQ(takeLog(), "0>1");
}

} // namespace
