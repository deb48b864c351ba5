#include "platform/ui/busy_painting.h"

#include "platform/ui/dispatch.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {

// Keeps the user's input from all windows but the one it leaves open, if any.
class InputBarrier : public QObject
{
public:
    explicit InputBarrier(QWidget *open = nullptr) : m_open(open) { qApp->installEventFilter(this); }

private:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // A key that went down before must still be seen to come up.
        const bool input = (event->isInputEvent() && type != QEvent::KeyRelease) ||
                           type == QEvent::Shortcut || type == QEvent::InputMethod;
        const bool blocked = (input && !reachesOpenWindow(receiver)) || type == QEvent::Close;
        if (blocked)
            event->setAccepted(type != QEvent::Close);
        return blocked;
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

    // A new window takes paint only once the display has mapped it.
    const QDeadlineTimer patience(200);
    serveDisplay();
    while (window->isVisible() && !window->windowHandle()->isExposed() && !patience.hasExpired()) {
        QThread::msleep(2);
        serveDisplay();
    }
    window->repaint();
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
