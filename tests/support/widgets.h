#pragma once

#include "platform/ui/window.h"

#include <QAbstractButton>
#include <QMenu>

#include <functional>

// What a user does. Input takes the way of real input: through the window system's queue, shortcuts,
// popups and modality, to whatever has the focus or lies at the point. Each call settles before and after.
namespace widgets {

// Runs posted events, painting and activation until nothing is left to do. Closed windows are destroyed.
void settle();
// Runs the event loop until the condition holds; false after `milliseconds`.
[[nodiscard]] bool waitUntil(const std::function<bool()> &condition, int milliseconds = 10000);
// Shows a widget that is no Window as a window of its own, active.
void show(QWidget *widget);
// Activates the widget's window and gives it the focus.
void focus(QWidget *widget);

// Opens a window that is not modal and lets its posted events run. Null when it has closed again.
template <class W>
W *open(std::unique_ptr<W> window, Parcel parameter = {})
{
    const QPointer<Window> opened = windows::open(std::move(window), std::move(parameter)).window;
    settle();
    return static_cast<W *>(opened.data());
}

// --- Keyboard
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// ASCII as keys ("\n" is Enter, "\t" Tab, "\b" Backspace), anything else as an input method's commit.
void type(const QString &text);
void preedit(const QString &text);
void commit(const QString &text);
void paste(const QString &text);

// --- Mouse. Points are pixels within the widget; without one, its centre (of a check box, its mark).
// It fails the test when the widget is hidden, or something else covers the point.
void click(QWidget *widget, std::optional<QPoint> at = {}, Qt::KeyboardModifiers modifiers = {});
void doubleClick(QWidget *widget, std::optional<QPoint> at = {});
void rightClick(QWidget *widget, std::optional<QPoint> at = {});
void rightDoubleClick(QWidget *widget, std::optional<QPoint> at = {});
void hover(QWidget *widget, std::optional<QPoint> at = {});
void drag(QWidget *widget, const QPoint &from, const QPoint &to);
// The shown button with this text, "&" aside. It fails the test when there is none.
void clickButton(QWidget *within, const QString &text);

// While it lives, the user lets go of a button or key whose press brings up a modal window only once the
// window is there, so that the window takes the release, as it does from a user who is quicker than the
// program; Enter then closes the window. It fails the test when no modal window comes up.
class LetGoInModal
{
public:
    LetGoInModal();
    LetGoInModal(const LetGoInModal &) = delete;
    ~LetGoInModal();
};

// --- Calls that block. Arm these first; they are used in order, and those armed by a running action come
// first. The test fails when one is never used, or when it leaves its window open.
void inNextModal(std::function<void(QWidget &)> action);
template <class W>
void inNextModal(std::function<void(W &)> action);
// A menu that the action leaves open is dismissed.
void inNextMenu(std::function<void(QMenu &)> action);
// Clicks the items in turn, each by its text up to a tab, "&" aside: {"导出", "Excel"}.
void choose(QMenu &menu, const QStringList &path);
void chooseInNextMenu(const QStringList &path);
// The texts in that same form, "-" for a separator.
QStringList itemTexts(const QWidget &menu);

// Saves $TABREL_SHOTS/<name>.png when that variable is set.
void screenshot(QWidget *widget, const QString &name);

// Destroys every window without raising its events, and drops what is posted. It is done after each
// test; a fixture calls it earlier when its windows must not outlive it.
void destroyWindows();

void failWrongModal(const QWidget &found);

template <class W>
void inNextModal(std::function<void(W &)> action)
{
    inNextModal([action](QWidget &modal) {
        if (auto *wanted = dynamic_cast<W *>(&modal))
            action(*wanted);
        else
            failWrongModal(modal);
    });
}

} // namespace widgets
