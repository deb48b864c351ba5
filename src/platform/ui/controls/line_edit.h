#pragma once

#include "platform/ui/controls/control.h"

#include <QLineEdit>

// A one-line text field.
class LineEdit : public Control<QLineEdit>
{
    Q_OBJECT

public:
    explicit LineEdit(QWidget *parent, const QString &text = {});

    // Each change, by key or by an input method's commit.
    Event<void()> onEdited;
    // The text has been changed, and the user presses Enter or leaves the field.
    Event<void()> onModified;

protected:
    virtual void finishEditing();
};
