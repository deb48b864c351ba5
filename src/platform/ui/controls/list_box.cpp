/*
 * Wraps Qt's list so that items count from 1 and a change of selection by key or mouse is
 * reported. The input handlers note the selected item, let the base class act, and pass the old
 * number to a comparison that raises the event if it differs.
 */
#include "platform/ui/controls/list_box.h"

#include "platform/ui/pictures.h"

ListBox::ListBox(QWidget *parent, const QStringList &items) : Control(parent)
{
    setIconSize({16, 16});
    addItems(items);
    connect(this, &QListWidget::doubleClicked, this,
            [this](const QModelIndex &index) { onDoubleClicked(index.row() + 1); });
}

int ListBox::append(const QString &text, const QString &picture)
{
    addItem(new QListWidgetItem(pictures::icon(picture), text));
    return count();
}

// Qt makes the first row current when the list gets the focus, without selecting it.
int ListBox::selectedItem() const
{
    return selectedItems().isEmpty() ? 0 : row(selectedItems().first()) + 1;
}

void ListBox::selectItem(int item)
{
    // Item 0 asks for row -1, which does not exist: the old selection is cleared and no row takes
    // its place.
    setCurrentRow(item - 1, QItemSelectionModel::ClearAndSelect);
}

QString ListBox::text() const
{
    return selectedItem() > 0 ? item(selectedItem() - 1)->text() : QString();
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    const int before = selectedItem();
    Control::keyPressEvent(event);
    reportChangeFrom(before);
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    const int before = selectedItem();
    Control::mousePressEvent(event);
    reportChangeFrom(before);
}

void ListBox::mouseMoveEvent(QMouseEvent *event)
{
    const int before = selectedItem();
    Control::mouseMoveEvent(event);
    reportChangeFrom(before);
}

void ListBox::reportChangeFrom(int item)
{
    if (selectedItem() != item)
        onSelectionChanged(selectedItem());
}

#include "moc_list_box.cpp"
