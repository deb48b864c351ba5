/*
 * Reports its size in layout units, and turns a press and a release inside the panel into a click
 * by its button.
 */
#include "platform/ui/controls/panel.h"

#include <QMouseEvent>

Panel::Panel(QWidget *parent, int textPadding) : Control(parent, textPadding) {}

void Panel::setBordered(bool bordered)
{
    setFrameStyle(bordered ? StyledPanel : NoFrame);
}

void Panel::resizeEvent(QResizeEvent *)
{
    const QSize size = units::geometry(this).size();
    onResized(size.width(), size.height());
}

void Panel::mousePressEvent(QMouseEvent *)
{
    m_pressed = true;
}

void Panel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!std::exchange(m_pressed, false) || !rect().contains(event->pos()))
        return;
    if (event->button() == Qt::LeftButton)
        onClicked();
    else if (event->button() == Qt::RightButton)
        onRightClicked();
}

void Panel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a double click here and not to mousePressEvent(), so its
    // release raises no second click.
    m_pressed = false;
    if (event->button() == Qt::LeftButton)
        onDoubleClicked();
}

#include "moc_panel.cpp"
