#include "support/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace child_process {

void keepApart(QProcess &process, int deathSignal)
{
    // A test that has ended before the child asked to die with it is no longer its parent.
    process.setChildProcessModifier([test = getpid(), deathSignal] {
        setsid();
        prctl(PR_SET_PDEATHSIG, deathSignal);
        if (getppid() != test)
            _exit(127);
    });
}

QString signal(qint64 process, int number)
{
    if (process <= 0)
        return QString("no process to send %1 to (the id is %2), so it is not sent")
            .arg(strsignal(number))
            .arg(process);
    if (::kill(pid_t(process), number) != 0)
        return QString("%1 cannot be sent to process %2: %3")
            .arg(strsignal(number))
            .arg(process)
            .arg(std::strerror(errno));
    return {};
}

} // namespace child_process
