#pragma once

#include "platform/ui/controls/control.h"

#include <QComboBox>

// A drop-down list. Items count from 1, and 0 is none. It is one line high, whatever height it is given.
class DropDownList : public Control<QComboBox>
{
    Q_OBJECT

public:
    explicit DropDownList(QWidget *parent, const QStringList &items = {});

    // Gives the new item's number. Nothing becomes selected by it.
    int append(const QString &text, const QString &picture = {});
    int selectedItem() const { return currentIndex() + 1; }
    void selectItem(int item) { setCurrentIndex(item - 1); }
    QString text() const { return currentText(); }
    // Selects the item with that text, or none; a list that allows typing shows the text in any case.
    void setText(const QString &text);
    void allowTyping();

    Event<void(int)> onSelectionChanged;
    // Another text has been chosen, or typed and then confirmed by Enter or by leaving the field.
    Event<void()> onModified;
    // The list is about to open, by the mouse or the keyboard; a list that is still empty then stays shut.
    Event<void()> onDropDown;

    QRect fitted(const QRect &pixels) const override;
    void showPopup() override;
};
