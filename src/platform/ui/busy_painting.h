#pragma once

class QWidget;

// Brings a window onto the screen as it now is, from within a handler that keeps the thread busy. What
// the user has typed or clicked meanwhile is dropped, unless it was meant for that window and that window is
// to take it; posted events and timers wait.
void paintWhileBusy(QWidget *window, bool takesInput = false);

// Hands that window the clicks and keys that have waited for it, from within a handler that keeps the
// thread busy, so that the user can press its buttons. Input for every other window is dropped; posted
// events and timers wait.
void serveInputWhileBusy(QWidget *window);
