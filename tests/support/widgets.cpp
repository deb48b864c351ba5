/*
 * Sends a test's keys, mouse events and input method texts to the program's windows and lets the
 * program come to rest around them. Keys go through sendKey to the window that has the keyboard,
 * mouse events through useMouse to the widget's window, once it is clear that nothing covers the
 * point. Both call settle() before they send, so that an input meets the windows that the last one
 * left. The counter behind LetGoInModal changes how a press and its release are sent. Calls that
 * block are answered by actions armed with the harness beforehand.
 */
#include "support/widgets.h"

#include "platform/ui/dispatch.h"
#include "platform/ui/events.h"
#include "support/harness.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QPainter>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace widgets {

namespace {

// A count and not a flag, so that LetGoInModal objects can nest. At zero, press and release are
// sent together.
int lettingGoInModal = 0;

// The press, and the release in the modal window that the press brings up.
void letGoInModal(const std::function<void()> &down, const std::function<void()> &up)
{
    // The armed action captures by value, so a plain bool would be copied and the check after
    // down() would not see the change.
    const auto served = std::make_shared<bool>(false);
    // Armed before the press, because down() does not return while a modal window runs its own
    // event loop.
    harness::arm(
        harness::Blocker::Modal,
        [=](QWidget &) {
            // The Enter below is a press too. With the count still up it would arm another action
            // and wait for another modal window. The old count comes back as the action ends.
            const QScopedValueRollback plainly(lettingGoInModal, 0);
            *served = true;
            // The release comes first, while the window is still there to take it; Enter may close
            // it.
            up();
            press(Qt::Key_Return);
        },
        true);
    down();
    // Without a modal window the release is still owed, or the key or button would stay down for
    // the rest of the test.
    if (!*served) {
        ADD_FAILURE() << "no modal window came up at the press";
        up();
    }
}

// A display server hands over the keyboard in its own time.
void awaitActivation()
{
    // A popup settles it whatever is active. Otherwise the active window must be visible and,
    // while a modal window is open, be that window or one that belongs to it.
    const auto settled = [] {
        const QWidget *active = QApplication::activeWindow();
        const QWidget *modal = QApplication::activeModalWidget();
        if (QApplication::activePopupWidget())
            return true;
        if (active)
            return active->isVisible() &&
                   (!modal || modal == active || modal->windowHandle()->isAncestorOf(active->windowHandle()));
        // With no active window there is nothing to wait for only if no top-level window is
        // visible, as after the last one has closed.
        return std::ranges::none_of(QApplication::topLevelWidgets(), &QWidget::isVisible);
    };
    // Running out of time is no failure here: activate() and keyboardWindow() report it where an
    // active window is needed.
    if (!settled())
        std::ignore = QTest::qWaitFor(settled, 2000);
}

// Leaves an open popup alone, since activating another window could close it.
void activate(QWidget *window)
{
    if (window->isActiveWindow() || QApplication::activePopupWidget())
        return;
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    settle();
}

// The popup goes before the active window, because it takes the keys while the window under it
// stays active. Gives null after a failed expectation.
QWindow *keyboardWindow()
{
    settle();
    const QWidget *popup = QApplication::activePopupWidget();
    const QWidget *window = popup ? popup : QApplication::activeWindow();
    EXPECT_TRUE(window) << "no window has the keyboard";
    return window ? window->windowHandle() : nullptr;
}

void sendKey(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QWindow *window = keyboardWindow();
    if (!window)
        return;
    const dispatch::HandlerScope keepWindow; // the press may close it
    if (!lettingGoInModal)
        return QTest::sendKeyEvent(QTest::Click, window, key, text, modifiers);
    // The press goes to the window found above, the release to whichever window has the keyboard
    // by then, which is the modal one.
    letGoInModal([=] { QTest::sendKeyEvent(QTest::Press, window, key, text, modifiers); },
                 [=] { QTest::sendKeyEvent(QTest::Release, keyboardWindow(), key, text, modifiers); });
}

void sendInputMethod(const QString &preedit, const QString &commit)
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    settle();
    QWidget *target = QApplication::focusWidget();
    ASSERT_TRUE(target) << "nothing has the focus";
    // A real input method sends nothing to such a widget, so the text must not reach it here
    // either.
    ASSERT_TRUE(target->testAttribute(Qt::WA_InputMethodEnabled)) << "the focus widget takes no input method";
    QApplication::sendEvent(target, &event);
    settle();
}

// A check box may be wider than its mark and text, and a click on the empty part does nothing. At
// a height of 20 the point is (7, 10), on the mark. A given point is used as it is.
QPoint pointOf(const QWidget *widget, std::optional<QPoint> at)
{
    const bool marked = qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget);
    return at.value_or(marked ? QPoint(7, widget->height() / 2) : widget->rect().center());
}

// Calls `send` with the widget's window and the point in it.
void useMouse(QWidget *widget, std::optional<QPoint> at, const std::function<void(QWindow *, QPoint)> &send)
{
    // settle() may destroy the widget, so the guard is made before it and asked before the widget
    // is used.
    const QPointer<QWidget> alive(widget);
    settle();
    ASSERT_TRUE(alive && widget->isVisible()) << "the widget is not shown";
    QWidget *top = widget->window();
    const QPoint point = widget->mapTo(top, pointOf(widget, at));
    const QWidget *hit = top->childAt(point);
    // childAt() gives the innermost visible child, or null. The widget itself or anything inside
    // it will do, such as a label in a frame. When the widget is the window, every point passes.
    ASSERT_TRUE(widget == top || (hit && widget->isAncestorOf(hit)) || hit == widget)
        << "the point is covered by " << (hit ? hit->metaObject()->className() : "the window's edge");
    // Under a modal window another window cannot become active, and the wait in activate() would
    // fail the test. Windows that are not meant to take the focus stay inactive, as they do for a
    // user.
    if (!QApplication::activeModalWidget() && !(top->windowFlags() & Qt::WindowDoesNotAcceptFocus) &&
        !top->testAttribute(Qt::WA_ShowWithoutActivating))
        activate(top);
    // A handler that asks QCursor::pos(), for instance to place a menu, must find the point of the
    // event there.
    QCursor::setPos(top->mapToGlobal(point));
    {
        // The braces end the scope before settle(), which is to destroy closed windows.
        const dispatch::HandlerScope keepWindow;
        send(top->windowHandle(), point);
    }
    settle();
}

// "&Save\tCtrl+S" becomes "Save". Both sides of a comparison go through it, so a test may write
// either form.
QString plain(const QString &caption)
{
    return caption.section('\t', 0, 0).remove('&');
}

} // namespace

void settle()
{
    // One event may post another, so a single pass is not enough. The fixed number of rounds keeps
    // a handler that posts itself again from hanging the test.
    const auto runPending = [] {
        for (int round = 0; round < 6; ++round) {
            QCoreApplication::processEvents();
            events::runPosted();
        }
    };
    runPending();
    // Activation brings focus events, and their handlers may post more; hence the second run after
    // it.
    awaitActivation();
    runPending();
    harness::expectNoLocks("between two inputs");
}

bool waitUntil(const std::function<bool()> &condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

void show(QWidget *widget)
{
    widget->show();
    settle();
    activate(widget->window());
}

void focus(QWidget *widget)
{
    settle();
    activate(widget->window());
    // Only in an active window does setFocus() give the keyboard at once; elsewhere the widget
    // gets it when the window becomes active.
    widget->setFocus();
    settle();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    static const QHash<Qt::Key, QString> controlTexts{{Qt::Key_Return, "\r"},
                                                      {Qt::Key_Enter, "\r"},
                                                      {Qt::Key_Tab, "\t"},
                                                      {Qt::Key_Backspace, "\b"},
                                                      {Qt::Key_Escape, "\x1b"}};
    QString text = controlTexts.value(key);
    // Up to here a key's value is its ASCII code, with letters as capitals: Key_A gives "a", and
    // "A" with Shift. With Ctrl there is no text, so that a shortcut types nothing.
    if (key < 0x7f && !(modifiers & Qt::ControlModifier))
        text = modifiers & Qt::ShiftModifier ? QChar(key) : QChar(key).toLower();
    // Qt reports Shift+Tab as a key of its own, Backtab.
    sendKey(key == Qt::Key_Tab && modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : key, text, modifiers);
    settle();
}

void type(const QString &text)
{
    static const QHash<QChar, Qt::Key> controlKeys{
        {'\n', Qt::Key_Return}, {'\t', Qt::Key_Tab}, {'\b', Qt::Key_Backspace}};
    const auto isAscii = [](QChar character) { return character.unicode() < 0x80; };
    for (auto next = text.begin(); next != text.end();) {
        // A run outside ASCII is committed in one piece: "a总店\n" becomes the key A, one commit of
        // "总店" and Enter. At an ASCII character `end` equals `next`, and the code below takes
        // over.
        if (const auto end = std::find_if(next, text.end(), isAscii); end != next) {
            commit(QString(next, end - next));
            next = end;
            continue;
        }
        const QChar character = *next++;
        if (controlKeys.contains(character))
            press(controlKeys[character]);
        else
            press(Qt::Key(character.toUpper().unicode()),
                  character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

void preedit(const QString &text)
{
    sendInputMethod(text, {});
}

void commit(const QString &text)
{
    sendInputMethod({}, text);
}

void paste(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    press(Qt::Key_V, Qt::ControlModifier);
}

void click(QWidget *widget, std::optional<QPoint> at, Qt::KeyboardModifiers modifiers)
{
    useMouse(widget, at, [=](QWindow *window, QPoint point) {
        if (!lettingGoInModal)
            return QTest::mouseClick(window, Qt::LeftButton, modifiers, point);
        // Both halves name the window and point of the press, while sendKey() looks up the window
        // again for a release.
        letGoInModal([=] { QTest::mousePress(window, Qt::LeftButton, modifiers, point); },
                     [=] { QTest::mouseRelease(window, Qt::LeftButton, modifiers, point); });
    });
    keystate::forget();
}

void doubleClick(QWidget *widget, std::optional<QPoint> at)
{
    // QTest sends a whole click before the double one, so handlers of a single click run as well.
    useMouse(widget, at,
             [](QWindow *window, QPoint point) { QTest::mouseDClick(window, Qt::LeftButton, {}, point); });
}

void rightClick(QWidget *widget, std::optional<QPoint> at)
{
    useMouse(widget, at,
             [](QWindow *window, QPoint point) { QTest::mouseClick(window, Qt::RightButton, {}, point); });
}

void rightDoubleClick(QWidget *widget, std::optional<QPoint> at)
{
    useMouse(widget, at,
             [](QWindow *window, QPoint point) { QTest::mouseDClick(window, Qt::RightButton, {}, point); });
}

void hover(QWidget *widget, std::optional<QPoint> at)
{
    useMouse(widget, at, [](QWindow *window, QPoint point) { QTest::mouseMove(window, point); });
}

void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    useMouse(widget, from, [&](QWindow *window, QPoint start) {
        const QPoint way = to - from;
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        // The stop halfway lets a widget that starts dragging at the first move get another one at
        // the end. From (10, 10) to (50, 10) the moves lie 20 and 40 pixels from the start. Only
        // the start is checked for cover.
        QTest::mouseMove(window, start + way / 2);
        QTest::mouseMove(window, start + way);
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + way);
    });
}

void clickButton(QWidget *within, const QString &text)
{
    settle();
    for (QAbstractButton *button : within->findChildren<QAbstractButton *>()) {
        // The first visible match counts. The loop ends with the click, which may destroy the
        // buttons still in the list.
        if (button->isVisible() && plain(button->text()) == plain(text))
            return click(button);
    }
    ADD_FAILURE() << "no button " << qPrintable(text);
}

LetGoInModal::LetGoInModal()
{
    ++lettingGoInModal;
}

LetGoInModal::~LetGoInModal()
{
    --lettingGoInModal;
}

void inNextModal(std::function<void(QWidget &)> action)
{
    harness::arm(harness::Blocker::Modal, std::move(action));
}

void failWrongModal(const QWidget &found)
{
    ADD_FAILURE() << "another modal window has opened: " << qPrintable(harness::describe(found));
}

void inNextMenu(std::function<void(QMenu &)> action)
{
    // The cast rests on the harness handing only menus to an action armed for Blocker::Menu.
    harness::arm(harness::Blocker::Menu, [action](QWidget &menu) { action(static_cast<QMenu &>(menu)); });
}

// Takes one item and calls itself for the rest, so the path must not be empty. A missing or
// disabled item ends it with a failure.
void choose(QMenu &menu, const QStringList &path)
{
    const QList<QAction *> actions = menu.actions();
    const auto found =
        std::ranges::find(actions, plain(path.first()), [](auto *item) { return plain(item->text()); });
    ASSERT_TRUE(found != actions.end()) << "no menu item " << qPrintable(path.first());
    ASSERT_TRUE((*found)->isEnabled()) << "disabled menu item " << qPrintable(path.first());
    QMenu *submenu = (*found)->menu();
    // Making an item active also opens its submenu, which may take a moment; hence the wait below.
    menu.setActiveAction(*found);
    if (path.size() == 1)
        return QTest::keyClick(&menu, Qt::Key_Return);
    ASSERT_TRUE(submenu && waitUntil([=] { return submenu->isVisible(); }));
    choose(*submenu, path.mid(1));
}

void chooseInNextMenu(const QStringList &path)
{
    inNextMenu([path](QMenu &menu) { choose(menu, path); });
}

QStringList itemTexts(const QWidget &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        if (action->isVisible())
            texts << (action->isSeparator() ? "-" : plain(action->text()));
    }
    return texts;
}

void screenshot(QWidget *widget, const QString &name)
{
    // Without the variable nothing happens, not even settle(), so a test must not count on this
    // call to run events.
    const QString folder = qEnvironmentVariable("TABREL_SHOTS");
    if (folder.isEmpty())
        return;
    settle();
    // Drop-down lists, menus and tips are windows of their own, which grab() leaves out.
    QPixmap shot = widget->grab();
    const QRect area(widget->mapToGlobal(QPoint()), widget->size());
    QPainter painter(&shot);
    for (QWidget *floating : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = floating->windowType();
        // The widget's own window is left out, as it would be painted onto itself when the widget
        // is a popup.
        if (floating->isVisible() && floating != widget->window() &&
            (type == Qt::Popup || type == Qt::ToolTip) && floating->geometry().intersects(area))
            painter.drawPixmap(floating->geometry().topLeft() - area.topLeft(), floating->grab());
    }
    painter.end();
    EXPECT_TRUE(QDir().mkpath(folder) && shot.save(folder + '/' + name + ".png"));
}

void destroyWindows()
{
    dispatch::reset();
    // Hiding one popup uncovers the one below it, so this goes on until none is left.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->hide();
    // The first window is looked up anew each time, as deleting one may take others out of the
    // list.
    while (!windows::all().isEmpty())
        delete windows::all().first();
    // Destroying the windows may have posted something more.
    dispatch::reset();
}

} // namespace widgets
