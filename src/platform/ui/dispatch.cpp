/*
 * Runs posted handlers one at a time from the event loop, and destroys retired objects once the
 * handlers that may still use them have ended. enqueue() stores a handler with the keys and the
 * server action of that moment, and runNext() restores both around it. A Hold or an open menu
 * keeps the queue waiting.
 */
#include "platform/ui/dispatch.h"

#include "platform/core/event.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"

#include <QApplication>
#include <QMenu>

#include <deque>
#include <utility>

namespace dispatch {

namespace {

struct Posted {
    QPointer<QObject> target;
    std::function<void()> handler;
    keystate::Keys keys;
    server_action::Handle action; // the one that posted it
};

std::deque<Posted> queue;
QList<QPointer<QObject>> retired;
int runningHandlers = 0;
int holds = 0;
bool wakePending = false;
bool sweepPending = false;

bool canRun()
{
    return !queue.empty() && holds == 0 && !qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

void runNext()
{
    // Taken off the queue before it runs, since the handler may open a nested loop that works on
    // the same queue.
    const Posted next = std::move(queue.front());
    queue.pop_front();
    wake(); // the rest goes on inside a modal window that this one opens
    const Window *window = Window::of(next.target);
    if (!next.target || (window && window->hasClosed()))
        return;
    const HandlerScope running;
    const keystate::Replay keys(next.keys);
    const server_action::Join partOf(next.action);
    runGuarded(next.handler);
}

void destroyRetired()
{
    // Each entry leaves the list before its object is deleted, as a destructor may retire further
    // objects. An object already gone is null here, and deleting null does nothing.
    while (!retired.isEmpty())
        delete retired.takeFirst().data();
}

void sweepSoon()
{
    if (retired.isEmpty() || std::exchange(sweepPending, true))
        return;
    const auto sweep = [] {
        sweepPending = false;
        if (runningHandlers <= 1) // the delivery of this very call is one
            destroyRetired();
    };
    QMetaObject::invokeMethod(qApp, sweep, Qt::QueuedConnection);
}

} // namespace

void enqueue(QObject *target, std::function<void()> handler)
{
    queue.push_back({target, std::move(handler), keystate::keysDown(), server_action::current()});
    wake();
}

void runQueue()
{
    while (canRun())
        runNext();
}

void wake()
{
    if (queue.empty() || std::exchange(wakePending, true))
        return;
    // What these events post waits for the next round, so that painting gets its turn.
    const auto runRound = [] {
        wakePending = false;
        // The count is taken once: with three waiting, a fourth that the first one posts is left
        // for the next round.
        for (size_t left = queue.size(); left > 0 && canRun(); --left)
            runNext();
    };
    QMetaObject::invokeMethod(qApp, runRound, Qt::QueuedConnection);
}

void retire(QObject *object)
{
    retired << object;
    sweepSoon();
}

void reset()
{
    destroyRetired();
    queue.clear();
    keystate::forget();
}

HandlerScope::HandlerScope()
{
    ++runningHandlers;
}

HandlerScope::~HandlerScope()
{
    if (--runningHandlers == 0)
        sweepSoon();
}

Hold::Hold()
{
    ++holds;
}

Hold::~Hold()
{
    --holds;
    wake();
}

NestedLoop::NestedLoop() : m_coversPointer(QGuiApplication::overrideCursor() != nullptr)
{
    keystate::forget();
    // m_coversPointer remembers this push, so that the destructor pops only what was pushed.
    if (m_coversPointer)
        input::pushPointer(Qt::ArrowCursor);
}

NestedLoop::~NestedLoop()
{
    if (m_coversPointer)
        input::popPointer();
}

} // namespace dispatch
