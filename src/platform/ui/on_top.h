#pragma once

#include <QWidget>

#include <functional>

// Lists and pickers that a window shows over its own controls. Esc closes the one shown last before the
// window or any of its controls hears the key, so that a key meant for an open list never acts on the window
// beneath it; only with nothing open over it does Esc reach the window. The window's shortcuts and toolbar
// wait for it in the same way: the first press settles what is open, as the list's own keys would.
namespace on_top {

// For as long as the widget lives: while it is shown, Esc in its window calls close(), which hides it.
// take(), where given, takes the row that the user has highlighted, as Enter would, and says whether there
// was one.
void add(QWidget *shown, std::function<void()> close, std::function<bool()> take = {});

// For the key dispatch: whether a plain Esc sent to the receiver meets something open over its window, which
// close() then closes.
bool isOpenOver(const QWidget &receiver);
void close(const QWidget &receiver);
// For a shortcut or a toolbar button: takes the highlighted row of what is open over the receiver's window,
// or else closes it.
void settle(const QWidget &receiver);

} // namespace on_top
