#include "platform/ui/busy_painting.h"

#include "platform/ui/dispatch.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {

class InputBarrier : public QObject
{
public:
    InputBarrier() { qApp->installEventFilter(this); }

private:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // A key that went down before must still be seen to come up.
        const bool blocked = (event->isInputEvent() && type != QEvent::KeyRelease) ||
                             type == QEvent::Shortcut || type == QEvent::InputMethod || type == QEvent::Close;
        if (blocked)
            event->setAccepted(type != QEvent::Close);
        return blocked;
    }
};

} // namespace

void paintWhileBusy(QWidget *window)
{
    const dispatch::HandlerScope running;
    const dispatch::Hold postedEvents;
    const InputBarrier barrier;
    const auto serveDisplay = [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    };

    // A new window takes paint only once the display has mapped it.
    const QDeadlineTimer patience(200);
    serveDisplay();
    while (window->isVisible() && !window->windowHandle()->isExposed() && !patience.hasExpired()) {
        QThread::msleep(2);
        serveDisplay();
    }
    window->repaint();
}
