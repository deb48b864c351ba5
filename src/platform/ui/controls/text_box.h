#pragma once

#include "platform/ui/controls/control.h"

#include <QPlainTextEdit>

// A text field of several lines. Tab leaves it.
class TextBox : public Control<QPlainTextEdit>
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent, const QString &text = {});

    QString text() const { return toPlainText(); }
    void setText(const QString &text);

    // Each change, by key or by an input method's commit.
    Event<void()> onEdited;
    // The text has been changed, and the user leaves the field.
    Event<void()> onModified;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_known; // the text as last set or reported
    bool m_edited = false;
};
