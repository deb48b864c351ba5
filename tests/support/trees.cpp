/*
 * Reads a tree as text and clicks its items by label. Each click goes through pointOf(), which
 * finds the item with handleOf() and picks a point at a fixed distance from its left edge.
 */
#include "support/trees.h"

#include "support/widgets.h"

#include <gtest/gtest.h>

namespace trees {

namespace {

// Pixels from the item's left edge.
constexpr int onExpander = -8;
constexpr int onStatePicture = 8;
constexpr int onLabel = 48;

// With an item's left edge at 40, the expander is clicked at 32, the state picture at 48 and the
// label at 88, halfway down the item.
QPoint pointOf(TreeView *tree, const QString &label, int offset)
{
    widgets::settle();
    // Item rectangles are in the viewport's coordinates, which is why the clicks go to the
    // viewport.
    const QRect box = tree->itemRect(handleOf(tree, label));
    EXPECT_FALSE(box.isEmpty()) << "no item in sight: " << qPrintable(label);
    return {box.left() + offset, box.center().y()};
}

} // namespace

QString outline(const TreeView *tree, int parent)
{
    QStringList items;
    for (int child : tree->childItems(parent)) {
        // A childless item gives an empty text below it and so gets no brackets.
        const QString below = outline(tree, child);
        items << tree->item(child)->label + (below.isEmpty() ? "" : '[' + below + ']');
    }
    return items.join(',');
}

int handleOf(const TreeView *tree, const QString &label, int parent)
{
    // Searches depth first: a match under an earlier item wins over a later sibling. As 0 means
    // not found, it lets the search go on.
    for (int child : tree->childItems(parent)) {
        if (const int found = tree->item(child)->label == label ? child : handleOf(tree, label, child))
            return found;
    }
    return 0;
}

void click(TreeView *tree, const QString &label)
{
    widgets::click(tree->viewport(), pointOf(tree, label, onLabel));
}

void doubleClick(TreeView *tree, const QString &label)
{
    widgets::doubleClick(tree->viewport(), pointOf(tree, label, onLabel));
}

void rightClick(TreeView *tree, const QString &label)
{
    widgets::rightClick(tree->viewport(), pointOf(tree, label, onLabel));
}

void rightDoubleClick(TreeView *tree, const QString &label)
{
    widgets::rightDoubleClick(tree->viewport(), pointOf(tree, label, onLabel));
}

void clickExpander(TreeView *tree, const QString &label)
{
    widgets::click(tree->viewport(), pointOf(tree, label, onExpander));
}

void clickStatePicture(TreeView *tree, const QString &label)
{
    widgets::click(tree->viewport(), pointOf(tree, label, onStatePicture));
}

} // namespace trees
