/*
 * Tests events called by name and events posted to run later. A name reaches a method of the
 * object or a handler added to that one object. A posted event waits for the event loop, keeps its
 * order, and is dropped when its target has closed or been destroyed. It also carries along the
 * state of the key press that caused it, namely the keys held down and the server failure already
 * met.
 */
#include "platform/ui/events.h"

#include "platform/db/server_action.h"

#include "support/harness.h"
#include "support/logging_window.h"
#include "support/printers.h"
#include "support/widgets.h"

#include <QTest>
#include <errmsg.h>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// Q_INVOKABLE makes the methods findable by name at run time. As Q_OBJECT stands in a .cpp file
// here, the .moc file has to be included at its end.
class Sheet : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE virtual void ue_save() { log << "sheet"; }
    Q_INVOKABLE void ue_fail() { throw std::runtime_error("expected by the test"); }
    QStringList log;
};

// Has no Q_OBJECT: the name is found in the base class and the virtual call leads to this
// override.
class DerivedSheet : public Sheet
{
    void ue_save() override { log << "derived"; }
};

TEST(NamedEvents, AreMembersOrWhatOneObjectAddsAndNothingElse)
{
    DerivedSheet sheet, other;
    EXPECT_TRUE(events::trigger(&sheet, "UE_Save"));
    // Takes the place of the member for this object only: sheet then logs "added" and not
    // "derived" again, while other still runs the member. Letter case does not matter in either
    // call.
    events::add(&sheet, "ue_SAVE", [&] { sheet.log << "added"; });
    events::trigger(&sheet, "ue_save");
    events::trigger(&other, "ue_save");
    EXPECT_EQ(sheet.log, QStringList({"derived", "added"}));
    EXPECT_EQ(other.log, QStringList({"derived"}));

    QWidget widget;
    // deleteLater, destroyed and close are real slots or signals of a QWidget, yet they must not
    // be reachable as events.
    for (const char *name : {"", "ue_nosuch", "deleteLater", "destroyed", "close"})
        EXPECT_FALSE(events::has(&widget, name) || events::trigger(&widget, name)) << name;
    EXPECT_FALSE(events::trigger(nullptr, "ue_save"));

    // The exception must not leave trigger(), which still returns true because the event exists.
    harness::expectFailedHandlers();
    EXPECT_TRUE(events::trigger(&sheet, "ue_fail"));
}

TEST(PostedEvents, RunInOrderAndNotForAClosedWindowOrADestroyedObject)
{
    QStringList log, ran;
    auto *window = widgets::open(std::make_unique<LoggingWindow>(log, "a"));
    auto gone = std::make_unique<QObject>();
    events::post(window, [&] {
        ran << "first";
        // Queued while "first" runs, so it comes after "second", which was already waiting.
        events::post(window, [&] {
            ran << "third";
            // The field belongs to the window that closes on the next line, so this must never
            // run.
            events::post(window->field, [&] { ran << "closed"; });
            window->close();
        });
    });
    events::post(gone.get(), [&] { ran << "destroyed"; });
    events::post(window->field, [&] { ran << "second"; });
    gone.reset();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return ran.size() >= 3; }));
    // Gives the events that should have been dropped a chance to show up before the log is
    // compared.
    settle();
    EXPECT_EQ(ran, QStringList({"first", "second", "third"}));
}

TEST(PostedEvents, GoOnInsideAModalWindowThatOneOfThemOpens)
{
    QStringList log;
    QObject target;
    events::post(&target,
                 [&] { windows::open(std::make_unique<LoggingWindow>(log, "modal", Window::Kind::Modal)); });
    // The first event does not return while its modal window is open. This one has to run inside
    // that window's loop, or nothing would close it.
    events::post(&target, [] { windows::all().last()->close(); });
    EXPECT_TRUE(waitUntil([&] { return log.contains("modal closed"); }));
}

TEST(PostedEvents, StillSeeTheKeyThatCausedThem)
{
    QStringList log;
    auto *window = widgets::open(std::make_unique<LoggingWindow>(log, "a"));
    const auto bothDown = [] { return input::isKeyDown(Qt::Key_F12) && input::isKeyDown(Qt::Key_Control); };
    bool seen = false;
    window->onKey.replace([&](const KeyPress &press) {
        // Posts twice over, since the state of the keys has to pass from one posted event to the
        // next.
        if (press.key == Qt::Key_F12)
            events::post(window, [&] { events::post(window, [&] { seen = bothDown(); }); });
        return true;
    });
    QTest::keyClick(window->field, Qt::Key_F12, Qt::ControlModifier); // released before anything posted runs
    EXPECT_FALSE(seen || input::isKeyDown(Qt::Key_F12) || input::isKeyDown(Qt::Key_Control));
    settle();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(bothDown());
}

// What a key posts is part of its action, however late it runs: the lost server that the key met is met there
// too, and told of no more. The next key is an action of its own.
TEST(PostedEvents, AreOfTheActionThatPostedThem)
{
    QStringList log;
    auto *window = widgets::open(std::make_unique<LoggingWindow>(log, "a"));
    const DbError lost = DbError::reported(CR_SERVER_LOST, "Lost connection");
    QStringList seen;
    // Notes whether the current action has met a failure and whether the lost server is still to
    // be told. Asking counts as telling, so a second look in the same action gives 0.
    const auto look = [&] {
        seen << QString("met %1, to be told %2")
                    .arg(server_action::failure().has_value())
                    .arg(server_action::toBeTold(lost));
    };
    window->onKey.replace([&](const KeyPress &press) {
        if (press.key == Qt::Key_F12) {
            events::post(window, [&] {
                // Posted before look() is called below but run after it, so it gives the third
                // entry. The key handler itself gives the first, and F11, a new action, the
                // fourth.
                events::post(window, look);
                look();
            });
            server_action::noteFailure(lost);
        }
        look();
        return true;
    });
    QTest::keyClick(window->field, Qt::Key_F12);
    settle();
    QTest::keyClick(window->field, Qt::Key_F11);
    EXPECT_EQ(seen, (QStringList{"met 1, to be told 1", "met 1, to be told 0", "met 1, to be told 0",
                                 "met 0, to be told 1"}));
}

TEST(PostedEvents, RunBeforeTheNextKeyOfAFastTypist)
{
    QStringList log;
    auto *window = widgets::open(std::make_unique<LoggingWindow>(log, "a"));
    auto *next = units::make<LineEdit>({32, 200, 640, 88}, window);
    next->show();
    events::post(window, [&] { next->setFocus(); });
    // Sent to the window and not to a widget, so the focus at the time of delivery decides. The
    // posted setFocus() must have run by then for the 7 to reach the second field.
    QTest::keyClick(window->windowHandle(), '7');
    EXPECT_EQ(next->text(), "7");
}

} // namespace

#include "events_test.moc"
