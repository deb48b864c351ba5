/*
 * Keeps the list of open windows and takes each one through opening, showing, docking and closing.
 * start() runs opened() before showOnScreen() may show anything, and both can end with the window
 * already closed, so their steps check for that. Size and activation reach the window's handlers
 * only once opened() has run, and only when they differ from what was last reported. finish()
 * closes without asking, takes dependent windows along, and hands an opened window to
 * dispatch::retire() rather than deleting it.
 */
#include "platform/ui/window_host.h"

#include "platform/ui/dispatch.h"
#include "platform/ui/geometry.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/unanswered_commit.h"
#include "platform/ui/window_manager.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>

namespace {

// In the order of opening. The pointers do not own, so a window must be taken out by forget()
// before it is destroyed.
QList<Window *> openOnes;

Qt::WindowFlags flagsFor(Window::Kind kind, bool titleBar, bool resizable)
{
    // The dialog type set from this is what windowBeneath() later reads back, so the flags must be
    // set before it is called.
    const bool dependent = kind == Window::Kind::Modal || kind == Window::Kind::Popup;
    Qt::WindowFlags flags = dependent ? Qt::Dialog : Qt::Window;
    if (!titleBar)
        return flags | Qt::FramelessWindowHint;
    flags |=
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMaximizeButtonHint, resizable);
    flags.setFlag(Qt::WindowMinimizeButtonHint, !dependent);
    return flags;
}

// A window that does not stay above the current modal window would be blocked by it.
QWidget *windowBeneath(const Window &window)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    const bool dependent = window.windowType() == Qt::Dialog;
    // An opener that is docked stands for the top-level window around it.
    return dependent && window.opener() && window.opener()->window()->isVisible() ? window.opener()->window()
                                                                                  : nullptr;
}

bool canTakeFocus(const QWidget *control, const Window &window)
{
    // isVisibleTo() also answers for a window not shown yet, as takeFocus() runs before show();
    // isVisible() would be false for every control then.
    return control && window.isAncestorOf(control) && control->isEnabled() && control->isVisibleTo(&window);
}

QWidget *firstTabStop(Window &window)
{
    // The focus chain is a ring, so the walk ends when it comes back to the window. Controls whose
    // top left corner lies outside the window are passed over.
    for (QWidget *next = window.nextInFocusChain(); next != &window; next = next->nextInFocusChain()) {
        const bool inView =
            canTakeFocus(next, window) && window.rect().contains(next->mapTo(&window, QPoint()));
        if (inView && next->focusPolicy() & Qt::TabFocus)
            return next;
    }
    return &window;
}

} // namespace

QList<Window *> WindowHost::openWindows()
{
    return openOnes;
}

void WindowHost::setClassName(Window &window, const QString &className)
{
    window.d->className = className;
}

bool WindowHost::start(Window &window, Parcel parameter, Window *opener)
{
    Window::Private &d = *window.d;
    // The constructor may have closed it already.
    if (window.hasClosed())
        return false;
    unanswered_commit::tellHeldBack();
    d.parameter = std::move(parameter);
    d.opener = opener;
    d.state = Window::Private::State::Open;
    openOnes << &window;
    runGuarded([&] { window.opened(); });
    // Held back until here, so that neither resized() nor activated() runs before opened() is
    // through.
    d.prepared = true;
    return window.isOpen();
}

void WindowHost::showOnScreen(Window &window)
{
    Window::Private &d = *window.d;
    const bool modal = d.kind == Window::Kind::Modal;
    // Unset, a modal window is fixed and others are resizable; opening maximized makes any of them
    // resizable.
    const bool resizable = d.resizable.value_or(!modal) || d.opensMaximized;
    const bool positioned = window.testAttribute(Qt::WA_Moved) && !d.opensCentred;
    // Read before the flags change, so that the size and place given earlier are what is applied
    // afterwards.
    const QRect place(window.pos(), window.size());
    window.setWindowFlags(flagsFor(d.kind, d.titleBar, resizable));
    window.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    window.resize(place.size());
    if (d.opensMaximized) {
        // Sized by hand as well, for a display without a window manager.
        d.restoredSize = place.size();
        window.setGeometry(window.screen()->availableGeometry());
        window.setWindowState(Qt::WindowMaximized);
    } else if (positioned) {
        window.move(place.topLeft());
    } else {
        window.centerOnScreen();
    }
    if (!resizable)
        window.setFixedSize(window.size());
    // Raises the first resized(), whose handler may close the window; hence the check that
    // follows. It comes after the size is final, so showing at the same size raises no second one.
    reportSize(window);
    if (!window.isOpen())
        return;

    d.shownOver = windowBeneath(window);
    // Creates the native window; without it windowHandle() would be null below.
    window.winId();
    if (d.shownOver) {
        window.windowHandle()->setTransientParent(d.shownOver->windowHandle());
        if (d.keptAbove)
            window_manager::keepAboveParent(*window.windowHandle());
    }
    takeFocus(window);
    window.show();
}

void WindowHost::dock(Window &window, QWidget *page)
{
    window.d->kind = Window::Kind::Document;
    // Done first, so that the controls move back up by the bar's height before the page's size is
    // applied.
    showMenuBar(window, false);
    window.setParent(page);
    window.hide();
    // Lifts the limits a fixed size may have left, which would keep the window from filling its
    // page.
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.setAutoFillBackground(true);
    window.setGeometry(page->rect());
}

void WindowHost::reportSize(Window &window)
{
    Window::Private &d = *window.d;
    if (d.menuBar)
        d.menuBar->setGeometry(0, 0, window.width(), window.contentsMargins().top());
    const int barHeight = units::fromPixelsY(window.contentsMargins().top());
    const QSize client = units::geometry(&window).size() - QSize(0, barHeight);
    // The exchange is not reached before the window is prepared, so a size seen too early is not
    // recorded and is still reported later.
    if (d.prepared && window.isOpen() && std::exchange(d.reportedSize, client) != client)
        runGuarded([&] { window.resized(client.width(), client.height()); });
}

void WindowHost::setActive(Window &window, bool active)
{
    if (window.d->prepared && window.isOpen() && std::exchange(window.d->active, active) != active)
        runGuarded([&] { active ? window.activated() : window.deactivated(); });
}

void WindowHost::takeFocus(Window &window)
{
    // The control that last had the focus goes before the first of the tab sequence; the window
    // itself does not count as one.
    for (QWidget *control : {window.focusWidget(), window.d->firstControl.data()}) {
        if (control != &window && canTakeFocus(control, window))
            return control->setFocus();
    }
    firstTabStop(window)->setFocus(Qt::TabFocusReason);
}

void WindowHost::finish(Window &window)
{
    if (window.hasClosed())
        return;
    const dispatch::HandlerScope running;
    const bool wasOpen = window.isOpen();
    // Set before any handler runs, so that a close() or finish() called from one of them returns
    // at once.
    window.d->state = Window::Private::State::Closed;
    forget(window);
    // Dependents go first, while this window and its controls still exist; their closeQuery() is
    // not asked.
    finishDependents(window);
    // Now, so that no control hears of its lost focus after closed().
    if (QWidget *focus = window.focusWidget())
        focus->clearFocus();
    if (wasOpen)
        runGuarded([&] { window.closed(); });
    window.hide();
    Q_EMIT window.finished();
    if (wasOpen)
        dispatch::retire(&window);
}

// Its documents, and the popups that lie over it.
void WindowHost::finishDependents(Window &window)
{
    // The list is a copy, so windows that finish() removes from the original do not disturb the
    // loop; one closed in the meantime is passed over by finish() itself.
    for (Window *other : openWindows()) {
        if (window.isAncestorOf(other) ||
            (other->kind() == Window::Kind::Popup && other->d->shownOver == &window))
            finish(*other);
    }
}

void WindowHost::forget(Window &window)
{
    openOnes.removeOne(&window);
}

Parcel WindowHost::result(const Window &window)
{
    return window.d->result.value_or(window.d->defaultResult);
}

// The controls keep their places in the client area, which starts below the bar.
void WindowHost::showMenuBar(Window &window, bool shown)
{
    Window::Private &d = *window.d;
    // Cleared before the old bar is retired, so that reportSize() no longer lays it out.
    if (MenuBar *old = std::exchange(d.menuBar, nullptr)) {
        old->hide();
        dispatch::retire(old);
    }
    if (shown) {
        d.menuBar = new MenuBar(*d.menu, &window);
        d.menuBar->show();
    }
    const int top = shown ? d.menuBar->fontMetrics().height() + 8 : 0;
    // The difference from the present margin: with a font height of 16 a new bar moves the
    // controls down by 24, replacing it by an equal one moves them by 0, and removing it by -24.
    const QPoint shift(0, top - window.contentsMargins().top());
    for (QWidget *control : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A child that is a window of its own has its position on the screen, not in the client
        // area.
        if (!control->isWindow())
            control->move(control->pos() + shift);
    }
    // Only after the shift was worked out from the old margin, and before reportSize(), which
    // takes the bar's height from the new one.
    window.setContentsMargins(0, top, 0, 0);
    reportSize(window);
}
