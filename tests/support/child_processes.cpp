/*
 * waitid also succeeds for running children; WNOWAIT leaves ended ones unreaped.
 */
#include "support/child_processes.h"

#include <sys/wait.h>

bool hasChildProcess()
{
    siginfo_t state{};
    return waitid(P_ALL, 0, &state, WEXITED | WNOHANG | WNOWAIT) == 0;
}
