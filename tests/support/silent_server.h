#pragma once

#include "support/central_schema.h"
#include "support/private_server.h"
#include "support/program_folder.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

// Operator 9999 signed in to an account set that lies on a private server of the suite's own, with a short
// [database] timeout, for the day when that server stops answering. The test may pause the server; it is
// resumed at the end.
class SilentServerTest : public testing::Test
{
protected:
    static constexpr int timeLimit = 3; // seconds

    SilentServerTest();
    ~SilentServerTest() override;

    // Runs the action with the server stopped, and gives the milliseconds that it took. The busy pointer
    // shows meanwhile.
    qint64 whileSilent(const std::function<void()> &action);
    // Within one time limit, and what it takes to show the message: short of two limits, which a second
    // wait would take at least, however busy the machine.
    static bool isWithinTheLimit(qint64 ms) { return ms < 2 * timeLimit * 1000; }
    // A wait for the server that the pointer did not show would be a whole limit long.
    static bool isBusyMeanwhile(qint64 longestWithout) { return longestWithout < timeLimit * 1000 / 2; }

    TempProgramFolder folder;
    PrivateServer &server;
    CentralSchema &central;
    TestConnection shop; // root in the account set
    ScriptedDialogs dialogs;
    ScriptedDesktop desktop;
};

// Looks at the pointer from a thread of its own, as the user would while the window's thread waits, and
// keeps the longest time that it was not the busy one.
class BusyPointerWatch
{
public:
    BusyPointerWatch();
    BusyPointerWatch(const BusyPointerWatch &) = delete;
    ~BusyPointerWatch();

    // Milliseconds, from the start until now.
    qint64 longestWithout();

private:
    std::atomic<bool> m_done = false;
    std::atomic<qint64> m_longest = 0;
    std::thread m_looking;
};
