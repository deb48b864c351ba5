#include "platform/ui/controls/text_box.h"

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

#include "moc_text_box.cpp"
