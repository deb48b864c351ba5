/*
 * Checks the life of windows: the order of their events, focus, modal results, refused closes,
 * keys, size and place, and the end of the program's loop. Most tests open LoggingWindows that
 * write to the fixture's log, and takeLog() empties it, so that an expectation sees only what
 * happened since. For modal windows a handler is set with inNextModal before the call that opens
 * the window, because that call returns only after the window has closed.
 */
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "support/harness.h"
#include "support/logging_window.h"
#include "support/printers.h"
#include "support/widgets.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gmock/gmock.h>

using namespace widgets;
using Kind = Window::Kind;

namespace {

// A modal question that starts with its parameter in the field and gives the field's text as its
// result when 确定 is pressed. It is registered under its class name, and the tests find it by that
// name in any case of letters.
class W_Test_Question : public Window
{
public:
    W_Test_Question() : Window(Kind::Modal)
    {
        units::resize(this, 900, 400);
        answer = units::make<LineEdit>({32, 40, 640, 88}, this);
        auto *ok = units::make<Button>({2500, 1300, 300, 88}, this, "确定");
        ok->onClicked.replace([this] { closeWith(answer->text()); });
        setDefaultButton(ok);
    }

    LineEdit *answer;

private:
    void opened() override
    {
        if (parameter().text() == "known")
            closeWith("at once");
        answer->setText(parameter().text());
    }
    // Stands for a window that refuses to close, for as long as the field holds exactly "wrong".
    bool closeQuery() override { return answer->text() != "wrong"; }
};
REGISTER_WINDOW(W_Test_Question);

class Windows : public testing::Test
{
protected:
    LoggingWindow *openWindow(const QString &name, Kind kind = Kind::Main)
    {
        return widgets::open(std::make_unique<LoggingWindow>(log, name, kind));
    }
    QStringList takeLog() { return std::exchange(log, {}); }

    QStringList log;
};

TEST_F(Windows, EventsComeInOrderAndTheKeyboardReturnsToTheWindowBeneath)
{
    LoggingWindow *first = openWindow("a");
    EXPECT_EQ(takeLog(), QStringList({"a opened", "a resized", "a activated"}));
    EXPECT_EQ(first->clientSize, QSize(1601, 802));

    const QPointer<LoggingWindow> second = openWindow("b", Kind::Popup);
    EXPECT_EQ(second->opener(), first);
    ASSERT_TRUE(waitUntil([&] { return second->isActiveWindow(); }));
    type("2");
    EXPECT_EQ(second->field->text(), "2");
    // The order between the two windows is left open here; only the set of events counts.
    EXPECT_THAT(takeLog(),
                testing::UnorderedElementsAre("b opened", "b resized", "a deactivated", "b activated"));

    EXPECT_TRUE(second->close());
    type("1");
    EXPECT_EQ(first->field->text(), "1");
    EXPECT_EQ(takeLog(), QStringList({"b asked", "b closed", "a activated"}));
    EXPECT_FALSE(second);
}

TEST_F(Windows, AModalWindowHasItsOwnParameterAndResult)
{
    // The field already holds 送货, 单 is typed behind it, and Enter presses the default button.
    inNextModal([](QWidget &) { type("单\n"); });
    EXPECT_EQ(windows::open("w_test_question", "送货").result.text(), "送货单");

    inNextModal<W_Test_Question>([](W_Test_Question &question) {
        EXPECT_TRUE(question.parameter().isEmpty());
        EXPECT_EQ(windows::find("W_TEST_QUESTION"), &question);
        // Both 确定 and Esc are refused while the field says "wrong". The backspace leaves "wron",
        // so the second Esc closes the window, and the text offered by the refused 确定 must not
        // come back as the result.
        type("wrong\n");
        press(Qt::Key_Escape);
        EXPECT_TRUE(question.isOpen());
        type("\b");
        press(Qt::Key_Escape);
    });
    EXPECT_TRUE(windows::open("W_Test_Question").result.isEmpty()) << "a refused close leaves no result";

    const windows::Opened early = windows::open("w_test_question", "known");
    EXPECT_EQ(early.result.text(), "at once");
    EXPECT_TRUE(early.known && !early.window);
    EXPECT_FALSE(windows::open("w_no_such_window").known);
    EXPECT_TRUE(windows::all().isEmpty());
}

TEST_F(Windows, TheWindowManagersCloseAsksOnceAndCanBeRefused)
{
    LoggingWindow *window = openWindow("a");
    openWindow("popup", Kind::Popup);
    window->mayClose = false;
    takeLog();
    window->windowHandle()->close();
    EXPECT_TRUE(window->isVisible());
    window->mayClose = true;
    window->windowHandle()->close();
    // The popup is closed along with the window that opened it, before that one and without being
    // asked.
    EXPECT_EQ(takeLog(), QStringList({"a asked", "a asked", "popup closed", "a closed"}));
}

TEST_F(Windows, AClosedWindowOutlivesTheHandlerThatIsWaitingInIt)
{
    const QPointer<LoggingWindow> window = openWindow("a");
    auto *button = units::make<Button>({32, 200, 300, 88}, window.data(), "走");
    button->show();
    bool survived = false;
    // The message box runs an event loop inside the handler, after the window has closed. The
    // window and the button that is its child must last until the handler returns, and be gone
    // after that.
    button->onClicked.replace([&] {
        window->close();
        dialogs::message("提示", "已关闭");
        survived = !window.isNull();
    });
    inNextModal([](QWidget &) { press(Qt::Key_Return); });
    click(button);
    EXPECT_TRUE(survived);
    EXPECT_FALSE(window);
}

TEST_F(Windows, KeysThatTheControlDoesNotUseReachTheWindowAndThenItsButtons)
{
    LoggingWindow *window = openWindow("a");
    auto *cancel = units::make<Button>({32, 200, 300, 88}, window, "取消");
    cancel->show();
    cancel->onClicked.replace([&] { log << "cancel"; });
    window->setCancelButton(cancel);
    bool swallow = true;
    window->onKey.replace([&](const KeyPress &press) {
        log << QKeySequence(press.key).toString();
        return swallow;
    });
    takeLog();

    type("x");
    press(Qt::Key_Enter, Qt::KeypadModifier);
    press(Qt::Key_Escape);
    swallow = false;
    press(Qt::Key_Escape);
    cancel->setEnabled(false);
    press(Qt::Key_Escape);
    // The x is used up by the field and never gets to onKey, and Enter on the keypad is reported
    // as Return. The first Esc is swallowed, the second goes on to the cancel button, and the
    // third finds that button disabled.
    EXPECT_EQ(takeLog(), QStringList({"Return", "Esc", "Esc", "cancel", "Esc"}));
}

TEST_F(Windows, AThrowingHandlerGivesBackPointerAndRedrawAndTheWindowWorksOn)
{
    LoggingWindow *window = openWindow("a");
    window->field->onEdited.replace([&] {
        const WaitPointer busy;
        const RedrawLock outer(window);
        {
            // Releasing the inner lock must not turn redrawing on again while the outer one is
            // held.
            const RedrawLock inner(window);
        }
        EXPECT_FALSE(window->updatesEnabled());
        throw std::runtime_error("expected by the test");
    });
    // Each of the two letters runs the handler, and it throws both times.
    harness::expectFailedHandlers(2);
    type("ab");
    EXPECT_EQ(window->field->text(), "ab");
    EXPECT_TRUE(window->updatesEnabled());
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(Windows, OneOpensCentredOrMaximizedUnlessItWasPlaced)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((openWindow("a")->geometry().center() - screen.center()).manhattanLength(), 30);

    auto placed = std::make_unique<LoggingWindow>(log, "b");
    units::move(placed.get(), 320, 400);
    // The scales differ by direction: 320 units across are 70 pixels, and 400 units down are 100.
    EXPECT_EQ(widgets::open(std::move(placed))->pos(), QPoint(70, 100));

    auto large = std::make_unique<LoggingWindow>(log, "c");
    large->setOpensMaximized(true);
    EXPECT_NEAR(units::toPixelsX(widgets::open(std::move(large))->clientSize.width()), screen.width(), 4);
}

TEST_F(Windows, TheProgramsLoopEndsWithItsLastWindow)
{
    LoggingWindow *first = openWindow("a");
    // Posted, so that it runs inside the loop started below. For a moment no window is open, but
    // the second opens within the same handler and the loop has to go on for it.
    events::post(first, [&] {
        first->close();
        LoggingWindow *second = openWindow("b");
        second->mayClose = false;
        QTimer::singleShot(0, second, &windows::closeAll);
    });
    windows::runUntilAllClosed();
    EXPECT_EQ(log.last(), "b closed");
    // closeAll() does not ask, so the window goes although mayClose is false.
    EXPECT_FALSE(log.contains("b asked"));
}

TEST_F(Windows, LayoutUnitsReadBackExactlyUntilTheControlIsMovedOtherwise)
{
    LoggingWindow *window = openWindow("a");
    // 1065 units are 232.97 pixels, so the exact numbers come back only if they are kept beside
    // the pixel geometry. The label is also at least 14 pixels high, where 45 units would be about
    // 11.
    auto *label = units::make<Label>({1065, 77, 66, 45}, window, "上");
    EXPECT_GE(label->height(), 14);
    units::setWidth(label, 67);
    EXPECT_EQ(units::geometry(label), QRect(1065, 77, 67, 45));
    label->move(7, label->y());
    units::setHeight(label, -5);
    // The move to pixel 7 counts as 7 × 320 / 70 = 32 units, the untouched y and width keep their
    // values, and a negative height becomes 0.
    EXPECT_EQ(units::geometry(label), QRect(32, 77, 67, 0));
}

} // namespace
