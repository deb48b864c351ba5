#pragma once

#include <QProcess>
#include <QString>

// The choice of an account set in a process of its own, as a clerk's program makes it after a crash: it
// checks the set and answers 是 to the restore that it is offered, and once the restore's last box is open
// it says so and waits there, to be killed as a program killed at that box.
class RestoreProcess
{
public:
    // The folder's settings name the server.
    RestoreProcess(const QString &programFolder, const QString &accountSet, const QString &title);
    ~RestoreProcess() { kill(); }

    // The text of the box that it has opened at the end of its restore; empty when it ends first.
    QString awaitEndBox();
    void kill(); // at once

    // The other side, for main().
    static bool isThisProcess();
    static int work();

private:
    QProcess m_process;
};
