#include "platform/ui/window_manager.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <memory>

namespace {

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *connection, const QByteArray &name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, uint16_t(name.size()), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_NONE);
}

} // namespace

// Qt keeps what a window's _NET_WM_STATE already holds when it shows the window, and adds its own states.
// A modal state is what window managers keep above the parent; Qt itself does not know of it, so the window
// blocks nothing in the program.
void window_manager::keepAboveParent(QWindow &window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || window.isVisible())
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_atom_t states = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t modal = atom(connection, "_NET_WM_STATE_MODAL");
    if (states == XCB_NONE || modal == XCB_NONE)
        return;
    const auto id = xcb_window_t(window.winId());
    const Owned<xcb_get_property_reply_t> now(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, false, id, states, XCB_ATOM_ATOM, 0, 1024), nullptr),
        &std::free);
    if (now && now->format == 32) {
        const auto *held = static_cast<const xcb_atom_t *>(xcb_get_property_value(now.get()));
        if (std::find(held, held + now->value_len, modal) != held + now->value_len)
            return;
    }
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, states, XCB_ATOM_ATOM, 32, 1, &modal);
    xcb_flush(connection);
}

void window_manager::awaitDisplay()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    // A request with an answer is answered only once those before it have been carried out.
    xcb_connection_t *connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}
