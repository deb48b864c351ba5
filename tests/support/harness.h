#pragma once

#include <QWidget>

#include <functional>

// What holds for every test: no handler may throw, nothing may wait for a user, no other program is
// started, and no window is left for the next test.
namespace harness {

// Adds those checks to GoogleTest's listeners.
void install();

// This many more handlers must throw during the current test.
void expectFailedHandlers(int count = 1);

// Behind widgets::inNextModal() and inNextMenu().
enum class Blocker { Modal, Menu };
void arm(Blocker blocker, std::function<void(QWidget &)> action);
QString describe(const QWidget &window);

} // namespace harness
