#pragma once

#include "platform/ui/controls/control.h"

#include <QLineEdit>

// A one-line text field. It holds no control character and none that turns the direction of the text:
// a key, an input method's commit, a paste or a drop that would bring one in is undone, with a message
// that says which character it was and where, and a tab becomes a blank.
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
    bool event(QEvent *event) override;

private:
    bool m_judging = false; // an action of the user's is being carried out
    bool m_edited = false;
};
