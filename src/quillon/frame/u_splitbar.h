#pragma once

#include "platform/core/event.h"
#include "platform/ui/controls/panel.h"

// The bar between the classic frame's tree and its sheets. It holds the mouse from the press to the
// release, wherever the pointer goes meanwhile.
class u_splitbar : public Panel
{
    Q_OBJECT

public:
    explicit u_splitbar(QWidget *window);

    bool dragging() const { return m_dragging; }

    Event<void()> onPressed;
    Event<void(int)> onDragged; // the pointer's x in the window, in layout units
    Event<void()> onReleased;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_dragging = false;
};
