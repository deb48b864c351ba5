#pragma once

#include "platform/ui/controls/control.h"

#include <QPlainTextEdit>

// A text field of several lines. Tab leaves it. A key, a paste, a drop or an input method's commit that
// would bring in a character that a text of lines cannot hold is refused, with a message that names it.
class TextBox : public Control<QPlainTextEdit>
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent, const QString &text = {});

    QString text() const;
    void setText(const QString &text);

    // Each change, by key or by an input method's commit.
    Event<void()> onEdited;
    // The text has been changed, and the user leaves the field.
    Event<void()> onModified;

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool refuses(const QString &inserted) const;

    QString m_known; // the text as last set or reported
    bool m_edited = false;
};
