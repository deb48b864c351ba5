/*
 * A left press starts the drag, mouse moves shift the bar inside its parent, and the release ends
 * the drag and fires onReleased, on which the list sheet lays out its panes.
 */
#include "quillon/sheets/list/split_bar.h"

#include "platform/ui/geometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

SplitBar::SplitBar(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
}

void SplitBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setDragging(true);
}

void SplitBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!ib_isdragging)
        return;
    // The position counts from the bar, which moves itself, so it is mapped to the parent. In a
    // parent 4000 wide the bar stays between 400 and 2000.
    const int pointer = units::fromPixelsX(mapToParent(event->pos()).x());
    const int room = units::geometry(parentWidget()).width();
    units::move(this, std::clamp(pointer, room / 10, room / 2), units::geometry(this).y());
}

void SplitBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setDragging(false);
    onReleased();
}

void SplitBar::paintEvent(QPaintEvent *)
{
    if (ib_isdragging)
        QPainter(this).fillRect(rect(), Qt::black);
}

void SplitBar::setDragging(bool dragging)
{
    ib_isdragging = dragging;
    raise();
    update();
}
