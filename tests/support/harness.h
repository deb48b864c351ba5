#pragma once

#include <QWidget>

#include <functional>

// What holds for every test: no handler may throw, nothing may wait for a user, no database lock is held
// when it is the user's turn, no other program is started, and no window is left for the next test.
namespace harness {

// Adds those checks to GoogleTest's listeners.
void install();

// This many more handlers must throw during the current test.
void expectFailedHandlers(int count = 1);

// Fails the test, once, if sqlca() has writes or locks pending. It is called wherever the program would wait
// for its user: in scripted boxes, in modal windows and menus, and between two inputs.
void expectNoLocks(const QString &waitingIn);

// Behind widgets::inNextModal() and inNextMenu().
enum class Blocker { Modal, Menu };
// `first`: before those armed already, for a window that comes up before theirs.
void arm(Blocker blocker, std::function<void(QWidget &)> action, bool first = false);
// Serves every modal window and menu for which nothing is armed, until it is replaced by an empty one.
void serveUnexpected(std::function<void(QWidget &)> action);
void dismiss(QWidget *blocker); // without asking it
QString describe(const QWidget &window);

} // namespace harness
