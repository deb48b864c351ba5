/*
 * Follows the application's input events to know which keys are down. Keys held by the user and
 * keys lent by a Replay are two separate sets, which keysDown() joins. Forgetting clears only the
 * first.
 */
#include "platform/ui/key_state.h"

#include "platform/ui/input.h"

#include <utility>

namespace keystate {

namespace {

Keys held;
Keys replayed;

void set(Qt::Key key, bool down)
{
    if (down)
        held.insert(key);
    else
        held.remove(key);
}

// A modifier may have been pressed or released while another program had the keyboard.
void takeModifiers(const QInputEvent &event)
{
    set(Qt::Key_Shift, event.modifiers() & Qt::ShiftModifier);
    set(Qt::Key_Control, event.modifiers() & Qt::ControlModifier);
    set(Qt::Key_Alt, event.modifiers() & Qt::AltModifier);
}

} // namespace

void track(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto &key = static_cast<const QKeyEvent &>(event);
        // The key itself is set after the modifiers, so for Shift, Control or Alt its own press or
        // release decides, whatever the event's flags say.
        takeModifiers(key);
        set(KeyPress::of(key).key, event.type() == QEvent::KeyPress);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        takeModifiers(static_cast<const QInputEvent &>(event));
        break;
    case QEvent::ApplicationDeactivate:
        forget();
        break;
    default:
        break;
    }
}

Keys keysDown()
{
    return held + replayed;
}

void forget()
{
    held.clear();
}

// Replaces the keys of an outer Replay rather than adding to them, and the destructor brings them
// back. Nested ones must therefore end in reverse order.
Replay::Replay(Keys keys) : m_before(std::exchange(replayed, std::move(keys))) {}

Replay::~Replay()
{
    replayed = m_before;
}

} // namespace keystate
