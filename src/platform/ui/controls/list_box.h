#pragma once

#include "platform/ui/controls/control.h"

#include <QListWidget>

// A list of texts, each perhaps with a picture. Items count from 1, and 0 is none.
class ListBox : public Control<QListWidget>
{
    Q_OBJECT

public:
    explicit ListBox(QWidget *parent, const QStringList &items = {});

    // Gives the new item's number.
    int append(const QString &text, const QString &picture = {});
    int selectedItem() const;
    void selectItem(int item);
    QString text() const; // of the selected item

    Event<void(int)> onSelectionChanged;
    Event<void(int)> onDoubleClicked;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void reportChangeFrom(int item);
};
