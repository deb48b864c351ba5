/*
 * Wraps a combo box so that its events come from the user's choice or confirmed typing, and counts
 * items from 1 where Qt counts from 0.
 */
#include "platform/ui/controls/drop_down_list.h"

#include "platform/ui/pictures.h"

#include <QLineEdit>

DropDownList::DropDownList(QWidget *parent, const QStringList &items) : Control(parent)
{
    setMaxVisibleItems(15);
    for (const QString &item : items)
        append(item);
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Otherwise leaving the field later would raise onModified() a second time for the same
        // change.
        if (lineEdit())
            lineEdit()->setModified(false);
        onSelectionChanged(index + 1);
        onModified();
    });
}

int DropDownList::append(const QString &text, const QString &picture)
{
    // Qt selects the first item added to an empty list, so the selection is put back. The text
    // comes after it, as setting the index replaces what was typed.
    const int selected = currentIndex();
    const QString shown = currentText();
    addItem(pictures::icon(picture), text);
    setCurrentIndex(selected);
    setEditText(shown);
    return count();
}

void DropDownList::setText(const QString &text)
{
    setCurrentIndex(findText(text));
    setEditText(text);
}

void DropDownList::allowTyping()
{
    if (isEditable())
        return;
    setEditable(true);
    setInsertPolicy(NoInsert);
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!lineEdit()->isModified())
            return;
        lineEdit()->setModified(false);
        onModified();
    });
}

void DropDownList::showPopup()
{
    // The handler may fill the list, so the count is taken afterwards.
    onDropDown();
    if (count() > 0)
        Control::showPopup();
}

QRect DropDownList::fitted(const QRect &pixels) const
{
    return {pixels.topLeft(), QSize(pixels.width(), font().pixelSize() + 9)};
}

#include "moc_drop_down_list.cpp"
