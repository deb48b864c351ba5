#include "platform/ui/kept_close.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <memory>

namespace {

QList<QPointer<QWidget>> &kept()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

// A wait for the server has ended, and what the window system sent meanwhile is still to be handled: it is
// handled by the next pass of the event loop. A pass tells that it may wait as it begins, so the one after
// the next ends this.
int passesAfterWait = 0;

bool isBlocked(const QWidget &window)
{
    const QWidget *modal = QApplication::activeModalWidget();
    return (modal && modal != &window && !window.isAncestorOf(modal) && !modal->isAncestorOf(&window)) ||
           QApplication::activePopupWidget();
}

// Called as each pass of the event loop begins that may wait.
void carryOut()
{
    if (passesAfterWait > 0)
        --passesAfterWait;
    QList<QPointer<QWidget>> &windows = kept();
    windows.removeIf([](const QPointer<QWidget> &window) { return !window || !window->isVisible(); });
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (isBlocked(*windows[i]))
            continue;
        const QPointer<QWidget> window = windows.takeAt(i);
        // From the event loop, as the window manager's request would have come.
        QTimer::singleShot(0, window, [window] {
            if (window)
                window->close();
        });
        return;
    }
}

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, uint16_t(qstrlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_NONE);
}

// The window manager's request to close a window, which Qt drops while a modal box blocks the window.
class CloseRequests : public QAbstractNativeEventFilter
{
public:
    explicit CloseRequests(xcb_connection_t *connection)
        : m_protocols(atom(connection, "WM_PROTOCOLS")), m_delete(atom(connection, "WM_DELETE_WINDOW"))
    {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (passesAfterWait == 0 || type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *request = static_cast<const xcb_client_message_event_t *>(message);
        if (request->type != m_protocols || request->data.data32[0] != m_delete)
            return false;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() && window->internalWinId() == request->window && isBlocked(*window))
                kept_close::keep(window);
        }
        return false;
    }

private:
    xcb_atom_t m_protocols;
    xcb_atom_t m_delete;
};

} // namespace

void kept_close::install()
{
    if (QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance(qApp->thread()))
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, qApp, &carryOut);
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) {
        static CloseRequests requests(x11->connection());
        qApp->installNativeEventFilter(&requests);
    }
}

void kept_close::waitEnded()
{
    passesAfterWait = 2;
}

void kept_close::keep(QWidget *window)
{
    if (window && !kept().contains(window))
        kept() << window;
}
