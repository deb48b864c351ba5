// What the screen shows while the main window or the classic frame waits for a server that has stopped
// answering: a window of the program, under the busy pointer, and nothing that has already gone.

#include "platform/core/ini.h"
#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "support/central_schema.h"
#include "support/commit_cutter.h"
#include "support/private_server.h"
#include "support/program_folder.h"
#include "support/side_program.h"
#include "tabrel/startup/boot_settings.h"
#include "tabrel/startup/tabrel.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

constexpr int timeLimit = 5; // seconds, so that half of it is ample for a first paint on a busy machine
// Much less than the limit, which a wait that the screen did not show would last.
constexpr qint64 briefly = timeLimit * 1000 / 2;
constexpr auto frameTitle = "飞鹊送货单打印软件";
constexpr QPoint noteInTheTree(75, 175); // 送货单, as the frame opens on the whole screen

// On the clock that all processes share.
qint64 now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The program tells what the user sees that the screen does not show: each change of the pointer, and each
// message before its box opens.
void tell(const QString &what)
{
    SideProgram::tell(QString("at %1 %2").arg(now()).arg(what));
}

class PointerReport
{
public:
    PointerReport()
        : m_looking([this] {
              bool busy = false;
              tell("pointer plain");
              for (; !m_done; std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
                  if (const bool waiting = input::pointerShown() == Qt::WaitCursor; waiting != busy) {
                      busy = waiting;
                      tell(busy ? "pointer busy" : "pointer plain");
                  }
              }
          })
    {}
    PointerReport(const PointerReport &) = delete;
    ~PointerReport()
    {
        m_done = true;
        m_looking.join();
    }

private:
    std::atomic<bool> m_done = false;
    std::thread m_looking;
};

class TellingDialogs : public dialogs::Service
{
public:
    TellingDialogs() { dialogs::setService(this); }
    TellingDialogs(const TellingDialogs &) = delete;
    ~TellingDialogs() override { dialogs::setService(nullptr); }

private:
    dialogs::Answer message(const dialogs::Message &message) override
    {
        tell("message " + message.title);
        dialogs::setService(nullptr);
        const dialogs::Answer answer = dialogs::message(message.title, message.text, message.icon,
                                                        message.buttons, message.defaultButton);
        dialogs::setService(this);
        return answer;
    }
    std::optional<QString> chooseFile(FileMode, const dialogs::FileRequest &) override { return {}; }
};

int signInTo(const QString &mainWindow)
{
    const PointerReport pointer;
    const TellingDialogs dialogs;
    tabrel program;
    if (program.open(mainWindow))
        windows::runUntilAllClosed();
    program.close();
    return 0;
}

const SideProgram::Entry mainWindow("main window", [] { return signInTo("w_main2"); });
const SideProgram::Entry classicFrame("classic frame", [] { return signInTo("w_frame"); });

// Looks at the screen from a thread of its own while the test waits for the program.
class ScreenWatch
{
public:
    using Look = std::function<double(const QImage &)>;

    ScreenWatch(const VirtualDisplay &display, Look look)
        : m_looking([this, &display, look = std::move(look)] {
              for (; !m_done; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
                  const qint64 at = now();
                  const double seen = look(display.screen());
                  const std::lock_guard guard(m_lock);
                  m_seen.emplace_back(at, seen);
                  if (at - m_start >= timeLimit * 1000 / 2 && m_shot.isNull())
                      m_shot = display.screen().copy();
              }
          })
    {}
    ScreenWatch(const ScreenWatch &) = delete;
    ~ScreenWatch() { stop(); }

    // What the look gave at each time until now, and the screen in the middle of the time limit.
    std::vector<std::pair<qint64, double>> stop()
    {
        m_done = true;
        if (m_looking.joinable())
            m_looking.join();
        return m_seen;
    }
    QImage midway() const { return m_shot; }

private:
    const qint64 m_start = now();
    std::atomic<bool> m_done = false;
    std::mutex m_lock;
    std::vector<std::pair<qint64, double>> m_seen;
    QImage m_shot;
    std::thread m_looking;
};

// Operator 9999 signs in to the main window or the classic frame in a program of its own, on a display of
// its own, against a server of the test's own with a short time limit.
class WaitsOnScreen : public testing::Test
{
protected:
    WaitsOnScreen()
    {
        central.addAccountSet("测试账套");
        if (!Setting{"database", "timeout"}.set(QString::number(timeLimit)))
            throw std::runtime_error("cannot write the settings");
        boot::write("aly_acc", CentralSchema::account);
        boot::write("user", "9999");
        ini::write(folder.path("reportphset.ini"), "app_env", "tips", "0");
    }
    ~WaitsOnScreen() override { server.resume(); }

    // The sign-in asks the server afresh; what the main window reads first of its modules finds it stopped.
    void stopAtTheModules() { network->hangAt("pub_t_groupfunc"); }

    // Up to the operator's password, which is typed but not entered. The program reaches the server through
    // the network, which can make the server stop as the main window reads its modules.
    void startAndSignIn(const QString &part)
    {
        network.emplace(server.socketPath());
        network->routeProgram();
        side.emplace(part, display, folder.path());
        display.waitForWindow("账号登录");
        display.type(QString(CentralSchema::password) + '\n');
        display.waitForWindow("账套选择");
        display.press("Return");
        display.waitForWindow("操作员登录");
        display.type(CentralSchema::password);
    }

    // The program's reports up to its next message box, which it gives the title of.
    QString awaitMessage()
    {
        for (;;) {
            const QStringList words = side->await("at");
            if (words.size() < 3)
                return {};
            if (words[2] == "pointer")
                m_pointer.emplace_back(words[1].toLongLong(), words.value(3) == "busy");
            else if (words[2] == "message")
                return words.value(3);
        }
    }

    // The longest time between those two that the pointer was not the busy one.
    qint64 longestWithoutBusyPointer(qint64 from, qint64 to) const
    {
        qint64 longest = 0;
        qint64 plainSince = from;
        bool busy = false;
        for (const auto &[at, isBusy] : m_pointer) {
            if (at >= to)
                break;
            if (isBusy == busy)
                continue;
            if (isBusy)
                longest = std::max(longest, std::max(at, from) - plainSince);
            else
                plainSince = std::max(at, from);
            busy = isBusy;
        }
        return busy ? longest : std::max(longest, to - plainSince);
    }

    void expectTheSignInsWaitShown(const QString &part);

    static void keep(const QImage &screen, const QString &name)
    {
        if (const QString folder = qEnvironmentVariable("TABREL_SHOTS"); !folder.isEmpty()) {
            EXPECT_TRUE(QDir().mkpath(folder) && screen.save(folder + '/' + name + ".png"));
        }
    }

    TempProgramFolder folder;
    PrivateServer server;
    CentralSchema central{server.options()};
    VirtualDisplay display;
    std::optional<SideProgram> side;
    std::optional<CommitCutter> network;

private:
    std::vector<std::pair<qint64, bool>> m_pointer;
};

// The longest time that the look saw less than that.
qint64 longestBelow(const std::vector<std::pair<qint64, double>> &seen, double least, qint64 from, qint64 to)
{
    qint64 longest = 0;
    std::optional<qint64> since;
    for (const auto &[at, value] : seen) {
        if (at < from || at > to)
            continue;
        if (value < least && !since)
            since = at;
        if (value >= least && since)
            longest = std::max(longest, at - *std::exchange(since, std::nullopt));
    }
    return since ? std::max(longest, to - *since) : longest;
}

// The share of the screen that a window covers: what is not the black of the bare screen.
double shownShare(const QImage &screen)
{
    int shown = 0;
    int looked = 0;
    for (int y = 4; y < screen.height(); y += 16) {
        for (int x = 4; x < screen.width(); x += 16, ++looked)
            shown += (screen.pixel(x, y) & RGB_MASK) != 0;
    }
    return double(shown) / looked;
}

// The modules are read as the window opens, after the operator's Enter.
void WaitsOnScreen::expectTheSignInsWaitShown(const QString &part)
{
    startAndSignIn(part);
    stopAtTheModules();
    ScreenWatch screen(display, shownShare);
    const qint64 enter = now();
    display.press("Return");
    const QString title = awaitMessage();
    const qint64 told = now();
    const auto seen = screen.stop();
    keep(screen.midway(), QString(part).replace(' ', '_') + "_waiting_at_the_sign_in");
    ASSERT_FALSE(title.isEmpty()) << "no message: " << side->silence().toStdString();

    EXPECT_LT(told - enter, (timeLimit + 2) * 1000);
    EXPECT_LT(longestBelow(seen, 0.9, enter, told), briefly) << "ms without the window on the screen";
    EXPECT_LT(longestWithoutBusyPointer(enter, told), briefly) << "ms with the plain pointer";
}

TEST_F(WaitsOnScreen, theSignInShowsTheMainWindowUnderTheBusyPointerWhileTheModulesCannotBeRead)
{
    expectTheSignInsWaitShown("main window");
}

TEST_F(WaitsOnScreen, theSignInShowsTheClassicFrameUnderTheBusyPointerWhileTheModulesCannotBeRead)
{
    expectTheSignInsWaitShown("classic frame");
}

// The tips, which the frame opens of itself, come once the user has answered the message that its modules
// cannot be read, not over it.
TEST_F(WaitsOnScreen, theClassicFramesTipsComeAfterTheMessageThatItsModulesCannotBeRead)
{
    ini::write(folder.path("reportphset.ini"), "app_env", "tips", "1");
    startAndSignIn("classic frame");
    stopAtTheModules();
    display.press("Return");
    const QString title = awaitMessage();
    ASSERT_FALSE(title.isEmpty()) << "no message: " << side->silence().toStdString();
    display.waitForWindow(title);
    std::this_thread::sleep_for(std::chrono::milliseconds(briefly / 2));
    display.waitForWindow(title);
    keep(display.screen(), "classic_frame_message_of_the_modules");
    network->setServerHung(false);
    display.press("Return");
    display.waitForWindow("欢迎使用");
}

// The share of what the box showed besides its face (its text, icon and buttons) that the screen no longer
// shows there.
double goneShare(const QImage &box, const QImage &there)
{
    QHash<QRgb, int> colours;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x)
            ++colours[box.pixel(x, y)];
    }
    QRgb face = 0;
    for (auto colour = colours.cbegin(); colour != colours.cend(); ++colour) {
        if (colour.value() > colours.value(face))
            face = colour.key();
    }
    int marks = 0;
    int gone = 0;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            if (box.pixel(x, y) == face)
                continue;
            ++marks;
            gone += there.pixel(x, y) != box.pixel(x, y);
        }
    }
    return marks == 0 ? 1 : double(gone) / marks;
}

TEST_F(WaitsOnScreen, theClassicExitShowsTheFrameWithoutTheClosedQuestionWhileItWaits)
{
    startAndSignIn("classic frame");
    display.press("Return");
    display.waitForWindow(frameTitle);
    // A delivery note beside the navigation page, from the function tree.
    const QImage navigation = display.screen().copy();
    display.click(noteInTheTree, 2);
    // The note has opened once the screen has changed and then stayed still a while: a server stopped before
    // then would fail the opening's reads instead of the exit's.
    QImage last = navigation;
    QElapsedTimer still;
    ASSERT_TRUE(VirtualDisplay::waitUntil([&] {
        if (display.screen() != last) {
            last = display.screen().copy();
            still.start();
        }
        return last != navigation && still.hasExpired(1000);
    }));
    keep(display.screen(), "classic_exit_before");
    server.pause();
    display.press("alt+F4");
    ASSERT_EQ(awaitMessage(), "确认") << side->silence().toStdString();
    const QRect place = display.waitForWindow("确认");
    const QImage question = display.screen().copy(place);
    keep(question, "classic_exit_question");

    ScreenWatch screen(display, [&](const QImage &shown) { return goneShare(question, shown.copy(place)); });
    const qint64 yes = now();
    display.press("Return");
    const QString title = awaitMessage();
    const qint64 told = now();
    const auto seen = screen.stop();
    keep(screen.midway(), "classic_exit_waiting");
    EXPECT_EQ(title, "提示") << "the backup's failure";

    EXPECT_LT(told - yes, (timeLimit + 2) * 1000);
    EXPECT_LT(longestBelow(seen, 0.9, yes, told), briefly) << "ms with the closed question on the screen";
    EXPECT_LT(longestWithoutBusyPointer(yes, told), briefly) << "ms with the plain pointer";
}

} // namespace
