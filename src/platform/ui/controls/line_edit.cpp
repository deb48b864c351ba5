#include "platform/ui/controls/line_edit.h"

LineEdit::LineEdit(QWidget *parent, const QString &text) : Control(parent, 8)
{
    setText(text);
    connect(this, &QLineEdit::textEdited, this, [this] { onEdited(); });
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

#include "moc_line_edit.cpp"
