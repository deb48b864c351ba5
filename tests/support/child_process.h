#pragma once

#include <QProcess>

#include <csignal>

// The programs that a test keeps running beside it (its database servers, its display, its side programs)
// live in a session of their own. In the test's process group, whatever signals that group would reach
// them too: a shell's fg or kill of the job, and the system's SIGHUP and SIGCONT when the group is orphaned
// while a member is stopped. A server that the test has stopped would wake in the middle of its silence,
// and the display would reset. Each of them still ends with the test.
namespace child_process {

// It gets the signal when the test ends first: a program that tidies up on SIGTERM can be given that.
void keepApart(QProcess &process, int deathSignal = SIGKILL);

// Sends the signal to that one process. An id of 0 or less, which is what a QProcess gives for a program
// that is not running, would signal the test's whole process group or every process there is: it is never
// sent. Empty when it was sent, or else why not.
[[nodiscard]] QString signal(qint64 process, int number);

} // namespace child_process
