/*
 * Polls during each test for a modal window or menu that waits for a user, with a timer that also
 * fires inside their nested event loops. look() finds the blocker and takes an armed action or the
 * standing one for it; serve() runs that in a later turn of the event loop and dismisses what is
 * still open. A blocker that nothing serves fails the test and is dismissed. The start of a test
 * notes the count of failed handlers, and its end compares the count and empties the armed list.
 */
#include "support/harness.h"

#include "context/context.h"
#include "platform/core/event.h"
#include "platform/ui/window_host.h"
#include "support/scripted.h"
#include "support/widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace harness {

namespace {

constexpr int patience = 15000; // milliseconds for a window that the test may be serving by other means

struct Action {
    Blocker blocker;
    std::function<void(QWidget &)> run;
    qsizetype depth; // how many actions were running when it was armed
};

QList<Action> armed;
std::function<void(QWidget &)> standingAction;
QList<QPointer<QWidget>> served; // by the actions that are running
int expectedFailures = 0;
bool locksReported = false;

std::optional<Action> takeAction(Blocker blocker)
{
    // The deepest action wins, and among equals the first in the list. If the test arms A and B,
    // and A arms C while it runs, B has depth 0 and C has 1, so the next window gets C.
    qsizetype best = -1;
    for (qsizetype index = 0; index < armed.size(); ++index) {
        if (armed[index].blocker == blocker && (best < 0 || armed[index].depth > armed[best].depth))
            best = index;
    }
    if (best >= 0)
        return armed.takeAt(best);
    return standingAction ? std::optional(Action{blocker, standingAction, 0}) : std::nullopt;
}

void serve(const QPointer<QWidget> &blocker, const Action &action)
{
    // This may close or delete the window, hence the check that follows.
    widgets::settle();
    if (blocker && blocker->isVisible()) {
        runGuarded([&] { action.run(*blocker); });
        if (action.blocker == Blocker::Modal)
            widgets::settle();
    } else {
        ADD_FAILURE() << "the window closed before the test could act in it";
    }
    if (blocker && blocker->isVisible()) {
        // A menu may stay open after its action, a modal window may not. Both are dismissed, or
        // the code that opened them would go on waiting.
        EXPECT_TRUE(action.blocker == Blocker::Menu) << "left open: " << qPrintable(describe(*blocker));
        dismiss(blocker);
    }
    // Not earlier: look() skips what is listed here, and arm() takes the depth from the count.
    served.removeOne(blocker);
}

class Listener : public testing::EmptyTestEventListener
{
public:
    Listener()
    {
        QObject::connect(&m_watch, &QTimer::timeout, [this] { look(); });
    }

private:
    void OnTestStart(const testing::TestInfo &) override
    {
        expectedFailures = failedHandlerCount();
        locksReported = false;
        m_desktop.emplace();
        m_watch.start(2);
    }

    void OnTestEnd(const testing::TestInfo &) override
    {
        m_watch.stop();
        // Before the checks, so that a handler that throws while the windows go is still counted.
        widgets::destroyWindows();
        // The exchange also empties the list, so a leftover action cannot serve a window of the
        // next test.
        EXPECT_EQ(std::exchange(armed, {}).size(), 0) << "an expected modal window or menu never opened";
        EXPECT_EQ(failedHandlerCount(), expectedFailures) << "handlers that threw; see stderr";
        EXPECT_TRUE(m_desktop->started.isEmpty() && m_desktop->opened.isEmpty())
            << "something was started without a ScriptedDesktop";
        m_desktop.reset();
    }

    void look()
    {
        // A menu can lie over a modal window, so it comes first. Other popups, such as a combo
        // box's list, do not count.
        QWidget *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QWidget *blocker = menu ? menu : QApplication::activeModalWidget();
        if (blocker)
            expectNoLocks(describe(*blocker));
        const bool isSubmenu = menu && qobject_cast<QMenu *>(menu->parent());
        if (!blocker || isSubmenu || served.contains(blocker)) {
            m_unserved = nullptr;
        } else if (const auto action = takeAction(menu ? Blocker::Menu : Blocker::Modal)) {
            served << blocker;
            // Not from here: this timer would stand still for as long as the action runs.
            QTimer::singleShot(0, [target = QPointer(blocker), action] { serve(target, *action); });
        } else if (std::exchange(m_unserved, blocker) != blocker) {
            // The first look only starts the clock. At the next one, about 2 ms later, a dialog
            // already fails, while other windows and menus have until patience runs out.
            m_waiting.start();
        } else if (qobject_cast<QDialog *>(blocker) || m_waiting.hasExpired(patience)) {
            ADD_FAILURE() << "waiting for a user: " << qPrintable(describe(*blocker));
            dismiss(blocker);
        }
    }

    QTimer m_watch;
    QPointer<QWidget> m_unserved;
    QElapsedTimer m_waiting;
    std::optional<ScriptedDesktop> m_desktop;
};

} // namespace

void install()
{
    // GoogleTest owns the listener from here on and deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new Listener);
}

void expectFailedHandlers(int count)
{
    expectedFailures += count;
}

void expectNoLocks(const QString &waitingIn)
{
    if (sqlca().hasPendingWrites() && !std::exchange(locksReported, true))
        ADD_FAILURE() << "database locks are held while waiting for the user: " << qPrintable(waitingIn);
}

void arm(Blocker blocker, std::function<void(QWidget &)> action, bool first)
{
    // Going to the front only wins among actions of the same depth, as takeAction() prefers a
    // deeper one.
    armed.insert(first ? 0 : armed.size(), Action{blocker, std::move(action), served.size()});
}

void serveUnexpected(std::function<void(QWidget &)> action)
{
    standingAction = std::move(action);
}

void dismiss(QWidget *blocker)
{
    // For a menu, popups are hidden until none is left, since submenus may be stacked on it.
    if (auto *window = qobject_cast<Window *>(blocker))
        WindowHost::finish(*window);
    else if (auto *dialog = qobject_cast<QDialog *>(blocker))
        dialog->reject();
    else
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->hide();
}

QString describe(const QWidget &window)
{
    const auto *box = qobject_cast<const QMessageBox *>(&window);
    return QString("%1 \"%2\" %3")
        .arg(window.metaObject()->className(), window.windowTitle(), box ? box->text() : "");
}

} // namespace harness
