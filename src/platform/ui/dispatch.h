#pragma once

#include "platform/db/server_action.h"
#include "platform/ui/key_state.h"

#include <QObject>

#include <functional>

// When posted events run and when closed windows are destroyed. For the ui layer only.
namespace dispatch {

void enqueue(QObject *target, std::function<void()> handler);
void runQueue();
// Has the event loop look at the queue again.
void wake();
// Destroys the object as soon as no handler at all is running.
void retire(QObject *object);
// Drops the queue and destroys what is retired, now.
void reset();

// Marks a running handler.
class HandlerScope
{
public:
    HandlerScope();
    HandlerScope(const HandlerScope &) = delete;
    ~HandlerScope();
};

// Keeps posted events waiting.
class Hold
{
public:
    Hold();
    Hold(const Hold &) = delete;
    ~Hold();
};

// Around an event loop that a handler waits in. The user gets neither that handler's busy pointer nor
// the keys that were down for it, and each event of the loop is an action of its own.
class NestedLoop
{
public:
    NestedLoop();
    ~NestedLoop();

private:
    HandlerScope m_waitingHandler;
    server_action::Pause m_ownActions;
    keystate::Replay m_noKeys{{}};
    bool m_coversPointer;
};

} // namespace dispatch
