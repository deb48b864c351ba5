#pragma once

class QWidget;

// Brings a window onto the screen as it now is, from within a handler that keeps the thread busy. What
// the user has typed or clicked meanwhile is dropped; posted events and timers wait.
void paintWhileBusy(QWidget *window);
