/*
 * Turns a drag with the left button into onPressed, an onDragged for each move while the drag flag
 * is set, and onReleased.
 */
#include "quillon/frame/u_splitbar.h"

#include "platform/ui/geometry.h"

#include <QMouseEvent>

u_splitbar::u_splitbar(QWidget *window) : Panel(window)
{
    setCursor(Qt::SizeHorCursor);
    setBackground(colors::buttonFace);
}

void u_splitbar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    m_dragging = true;
    grabMouse();
    onPressed();
}

void u_splitbar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Taken relative to the parent, not the bar, so the value holds even if a handler moves the
    // bar during the drag.
    const QPoint inWindow = units::fromScreen(parentWidget(), event->globalPosition().toPoint());
    onDragged(inWindow.x());
}

void u_splitbar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    releaseMouse();
    onReleased();
}

#include "moc_u_splitbar.cpp"
