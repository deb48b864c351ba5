#pragma once

#include "support/central_schema.h"
#include "support/private_server.h"
#include "support/program_folder.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <functional>

// Operator 9999 signed in to an account set that lies on a private server of the suite's own, with a short
// [database] timeout, for the day when that server stops answering. The test may pause the server; it is
// resumed at the end.
class SilentServerTest : public testing::Test
{
protected:
    static constexpr int timeLimit = 3; // seconds

    SilentServerTest();
    ~SilentServerTest() override;

    // Runs the action with the server stopped, and gives the milliseconds that it took.
    qint64 whileSilent(const std::function<void()> &action);
    // Within one time limit, and what it takes to show the message.
    static bool isWithinTheLimit(qint64 ms) { return ms < (timeLimit + 2) * 1000; }

    TempProgramFolder folder;
    PrivateServer &server;
    CentralSchema &central;
    TestConnection shop; // root in the account set
    ScriptedDialogs dialogs;
    ScriptedDesktop desktop;
};
