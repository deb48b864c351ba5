#pragma once

#include <QProcess>

class TestConnection;

// An upgrade of an account set in a process of its own, as the program started with --upgrade would run
// it, for killing it part-way.
class UpgradeProcess
{
public:
    // The folder's settings name the server.
    UpgradeProcess(const QString &programFolder, const QString &accountSet);
    ~UpgradeProcess() { kill(); }

    // Until one of its statements waits for a lock that `holder` has; false when it ends first.
    [[nodiscard]] bool awaitLockWait(TestConnection &holder);
    void kill(); // at once
    // Its exit code once it has ended by itself; -1 when it has not within minutes.
    int finish();

    // The other side, for main().
    static bool isThisProcess();
    static int work();

private:
    QProcess m_process;
};
