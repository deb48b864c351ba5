#pragma once

#include <functional>

class QWidget;

// Brings a window onto the screen as it now is, from within a handler that keeps the thread busy. What
// the user has typed or clicked meanwhile is dropped, unless it was meant for that window and that window is
// to take it; posted events and timers wait.
void paintWhileBusy(QWidget *window, bool takesInput = false);

// Paints what the display has asked for since, such as a window that another one no longer covers, from
// within a handler that keeps the thread busy. The user's input is dropped; posted events and timers wait.
void servePaintWhileBusy();

// Hands that window the clicks and keys that have waited for it, from within a handler that keeps the
// thread busy, so that the user can press its buttons. Input for every other window is dropped; posted
// events and timers wait.
void serveInputWhileBusy(QWidget *window);

// Runs `wait`, which waits for something outside in an event loop of its own that takes the user's input,
// and lets that input reach this window only, as serveInputWhileBusy() does; posted events wait.
void serveInputWhileWaiting(QWidget *window, const std::function<void()> &wait);
