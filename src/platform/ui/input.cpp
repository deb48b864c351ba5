/*
 * Brings key events into one form, answers questions about keys and pointer, and ties the busy
 * pointer and the hold on painting to a scope. Pushed pointers are kept in a list beside Qt's own
 * stack, used on the window's thread only. Its top is copied into an atomic, which is what other
 * threads read.
 */
#include "platform/ui/input.h"

#include "platform/ui/geometry.h"
#include "platform/ui/key_state.h"

#include <QGuiApplication>

#include <atomic>
#include <vector>

namespace {

// No cursor shape has this value, as Qt's start at 0.
constexpr int none = -1;
std::vector<Qt::CursorShape> pushed;
std::atomic<int> shown = none;

} // namespace

KeyPress KeyPress::of(const QKeyEvent &event)
{
    // Without the keypad flag, a digit from the keypad equals the same digit from the main row.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Enter)
        return {Qt::Key_Return, modifiers};
    if (event.key() == Qt::Key_Backtab)
        return {Qt::Key_Tab, modifiers | Qt::ShiftModifier};
    return {Qt::Key(event.key()), modifiers};
}

bool input::isKeyDown(Qt::Key key)
{
    // track() stores keys as KeyPress::of() gives them, so the keypad's Enter is held as Return.
    return keystate::keysDown().contains(key == Qt::Key_Enter ? Qt::Key_Return : key);
}

QPoint input::pointerPosition(const QWidget *widget)
{
    return units::fromScreen(widget, QCursor::pos());
}

void input::pushPointer(Qt::CursorShape shape)
{
    QGuiApplication::setOverrideCursor(shape);
    pushed.push_back(shape);
    shown = shape;
}

void input::popPointer()
{
    QGuiApplication::restoreOverrideCursor();
    if (!pushed.empty())
        pushed.pop_back();
    // After a nested push and pop the outer shape is shown again.
    shown = pushed.empty() ? none : int(pushed.back());
}

std::optional<Qt::CursorShape> input::pointerShown()
{
    const int shape = shown;
    return shape == none ? std::nullopt : std::optional(Qt::CursorShape(shape));
}

WaitPointer::WaitPointer()
{
    input::pushPointer(Qt::WaitCursor);
}

WaitPointer::~WaitPointer()
{
    input::popPointer();
}

RedrawLock::RedrawLock(QWidget *widget)
{
    // Of nested locks only the outermost acts.
    if (widget && !widget->testAttribute(Qt::WA_ForceUpdatesDisabled)) {
        // Stays null under an outer lock, so the inner one's end does not resume painting too
        // early.
        m_widget = widget;
        widget->setUpdatesEnabled(false);
    }
}

RedrawLock::~RedrawLock()
{
    if (m_widget)
        m_widget->setUpdatesEnabled(true);
}
