/*
 * Lets a test measure how the program behaves while its database server gives no answer. The first
 * fixture to need it makes one private server with an account set, which later fixtures in the
 * process share. The constructor signs in there with a short timeout and fills the context;
 * whileSilent() then pauses the server around an action while a second thread watches the pointer.
 */
#include "support/silent_server.h"

#include "context/context.h"
#include "platform/core/settings.h"
#include "support/widgets.h"
#include "tabrel/install/installation.h"

#include <QElapsedTimer>
#include <QGuiApplication>

namespace {

constexpr Setting timeout{"database", "timeout"};

struct SilentInstallation {
    SilentInstallation()
    {
        const TempProgramFolder forItsSettings;
        central = std::make_unique<CentralSchema>(server.options());
        accountSet = central->addAccountSet("测试账套");
    }

    // Declared before the schema that is built from its options, so it is destroyed after it.
    PrivateServer server;
    std::unique_ptr<CentralSchema> central;
    QString accountSet;
};

SilentInstallation &ownServer()
{
    static SilentInstallation made;
    return made;
}

ConnectOptions accountSetAsRoot()
{
    ConnectOptions root = ownServer().server.options();
    root.database = ownServer().accountSet;
    return root;
}

} // namespace

SilentServerTest::SilentServerTest()
    : server(ownServer().server), central(*ownServer().central), shop(accountSetAsRoot())
{
    resetContext();
    central.writeSettings();
    if (!timeout.set(QString::number(timeLimit)))
        throw std::runtime_error("cannot write the settings");
    requireSuccess(sqlca(), sqlca().connect(installation::connectOptions(ownServer().accountSet)));
    Context &state = context();
    state.gs_path = folder.path();
    state.gs_inipath = folder.path("config.ini");
    state.gs_account = CentralSchema::account;
    state.gs_zt_mc = "测试账套";
    state.gs_userid = "9999";
    state.gs_roleid = "0000";
}

SilentServerTest::~SilentServerTest()
{
    // Resumes first, since the shared server outlives this fixture and the steps below may need
    // its answer.
    server.resume();
    widgets::destroyWindows();
    sqlca().disconnect();
    resetContext();
}

qint64 SilentServerTest::whileSilent(const std::function<void()> &action)
{
    server.pause();
    BusyPointerWatch pointer;
    QElapsedTimer taken;
    taken.start();
    action();
    const qint64 ms = taken.elapsed();
    // Taken before the server resumes, so that the watch covers the silence and not what follows.
    const qint64 withoutBusyPointer = pointer.longestWithout();
    server.resume();
    EXPECT_TRUE(isBusyMeanwhile(withoutBusyPointer)) << withoutBusyPointer << " ms without the busy pointer";
    return ms;
}

// The thread starts in the initialiser list and uses m_done and m_longest at once, so the class
// must declare both before m_looking.
BusyPointerWatch::BusyPointerWatch()
    : m_looking([this] {
          QElapsedTimer without;
          without.start();
          for (; !m_done; std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
              const QCursor *shown = QGuiApplication::overrideCursor();
              // The wait pointer restarts the clock, so the result is the longest single stretch
              // without it: 40 ms, busy, then 30 ms gives about 40, not 70.
              if (shown && shown->shape() == Qt::WaitCursor)
                  without.start();
              else
                  m_longest = std::max(m_longest.load(), without.elapsed());
          }
      })
{}

BusyPointerWatch::~BusyPointerWatch()
{
    longestWithout();
}

qint64 BusyPointerWatch::longestWithout()
{
    // The join makes the result final. A second call, as from the destructor, finds nothing to
    // join.
    m_done = true;
    if (m_looking.joinable())
        m_looking.join();
    return m_longest;
}
