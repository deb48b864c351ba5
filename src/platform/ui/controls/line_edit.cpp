#include "platform/ui/controls/line_edit.h"

#include "platform/data/column_values.h"
#include "platform/ui/dialogs.h"

#include <QPointer>

LineEdit::LineEdit(QWidget *parent, const QString &text) : Control(parent, 8)
{
    setText(text);
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_judging)
            m_edited = true;
        else
            onEdited();
    });
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (isModified())
            finishEditing();
    });
}

void LineEdit::finishEditing()
{
    setModified(false);
    onModified();
}

// Whatever the user's action, the text that it leaves is judged as a text column without a limit judges
// it, and only then is the edit told.
bool LineEdit::event(QEvent *event)
{
    static const QSet<QEvent::Type> editing = {QEvent::KeyPress, QEvent::InputMethod, QEvent::ContextMenu,
                                               QEvent::Drop};
    if (!editing.contains(event->type()) || m_judging)
        return Control::event(event);
    const QString before = text();
    const int cursor = cursorPosition();
    const bool wasModified = isModified();
    const QPointer alive(this);
    m_judging = true;
    m_edited = false;
    const bool handled = Control::event(event);
    if (!alive) // a handler has closed the window
        return handled;
    m_judging = false;
    const Column plainText;
    const auto stray = m_edited ? column_values::strayCharacter(plainText, text()) : std::nullopt;
    if (stray) {
        setText(before);
        setCursorPosition(cursor);
        setModified(wasModified);
        m_edited = false;
        // As a cell says it: a tip goes by unseen, and the field would look as if left empty on purpose.
        dialogs::message("提示", "不能输入" + column_values::describe(*stray) + "。", dialogs::Icon::Warning);
        return handled;
    }
    if (const QString settled = column_values::settledText(plainText, text());
        m_edited && settled != text()) {
        const int at = cursorPosition();
        setText(settled);
        setCursorPosition(at);
        setModified(true);
    }
    if (std::exchange(m_edited, false))
        onEdited();
    return handled;
}

#include "moc_line_edit.cpp"
