#pragma once

class QWidget;

// A close that the user asks of a window while the program cannot answer, as while a statement waits for
// the server, reaches the program only afterwards, when the box that tells of the wait may already block
// the window, and would be lost. It is kept instead, and carried out, with the window's usual question, as
// soon as nothing blocks the window any more.
namespace kept_close {

// Watches the window manager's close requests; the application installs it once.
void install();

// Tells that the user interface's thread has ended a wait, during which the program did not answer.
void waitEnded();

// Keeps a close that the program could not carry out at once; the same window is kept once.
void keep(QWidget *window);

} // namespace kept_close
