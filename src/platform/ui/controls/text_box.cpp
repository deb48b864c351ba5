#include "platform/ui/controls/text_box.h"

#include "platform/data/column_values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/held_text.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

TextBox::TextBox(QWidget *parent, const QString &text) : Control(parent)
{
    setTabChangesFocus(true);
    document()->setDocumentMargin(2);
    setText(text);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (std::exchange(m_known, this->text()) == this->text())
            return;
        m_edited = true;
        onEdited();
    });
}

QString TextBox::text() const
{
    return heldText(*document());
}

void TextBox::setText(const QString &text)
{
    const QSignalBlocker silent(this);
    setPlainText(text);
    m_known = this->text();
    m_edited = false;
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    Control::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && std::exchange(m_edited, false))
        onModified();
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // A control character is a key's command, as Ctrl+V, Enter or Backspace, which its own road judges.
    const QString typed = event->text();
    const bool isCharacter = !typed.isEmpty() && typed.front().unicode() >= 0x20 &&
                             typed.front() != u'\x7f' && !event->modifiers().testFlag(Qt::ControlModifier);
    if (isCharacter && refuses(typed))
        return;
    Control::keyPressEvent(event);
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (refuses(event->commitString())) {
        QInputMethodEvent nothing;
        Control::inputMethodEvent(&nothing);
        return;
    }
    Control::inputMethodEvent(event);
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText() && refuses(source->text()))
        return;
    Control::insertFromMimeData(source);
}

// Judged as a text column of several lines judges its text, over the whole text that would follow, so that a
// character that had been allowed before does not hold back the next edit.
bool TextBox::refuses(const QString &inserted) const
{
    if (inserted.isEmpty())
        return false;
    Column lines;
    lines.multiLine = true;
    const QTextCursor cursor = textCursor();
    const QString before = text();
    const QString after = QString(before).replace(cursor.selectionStart(),
                                                  cursor.selectionEnd() - cursor.selectionStart(), inserted);
    const auto stray = column_values::strayCharacter(lines, after);
    if (!stray || column_values::strayCharacter(lines, before))
        return false;
    dialogs::message("提示", "不能输入" + column_values::describe(*stray) + "。", dialogs::Icon::Warning);
    return true;
}

#include "moc_text_box.cpp"
