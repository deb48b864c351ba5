/*
 * Makes Return click the button itself, while other keys go on to the base class.
 */
#include "platform/ui/controls/button.h"

Button::Button(QWidget *parent, const QString &text) : Clickable(parent, text, 6) {}

void Button::keyPressEvent(QKeyEvent *event)
{
    if (KeyPress::of(*event).key == Qt::Key_Return)
        click();
    else
        Clickable::keyPressEvent(event);
}

#include "moc_button.cpp"
