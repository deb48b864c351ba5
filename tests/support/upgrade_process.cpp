/*
 * Runs an upgrade in a second process made from the test's own executable, so that a test can kill
 * it part-way. The parent side starts the child, waits until it hangs on a lock and kills it or
 * takes its exit code. In the child, main() is to ask isThisProcess() and then call work().
 */
#include "support/upgrade_process.h"

#include "context/context.h"
#include "support/child_process.h"
#include "support/scripted.h"
#include "support/test_database.h"
#include "tabrel/install/installation.h"
#include "tabrel/upgrade/f_autoupdate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <csignal>
#include <iostream>

namespace {

constexpr auto option = "--upgrade-set";
constexpr int patience = 60'000;

} // namespace

UpgradeProcess::UpgradeProcess(const QString &programFolder, const QString &accountSet)
{
    child_process::keepApart(m_process);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.setWorkingDirectory(programFolder);
    // The child reads these back by position: the option as argument 1, the account set as
    // argument 2.
    m_process.start(QCoreApplication::applicationFilePath(), {option, accountSet});
}

bool UpgradeProcess::awaitLockWait(TestConnection &holder)
{
    QDeadlineTimer deadline(patience);
    while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // The holder must be connected to the account set, as database() is its own. The pattern
        // matches states such as "Waiting for table metadata lock".
        const Value waiting = holder.value("select count(*) from information_schema.processlist"
                                           " where db = database() and state like 'Waiting for%lock'");
        if (waiting.toInteger() > 0)
            return true;
        // Both the pause between two looks and what lets m_process notice, without an event loop,
        // that the child has ended.
        m_process.waitForFinished(50);
    }
    return false;
}

void UpgradeProcess::kill()
{
    // The destructor calls this too; on a process that has ended, both calls do nothing.
    m_process.kill();
    m_process.waitForFinished(patience);
}

int UpgradeProcess::finish()
{
    // A crash gives -1 just as a timeout does.
    return m_process.waitForFinished(patience) && m_process.exitStatus() == QProcess::NormalExit
               ? m_process.exitCode()
               : -1;
}

bool UpgradeProcess::isThisProcess()
{
    return QCoreApplication::arguments().value(1) == option;
}

int UpgradeProcess::work()
{
    const QString set = QCoreApplication::arguments().value(2);
    requireSuccess(sqlca(), sqlca().connect(installation::connectOptions(set)));
    const ScriptedDialogs dialogs;
    const UpgradeResult result = f_autoupdate();
    std::cout << upgradeMessage(result).toStdString() << std::endl;
    return result.outcome == UpgradeRun::Outcome::Upgraded ? 0 : 1;
}
