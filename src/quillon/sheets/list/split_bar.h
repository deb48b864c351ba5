#pragma once

#include "platform/core/event.h"

#include <QWidget>

// The upright bar between a tree and a list. It can be dragged between a tenth and half of its parent's
// width.
class SplitBar : public QWidget
{
public:
    explicit SplitBar(QWidget *parent);

    Event<void()> onReleased;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setDragging(bool dragging);

    bool ib_isdragging = false;
};
