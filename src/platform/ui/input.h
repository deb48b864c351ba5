#pragma once

#include <QKeyEvent>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

// A key press. The keypad's Enter arrives as Qt::Key_Return, and Shift+Tab as Qt::Key_Tab with Shift.
struct KeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;

    static KeyPress of(const QKeyEvent &event);
};

namespace input {

// Also for Qt::Key_Shift, Key_Control and Key_Alt. An event that a key's handler posted still sees that
// key as down, however soon it was released.
bool isKeyDown(Qt::Key key);
// In layout units, relative to the widget.
QPoint pointerPosition(const QWidget *widget);
// The pointer that the program shows over all its windows, in place of their own. Pushed and popped on the
// window's thread; what is shown can be asked from any thread, for one that watches a window that waits.
void pushPointer(Qt::CursorShape shape);
void popPointer();
std::optional<Qt::CursorShape> pointerShown();

} // namespace input

// Shows the busy pointer while it lives.
class WaitPointer
{
public:
    WaitPointer();
    WaitPointer(const WaitPointer &) = delete;
    ~WaitPointer();
};

// Holds a widget's painting back while it lives.
class RedrawLock
{
public:
    explicit RedrawLock(QWidget *widget);
    RedrawLock(const RedrawLock &) = delete;
    ~RedrawLock();

private:
    QPointer<QWidget> m_widget;
};
