#include "platform/ui/application.h"
#include "support/clerk.h"
#include "support/harness.h"
#include "support/restore_process.h"
#include "support/side_program.h"
#include "support/upgrade_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Unless a real display is asked for, the tests get a screen of a shop computer's size without one. Under
// QT_SCALE_FACTOR its pixels are that many times as dense, and the windows keep their size.
void chooseDisplay(QTemporaryFile &screenFile)
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen") != "offscreen" || !screenFile.open())
        return;
    const double scale = std::max(1.0, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    screenFile.write(QString(R"({"windowFrameMargins": false, "screens": [{"name": "screen", "x": 0, "y": 0,
        "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                         .arg(qRound(1366 * scale))
                         .arg(qRound(768 * scale))
                         .toUtf8());
    screenFile.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screenFile.fileName().toLocal8Bit());
}

QtMessageHandler printMessage = nullptr;

// That platform remarks on every keyboard grab and size hint that it has no use for.
void dropPlatformRemarks(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.startsWith("This plugin does not support"))
        printMessage(type, context, text);
}

int run(int argc, char **argv)
{
    Application application(argc, argv);
    const auto poolDone = qScopeGuard([] { QThreadPool::globalInstance()->waitForDone(); });
    if (Clerk::isThisProcess())
        return Clerk::work();
    if (SideProgram::isThisProcess())
        return SideProgram::work();
    if (UpgradeProcess::isThisProcess())
        return UpgradeProcess::work();
    if (RestoreProcess::isThisProcess())
        return RestoreProcess::work();
    harness::install();
    return RUN_ALL_TESTS();
}

// The leak check of a sanitized build stops every thread and reads what it holds. At exit it would run
// after the libraries' own teardown, while Qt's detached threads may still be ending (a wait for one returns
// before the system has ended it), and on a loaded machine it has been seen to crash there. So it runs
// here, once the program is done and its last thread is the only one left.
void checkForLeaks()
{
    const QDir threads("/proc/self/task");
    const QDeadlineTimer patience(10'000);
    while (threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1 && !patience.hasExpired())
        QThread::msleep(5);
#ifdef __SANITIZE_ADDRESS__
    __lsan_do_leak_check();
#endif
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryFile screenFile;
    chooseDisplay(screenFile);
    printMessage = qInstallMessageHandler(dropPlatformRemarks);
    const int status = run(argc, argv);
    checkForLeaks();
    return status;
}
