#pragma once

#include "platform/ui/controls/control.h"

#include <QFrame>

// A plain area: the base of controls that are made of other controls, or that paint themselves.
class Panel : public Control<QFrame>
{
    Q_OBJECT

public:
    explicit Panel(QWidget *parent = nullptr) : Panel(parent, -1) {}

    void setBordered(bool bordered);

    Event<void()> onClicked;
    Event<void()> onDoubleClicked;
    Event<void()> onRightClicked;
    // In layout units. A hidden panel hears of its size when it is shown.
    Event<void(int, int)> onResized{this, &Panel::resized};

protected:
    Panel(QWidget *parent, int textPadding);

    virtual void resized(int /*width*/, int /*height*/) {}

    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
