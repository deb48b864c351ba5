/*
 * Carries a window from construction to its close and serves the keys it gets in between. A close
 * settles any unanswered commit first, then asks closeQuery(), and only then lets
 * WindowHost::finish() do the closing; a refusal at either step keeps the window open and drops
 * the result it was to close with. Key presses go to keyPressed() before the default and cancel
 * buttons have their turn. Setters such as setResizable() merely record a wish that WindowHost
 * reads when it shows the window.
 */
#include "platform/ui/window.h"

#include "platform/ui/dispatch.h"
#include "platform/ui/geometry.h"
#include "platform/ui/look.h"
#include "platform/ui/menu.h"
#include "platform/ui/pictures.h"
#include "platform/ui/unanswered_commit.h"
#include "platform/ui/window_host.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// Taken off by setOuterSize(): an outer size of 816 by 704 leaves an inner one of 800 by 600.
constexpr QSize decoration(16, 104); // layout units

// While installed on the application it stops every focus-out event, since a true result ends
// delivery; its destructor takes it off again.
class FocusLossFilter : public QObject
{
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::FocusOut; }
};

bool clickIfUsable(QAbstractButton *button)
{
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    button->click();
    return true;
}

} // namespace

Window::Window(Kind kind) : d(std::make_unique<Private>(kind)) {}

Window::~Window()
{
    // Does nothing after finish(); a window destroyed without closing would otherwise leave a
    // dangling pointer among the open ones.
    WindowHost::forget(*this);
    // The handlers of the focused control belong to a subclass that is already gone.
    if (QWidget *focus = focusWidget()) {
        FocusLossFilter filter;
        qApp->installEventFilter(&filter);
        focus->clearFocus();
    }
}

Window::Kind Window::kind() const
{
    return d->kind;
}

void Window::setKind(Kind kind)
{
    // A docked window is a child widget, so it stays a Document.
    if (isWindow())
        d->kind = kind;
}

QString Window::className() const
{
    return d->className.isEmpty() ? QString(metaObject()->className()).toLower() : d->className;
}

const Parcel &Window::parameter() const
{
    return d->parameter;
}

Window *Window::opener() const
{
    // A closed opener may still exist for a while, so its state is checked as well as the pointer.
    return d->opener && !d->opener->hasClosed() ? d->opener.data() : nullptr;
}

bool Window::isOpen() const
{
    return d->state == Private::State::Open;
}

bool Window::hasClosed() const
{
    return d->state == Private::State::Closed;
}

bool Window::close()
{
    // A close() called from within closeQuery() gives false here instead of asking a second time.
    if (hasClosed() || d->asking)
        return hasClosed();
    const dispatch::HandlerScope running;
    // A window not opened yet is closed without a question; start() then refuses to open it.
    bool allowed = !isOpen();
    if (!allowed) {
        // Whether the window still holds unsaved edits may depend on a commit whose answer was lost.
        if (!unanswered_commit::mayClose(*this)) {
            // Otherwise a later plain close() would hand out the result of this refused one
            // instead of the default.
            d->result.reset();
            return false;
        }
        d->asking = true;
        // `allowed` is still false here, so a closeQuery() that does not get as far as returning
        // keeps the window open.
        runGuarded([&] { allowed = closeQuery(); });
        d->asking = false;
    }
    if (allowed)
        WindowHost::finish(*this);
    else if (!hasClosed())
        d->result.reset();
    return hasClosed();
}

bool Window::closeWith(Parcel result)
{
    // Stored before the question: when called inside closeQuery(), the outer close() uses this
    // result if it is allowed.
    d->result = std::move(result);
    return close();
}

void Window::setDefaultResult(Parcel result)
{
    d->defaultResult = std::move(result);
}

void Window::setResizable(bool resizable)
{
    d->resizable = resizable;
}

void Window::setTitleBarVisible(bool visible)
{
    d->titleBar = visible;
}

void Window::setOpensMaximized(bool maximized)
{
    d->opensMaximized = maximized;
}

void Window::setOpensCentred(bool centred)
{
    d->opensCentred = centred;
}

void Window::setKeptAboveWindowBeneath(bool kept)
{
    d->keptAbove = kept;
}

void Window::setOuterSize(int width, int height)
{
    units::resize(this, width - decoration.width(), height - decoration.height());
}

void Window::setBackground(ColorCode color)
{
    look::setBackground(this, color);
}

void Window::setIcon(const QString &picture)
{
    setWindowIcon(pictures::icon(picture));
}

void Window::centerOnScreen()
{
    if (!isWindow() || isMaximized())
        return;
    const QRect area = (opener() ? opener()->screen() : screen())->availableGeometry();
    // Never negative: a frame 1200 wide on an area 1000 wide gets 0, which keeps its title bar's
    // left end on the screen.
    const QSize spare = (area.size() - frameGeometry().size()).expandedTo({0, 0});
    move(area.topLeft() + QPoint(spare.width() / 2, spare.height() / 2));
}

void Window::setMenu(std::unique_ptr<Menu> menu, bool showBar)
{
    if (d->menu) // one of its items may be running
        dispatch::retire(d->menu.release());
    d->menu = std::move(menu);
    if (d->menu)
        d->menu->setWindow(this);
    // Runs for a null menu too, which removes the old bar and moves the controls back up.
    WindowHost::showMenuBar(*this, d->menu && showBar && isWindow());
}

Menu *Window::menu() const
{
    return d->menu.get();
}

void Window::setDefaultButton(QAbstractButton *button)
{
    if (auto *before = qobject_cast<QPushButton *>(d->defaultButton))
        before->setDefault(false);
    // Only a push button can be drawn as the default; any other button is still clicked by
    // useKey().
    if (auto *now = qobject_cast<QPushButton *>(button))
        now->setDefault(true);
    d->defaultButton = button;
}

void Window::setCancelButton(QAbstractButton *button)
{
    d->cancelButton = button;
}

void Window::setTabSequence(const QList<QWidget *> &controls)
{
    // Null for an empty list, and the loop then does not run; three controls are linked as 0 to 1
    // and 1 to 2.
    d->firstControl = controls.value(0);
    for (qsizetype next = 1; next < controls.size(); ++next)
        setTabOrder(controls[next - 1], controls[next]);
}

Window *Window::of(const QObject *control)
{
    for (auto *object = const_cast<QObject *>(control); object; object = object->parent()) {
        if (auto *window = qobject_cast<Window *>(object))
            return window;
        if (const auto *item = qobject_cast<Menu *>(object))
            return item->window();
    }
    return nullptr;
}

bool Window::useKey(const KeyPress &press)
{
    // Starts true, so that a handler that fails to return counts as having used the key and no
    // button is clicked after it.
    bool swallowed = true;
    runGuarded([&] { swallowed = keyPressed(press); });
    if (swallowed || hasClosed())
        return true;
    if (press.modifiers != Qt::NoModifier)
        return false;
    if (press.key == Qt::Key_Return)
        return clickIfUsable(d->defaultButton);
    if (press.key != Qt::Key_Escape)
        return false;
    if (clickIfUsable(d->cancelButton))
        return true;
    // What lay open over the window has been closed by then; the window asks its question as it closes.
    if (d->kind == Kind::Main)
        return false;
    // The key counts as used even where closeQuery() has refused.
    close();
    return true;
}

bool Window::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
        event->setAccepted(close());
        return true;
    case QEvent::KeyPress:
        if (hasClosed() || useKey(KeyPress::of(*static_cast<QKeyEvent *>(event)))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::Resize:
        WindowHost::reportSize(*this);
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // A document is activated by its dock, and an open menu or list takes nothing from its window.
        if (isWindow() && !QApplication::activePopupWidget())
            WindowHost::setActive(*this, event->type() == QEvent::WindowActivate);
        break;
    case QEvent::WindowStateChange:
        // Only the first return from an opening maximized has a size waiting; the exchange empties
        // it, so later restores keep the user's own size and place.
        if (windowState() == Qt::WindowNoState && d->restoredSize.isValid()) {
            resize(std::exchange(d->restoredSize, {}));
            centerOnScreen();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

#include "moc_window.cpp"
