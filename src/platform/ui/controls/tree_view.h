#pragma once

#include "platform/ui/controls/control.h"

#include <QTreeWidget>

#include <optional>

struct TreeItem {
    QString label;
    QString data;
    // Places in the tree's picture lists, from 1; 0 or a place beyond the list shows none.
    int picture = 0;
    int selectedPicture = 0;
    int statePicture = 0;
    bool children = false; // shows the expander before any child is there
    bool bold = false;
    // Where the item stands, as item() finds it; inserting or changing an item leaves them alone.
    int handle = 0;
    bool expanded = false;
    bool selected = false;
};

// A tree whose items are known by handles. These count from 1, and start again when the tree is emptied.
// 0 is no item, and as a parent the top level. A call with a handle of no item fails quietly.
// Unlike other controls, a tree also reports the selecting and expanding that is done in code.
class TreeView : public Control<QTreeWidget>
{
    Q_OBJECT

public:
    explicit TreeView(QWidget *parent);

    void setPictures(const QStringList &names);
    void setStatePictures(const QStringList &names);
    void setStatePictures(const QList<QIcon> &icons);

    // Each gives the new item's handle, or 0.
    int insertFirst(int parent, const TreeItem &item);
    int insertLast(int parent, const TreeItem &item);
    int insertSorted(int parent, const TreeItem &item);
    int insertAfter(int parent, int sibling, const TreeItem &item);
    // With all below it. A selection in there goes to a neighbour, or else to the parent.
    bool deleteItem(int handle);
    void deleteChildren(int parent);
    void deleteAll() { deleteChildren(0); }

    std::optional<TreeItem> item(int handle) const;
    bool changeItem(int handle, const std::function<void(TreeItem &)> &change);
    int level(int handle) const; // 1 at the top
    int parentItem(int handle) const;
    int firstChild(int parent) const;
    QList<int> childItems(int parent) const;
    QRect itemRect(int handle) const; // pixels of the viewport, from the item's first picture on

    int selectedItem() const;
    bool selectItem(int handle); // also brings it into sight
    bool isItemExpanded(int handle) const;
    void expandItem(int handle);
    void expandSubtree(int handle);
    void collapseItem(int handle);
    void sortSubtree(int handle); // every level below the item, by label

    // The place to insert the children of an item that has none yet.
    Event<void(int)> onItemExpanding{this, &TreeView::itemExpanding};
    Event<void(int, int)> onSelectionChanged{this, &TreeView::selectionMoved}; // old and new item
    Event<void(int)> onClicked; // after the selection has moved there
    Event<void(int)> onDoubleClicked;
    Event<void(int)> onRightClicked{this, &TreeView::rightClicked}; // moves no selection
    Event<void(int)> onRightDoubleClicked;                          // after its two right clicks
    Event<void(int)> onStatePictureClicked;                         // in place of onClicked and of selecting

protected:
    virtual void itemExpanding(int /*handle*/) {}
    virtual void selectionMoved(int /*oldHandle*/, int /*newHandle*/) {}
    virtual void rightClicked(int /*handle*/) {}

    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    class Node;
    class Painter;

    QTreeWidgetItem *parentNode(int handle) const;
    int insertAt(int parent, int position, const TreeItem &item);
    void discard(QTreeWidgetItem *node);
    bool holdsSelection(int handle) const;
    int itemUnder(const QPoint &point) const;
    bool isOnStatePicture(int handle, const QPoint &point) const;
    void reportExpansion(int handle);
    void reportSelection();

    QHash<int, Node *> m_nodes;
    QList<QIcon> m_pictures;
    QList<QIcon> m_statePictures;
    int m_lastHandle = 0;
    int m_reportedSelection = 0;
    int m_pressedItem = 0;
};
