/*
 * Shows a tree whose items callers know by integer handles, with 0 for the invisible root or for
 * none. m_nodes leads from a handle to its node, and the node carries its handle as data, so that
 * what Qt hands back can be traced to it. Selection by key or through selectItem() ends in
 * reportSelection(), which raises the event if the item differs from the last one reported.
 * Expanding raises onItemExpanding, whose handler may add children.
 */
#include "platform/ui/controls/tree_view.h"

#include "platform/core/collation.h"
#include "platform/ui/pictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int itemHeight = 22;
constexpr int pictureSize = 16;
constexpr int pictureSlot = pictureSize + 4;
constexpr int handleRole = Qt::UserRole;

QList<QIcon> iconsOf(const QStringList &names)
{
    QList<QIcon> icons;
    for (const QString &name : names)
        icons << pictures::icon(name);
    return icons;
}

// Null gives 0, and so does the invisible root, which carries no handle. A top-level item thus has
// parent 0.
int handleOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, handleRole).toInt() : 0;
}

} // namespace

// A node that keeps its whole TreeItem beside what Qt stores. The expanded and selected flags in
// it may be out of date; TreeView::item() takes them from the node.
class TreeView::Node : public QTreeWidgetItem
{
public:
    Node(int handle, const TreeItem &initial)
    {
        setData(0, handleRole, handle);
        set(initial);
    }

    void set(const TreeItem &changed)
    {
        item = changed;
        setText(0, item.label);
        // An item that claims children shows an expander before the first one has been added.
        setChildIndicatorPolicy(item.children ? ShowIndicator : DontShowIndicatorWhenChildless);
        // Weight and pictures are not among Qt's data for the node, so a change of them alone
        // would not repaint it.
        emitDataChanged();
    }

    // Used by sortChildren(). It compares as insertSorted() does, so both give the same order.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        return collation::compare(item.label, other.text(0)) < 0;
    }

    TreeItem item;
};

// Gives an item its weight, and its state picture and picture side by side as one decoration.
class TreeView::Painter : public QStyledItemDelegate
{
public:
    explicit Painter(TreeView *tree) : QStyledItemDelegate(tree), m_tree(*tree) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A font taller than the usual row still gets its full height.
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                std::max(itemHeight, option.fontMetrics.height())};
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const TreeItem item = m_tree.item(index.data(handleRole).toInt()).value_or(TreeItem());
        option->font.setBold(item.bold);
        option->fontMetrics = QFontMetrics(option->font);
        option->state &= ~QStyle::State_HasFocus;

        const int picture = option->state & QStyle::State_Selected ? item.selectedPicture : item.picture;
        // Numbers count from 1, so 0 looks up index -1, for which value() gives a null icon that
        // is dropped below.
        QList<QIcon> icons{m_tree.m_statePictures.value(item.statePicture - 1),
                           m_tree.m_pictures.value(picture - 1)};
        icons.removeIf([](const QIcon &icon) { return icon.isNull(); });
        if (!icons.isEmpty())
            decorate(*option, icons);
    }

private:
    void decorate(QStyleOptionViewItem &option, const QList<QIcon> &icons) const
    {
        // Two icons take 20 + 16 = 36 pixels in width, one takes 16.
        const QSize size(int(icons.size() - 1) * pictureSlot + pictureSize, pictureSize);
        QPixmap strip(size * m_tree.devicePixelRatio());
        strip.setDevicePixelRatio(m_tree.devicePixelRatio());
        strip.fill(Qt::transparent);
        QPainter painter(&strip);
        for (int i = 0; i < icons.size(); ++i)
            icons[i].paint(&painter, i * pictureSlot, 0, pictureSize, pictureSize);
        painter.end();

        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = size;
        option.icon = QIcon(strip);
        // Without a pixmap for the selected state, Qt would make one itself and tint the pictures.
        option.icon.addPixmap(strip, QIcon::Selected);
    }

    const TreeView &m_tree;
};

TreeView::TreeView(QWidget *parent) : Control(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIndentation(pictureSize);
    setMouseTracking(true);
    // mouseDoubleClickEvent() does the expanding; with Qt's own as well, the item would be toggled
    // twice.
    setExpandsOnDoubleClick(false);
    setItemDelegate(new Painter(this));
    setTextElideMode(Qt::ElideRight);

    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *node) { reportExpansion(handleOf(node)); });
    // A selected item that disappears inside a collapsed one hands its selection to that one.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *node) {
        if (holdsSelection(handleOf(node)))
            selectItem(handleOf(node));
    });
}

void TreeView::setPictures(const QStringList &names)
{
    m_pictures = iconsOf(names);
    viewport()->update();
}

void TreeView::setStatePictures(const QStringList &names)
{
    setStatePictures(iconsOf(names));
}

void TreeView::setStatePictures(const QList<QIcon> &icons)
{
    m_statePictures = icons;
    viewport()->update();
}

// Null means an unknown handle, by which insertAt() refuses the parent.
QTreeWidgetItem *TreeView::parentNode(int handle) const
{
    return handle == 0 ? invisibleRootItem() : m_nodes.value(handle);
}

// A position below 0 appends.
int TreeView::insertAt(int parent, int position, const TreeItem &item)
{
    QTreeWidgetItem *above = parentNode(parent);
    if (!above)
        return 0;
    // A handle is not given out again while the tree holds items; discard() restarts the count
    // once it is empty.
    const int handle = ++m_lastHandle;
    auto *node = new Node(handle, item);
    // Registered before it enters the tree, so that the delegate can look it up as soon as the
    // view knows of it.
    m_nodes.insert(handle, node);
    above->insertChild(position < 0 ? above->childCount() : position, node);
    return handle;
}

int TreeView::insertFirst(int parent, const TreeItem &item)
{
    return insertAt(parent, 0, item);
}

int TreeView::insertLast(int parent, const TreeItem &item)
{
    return insertAt(parent, -1, item);
}

int TreeView::insertSorted(int parent, const TreeItem &item)
{
    const QList<int> siblings = childItems(parent);
    // Expects siblings that are already sorted. The first one that sorts after the label marks the
    // place, so equal labels keep their order of insertion: "b" among "a", "b", "c" gets position
    // 2. If none sorts after it, the position is the count, which appends.
    const auto following = std::ranges::find_if(siblings, [&](int sibling) {
        return collation::compare(item.label, m_nodes[sibling]->item.label) < 0;
    });
    return insertAt(parent, int(following - siblings.begin()), item);
}

int TreeView::insertAfter(int parent, int sibling, const TreeItem &item)
{
    const int position = int(childItems(parent).indexOf(sibling));
    // An unknown sibling has to be caught here: -1 + 1 would insert at the front.
    return position < 0 ? 0 : insertAt(parent, position + 1, item);
}

bool TreeView::deleteItem(int handle)
{
    if (!m_nodes.contains(handle))
        return false;
    int selection = selectedItem();
    if (holdsSelection(handle)) {
        const QList<int> siblings = childItems(parentItem(handle));
        const qsizetype position = siblings.indexOf(handle);
        // The next sibling takes over, else the previous one, else the parent. Among 4, 7 and 9,
        // deleting 7 selects 9, and deleting 9 selects 7. This is worked out before discard(),
        // while the siblings can still be asked.
        selection = siblings.value(position + 1, siblings.value(position - 1, parentItem(handle)));
    }
    discard(m_nodes[handle]);
    selectItem(selection);
    return true;
}

void TreeView::deleteChildren(int parent)
{
    // With parent 0, holdsSelection() is false; the selected item then goes with the rest, and
    // selectItem() finds no node for it.
    const int selection = holdsSelection(parent) ? parent : selectedItem();
    for (int child : childItems(parent))
        discard(m_nodes[child]);
    selectItem(selection);
}

void TreeView::discard(QTreeWidgetItem *node)
{
    // Takes the handles of the whole subtree out of m_nodes first, since deleting the node frees
    // its descendants too and would leave dangling pointers in the map.
    for (QList<QTreeWidgetItem *> left{node}; !left.isEmpty();) {
        const QTreeWidgetItem *next = left.takeLast();
        m_nodes.remove(handleOf(next));
        for (int i = 0; i < next->childCount(); ++i)
            left << next->child(i);
    }
    delete node;
    // The reported selection is reset with the count: a new item may get the same handle again,
    // and its selection would otherwise pass for no change.
    if (m_nodes.isEmpty())
        m_lastHandle = m_reportedSelection = 0;
}

// Climbs from the selected item towards the root, so the item itself counts as well as its
// ancestors. With no selection, or for handle 0, the climb ends at 0 and the answer is false.
bool TreeView::holdsSelection(int handle) const
{
    int item = selectedItem();
    while (item != 0 && item != handle)
        item = parentItem(item);
    return item != 0;
}

std::optional<TreeItem> TreeView::item(int handle) const
{
    const Node *node = m_nodes.value(handle);
    if (!node)
        return std::nullopt;
    // The caller gets a copy, with the handle and both flags read from the node at this moment.
    TreeItem found = node->item;
    found.handle = handle;
    found.expanded = node->isExpanded();
    found.selected = node->isSelected();
    return found;
}

bool TreeView::changeItem(int handle, const std::function<void(TreeItem &)> &change)
{
    std::optional<TreeItem> changed = item(handle);
    if (!changed)
        return false;
    change(*changed);
    // Writes back what the node displays. A handle, expanded or selected value altered by the
    // callback does not act on the tree.
    m_nodes[handle]->set(*changed);
    return true;
}

int TreeView::level(int handle) const
{
    // A top-level item is at level 1 and its child at 2; handle 0 or an unknown one gives 0, which
    // ends the recursion.
    return m_nodes.contains(handle) ? level(parentItem(handle)) + 1 : 0;
}

int TreeView::parentItem(int handle) const
{
    const Node *node = m_nodes.value(handle);
    return node ? handleOf(node->parent()) : 0;
}

int TreeView::firstChild(int parent) const
{
    const QTreeWidgetItem *above = parentNode(parent);
    return above ? handleOf(above->child(0)) : 0;
}

QList<int> TreeView::childItems(int parent) const
{
    QList<int> handles;
    if (const QTreeWidgetItem *above = parentNode(parent)) {
        for (int i = 0; i < above->childCount(); ++i)
            handles << handleOf(above->child(i));
    }
    return handles;
}

QRect TreeView::itemRect(int handle) const
{
    return visualItemRect(m_nodes.value(handle));
}

int TreeView::selectedItem() const
{
    return handleOf(selectedItems().value(0));
}

// An unknown handle leaves the selection as it is. Choosing the item already selected scrolls to
// it but raises no event.
bool TreeView::selectItem(int handle)
{
    Node *node = m_nodes.value(handle);
    if (!node)
        return false;
    setCurrentItem(node, 0, QItemSelectionModel::ClearAndSelect);
    scrollToItem(node);
    reportSelection();
    return true;
}

void TreeView::reportSelection()
{
    const int selected = selectedItem();
    // The new handle is stored before the handler runs, so a handler that selects another item
    // reports its change from there. Going from 3 to 5 passes 3 and 5.
    if (selected != m_reportedSelection)
        onSelectionChanged(std::exchange(m_reportedSelection, selected), selected);
}

bool TreeView::isItemExpanded(int handle) const
{
    const Node *node = m_nodes.value(handle);
    return node && node->isExpanded();
}

void TreeView::expandItem(int handle)
{
    Node *node = m_nodes.value(handle);
    if (!node || (!node->item.children && node->childCount() == 0))
        return;
    // Qt signals an expansion only when it finds the item collapsed.
    if (node->isExpanded())
        reportExpansion(handle);
    else
        node->setExpanded(true);
}

// An item that is still childless stays collapsed, so that it can be expanded again.
void TreeView::reportExpansion(int handle)
{
    // The item is already open when the handler runs. If the handler deletes it, the two calls
    // below find no node and do nothing.
    onItemExpanding(handle);
    if (firstChild(handle) == 0)
        collapseItem(handle);
}

void TreeView::expandSubtree(int handle)
{
    if (!m_nodes.contains(handle))
        return;
    // Expanding comes first, because its handler may add the very children that are walked next.
    expandItem(handle);
    for (int child : childItems(handle))
        expandSubtree(child);
}

void TreeView::collapseItem(int handle)
{
    if (Node *node = m_nodes.value(handle))
        node->setExpanded(false);
}

void TreeView::sortSubtree(int handle)
{
    Node *node = m_nodes.value(handle);
    if (!node || node->childCount() == 0)
        return;
    node->sortChildren(0, Qt::AscendingOrder);
    for (int child : childItems(handle))
        sortSubtree(child);
}

// Not the expander, nor the room left of it.
int TreeView::itemUnder(const QPoint &point) const
{
    const int handle = handleOf(itemAt(point));
    return itemRect(handle).contains(point) ? handle : 0;
}

bool TreeView::isOnStatePicture(int handle, const QPoint &point) const
{
    const Node *node = m_nodes.value(handle);
    // The state picture comes first in the strip, so it owns the item's leftmost 20 pixels. There
    // is no check on the left: callers pass a point that itemUnder() has already placed in the
    // item.
    return node && !m_statePictures.value(node->item.statePicture - 1).isNull() &&
           point.x() < itemRect(handle).left() + pictureSlot;
}

void TreeView::keyPressEvent(QKeyEvent *event)
{
    Control::keyPressEvent(event);
    // The base class has moved the selection by now, without going through selectItem().
    reportSelection();
}

void TreeView::mousePressEvent(QMouseEvent *event)
{
    const int handle = itemUnder(event->pos());
    m_pressedItem = handle;
    // The other buttons select nothing, but the pressed item is kept for the release, which may
    // make it a right click.
    if (event->button() != Qt::LeftButton)
        return;
    if (isOnStatePicture(handle, event->pos())) {
        // Forgotten so that the release does not raise onClicked as well.
        m_pressedItem = 0;
        onStatePictureClicked(handle);
    } else if (handle != 0) {
        selectItem(handle);
    } else {
        Control::mousePressEvent(event); // perhaps on an expander
    }
}

// Dragging selects nothing.
void TreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        Control::mouseMoveEvent(event);
}

void TreeView::mouseReleaseEvent(QMouseEvent *event)
{
    const int handle = std::exchange(m_pressedItem, 0);
    if (handle == 0 || handle != itemUnder(event->pos()))
        return;
    if (event->button() == Qt::LeftButton)
        onClicked(handle);
    else if (event->button() == Qt::RightButton)
        onRightClicked(handle);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int handle = itemUnder(event->pos());
    if (event->button() == Qt::RightButton && handle != 0) {
        // Qt delivers the second press here alone. Handling it as a press lets its release raise
        // onRightClicked again.
        mousePressEvent(event);
        onRightDoubleClicked(handle);
        return;
    }
    // Quick clicks on a state picture or an expander thus count one by one.
    if (event->button() != Qt::LeftButton || handle == 0 || isOnStatePicture(handle, event->pos())) {
        mousePressEvent(event);
        return;
    }
    if (isItemExpanded(handle))
        collapseItem(handle);
    else
        expandItem(handle);
    // The first release has set m_pressedItem back to 0, so the second one raises no further
    // onClicked.
    onDoubleClicked(handle);
}

// The mouse selects through selectItem(), and no key takes the selection away.
QItemSelectionModel::SelectionFlags TreeView::selectionCommand(const QModelIndex &index,
                                                               const QEvent *event) const
{
    // A call without an event, as for a current item set in code, counts as not by mouse and
    // selects.
    const bool byMouse = event && event->isPointerEvent();
    return index.isValid() && !byMouse ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

#include "moc_tree_view.cpp"
