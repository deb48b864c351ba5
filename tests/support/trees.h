#pragma once

#include "platform/ui/controls/tree_view.h"

// Reading and clicking a tree, by the labels of its items.
namespace trees {

// The loaded items, each followed by its children in brackets: "root[a[a1],b]".
QString outline(const TreeView *tree, int parent = 0);
// The first loaded item with this label; 0 when there is none.
int handleOf(const TreeView *tree, const QString &label, int parent = 0);

// These fail the test when the item is not in sight.
void click(TreeView *tree, const QString &label);
void doubleClick(TreeView *tree, const QString &label);
void rightClick(TreeView *tree, const QString &label);
void rightDoubleClick(TreeView *tree, const QString &label);
void clickExpander(TreeView *tree, const QString &label);
void clickStatePicture(TreeView *tree, const QString &label);

} // namespace trees
