#include "platform/ui/busy_painting.h"

#include "platform/ui/dispatch.h"
#include "platform/ui/kept_close.h"
#include "platform/ui/window_manager.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {

// Keeps the user's input from all windows but the one it leaves open, if any. That one keeps the keyboard:
// a click beneath it, which is dropped here, may have let the display or the window manager give the keyboard
// to the window clicked. The keys then go to the open window all the same, and it takes the keyboard back.
class InputBarrier : public QObject
{
public:
    explicit InputBarrier(QWidget *open = nullptr) : m_open(open)
    {
        qApp->installEventFilter(this);
        if (m_open)
            connect(qApp, &QGuiApplication::focusWindowChanged, this, &InputBarrier::keepKeyboard);
    }

private:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // A key that went down before must still be seen to come up. One that goes down for the open window
        // comes up there, such as a space on its button.
        const bool input = (event->isInputEvent() && type != QEvent::KeyRelease) ||
                           type == QEvent::Shortcut || type == QEvent::InputMethod;
        const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
        if (m_open && key && receiver->isWindowType() && receiver != m_open->windowHandle()) {
            QCoreApplication::sendEvent(m_open->windowHandle(), event);
            return true;
        }
        const bool blocked = (input && !reachesOpenWindow(receiver)) || type == QEvent::Close;
        if (blocked)
            event->setAccepted(type != QEvent::Close);
        // The user's close of a window beneath is carried out once that window is free again.
        if (type == QEvent::Close && event->spontaneous())
            keepClose(receiver);
        return blocked;
    }

    void keepClose(QObject *receiver) const
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if ((window == receiver || window->windowHandle() == receiver) && window != m_open)
                kept_close::keep(window);
        }
    }

    bool reachesOpenWindow(QObject *receiver) const
    {
        if (!m_open)
            return false;
        if (receiver->isWindowType())
            return receiver == m_open->windowHandle();
        const auto *widget = qobject_cast<QWidget *>(receiver);
        return widget && (widget == m_open || m_open->isAncestorOf(widget));
    }

    // Another program may take the keyboard, but no other window of ours.
    void keepKeyboard(QWindow *focus)
    {
        if (focus && focus != m_open->windowHandle() && m_open->isVisible())
            m_open->activateWindow();
    }

    QWidget *m_open;
};

void serveDisplay()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
}

} // namespace

void paintWhileBusy(QWidget *window, bool takesInput)
{
    const dispatch::HandlerScope running;
    const dispatch::Hold postedEvents;
    const InputBarrier barrier(takesInput ? window : nullptr);

    // What was asked of the display before, such as taking a closed message box off the screen, is done
    // first, so that the window is painted over all that it laid bare. Painted before the display has
    // done it, the box's picture would stay where the busy window cannot paint again.
    window_manager::awaitDisplay();
    // A new window takes paint only once the display has mapped it.
    const QDeadlineTimer patience(200);
    serveDisplay();
    while (window->isVisible() && !window->windowHandle()->isExposed() && !patience.hasExpired()) {
        QThread::msleep(2);
        serveDisplay();
    }
    window->repaint();
    // Sent and drawn before the thread goes on to wait, as nothing would send it meanwhile.
    window_manager::awaitDisplay();
}

void servePaintWhileBusy()
{
    const dispatch::HandlerScope running;
    const dispatch::Hold postedEvents;
    const InputBarrier barrier;
    serveDisplay();
}

void serveInputWhileBusy(QWidget *window)
{
    const dispatch::HandlerScope running;
    const dispatch::Hold postedEvents;
    const InputBarrier barrier(window);
    serveDisplay();
}

void serveInputWhileWaiting(QWidget *window, const std::function<void()> &wait)
{
    const dispatch::HandlerScope running;
    const dispatch::Hold postedEvents;
    const InputBarrier barrier(window);
    wait();
}
