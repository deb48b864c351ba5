#include "platform/ui/application.h"

#include "platform/core/event.h"
#include "platform/db/server_action.h"
#include "platform/db/server_wait.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/input.h"
#include "platform/ui/kept_close.h"
#include "platform/ui/look.h"
#include "platform/ui/menu.h"
#include "platform/ui/on_top.h"
#include "platform/ui/unanswered_commit.h"
#include "platform/ui/window.h"

#include <QThread>
#include <QWindow>

namespace {

// An editor keeps its editing keys, whatever the menus say.
bool claimsKey(QObject *widget, const QKeyEvent &key)
{
    QKeyEvent question(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text());
    question.ignore();
    widget->event(&question);
    return question.isAccepted();
}

// The menu of a docked window comes before that of the window around it.
Menu *shortcutItem(QWidget *focus, const QKeyEvent &event)
{
    if (QApplication::activePopupWidget())
        return nullptr;
    const KeyPress press = KeyPress::of(event);
    const QKeySequence keys(QKeyCombination(press.modifiers, press.key));
    for (Window *window = Window::of(focus); window; window = Window::of(window->parent())) {
        if (window->window() != focus->window() || window->hasClosed())
            break;
        if (Menu *item = window->menu() ? window->menu()->itemForShortcut(keys) : nullptr)
            return claimsKey(focus, event) ? nullptr : item;
    }
    return nullptr;
}

// Accepting the override keeps the key from Qt's own shortcuts, the menu bar's mnemonics among them. A list
// open over the window takes the key first, so that a save never takes a search still being typed.
bool serveShortcut(QWidget *focus, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    Menu *item = shortcutItem(focus, *static_cast<QKeyEvent *>(event));
    if (!item)
        return false;
    event->accept();
    if (event->type() != QEvent::KeyPress)
        return true;
    if (on_top::isOpenOver(*focus))
        on_top::settle(*focus);
    else
        item->click();
    return true;
}

// Esc closes a list or picker that lies open over the window, before the control that has the keyboard or
// the window itself hears it.
bool closeWhatIsOnTop(const QWidget &receiver, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const KeyPress press = KeyPress::of(*static_cast<QKeyEvent *>(event));
    if (press.key != Qt::Key_Escape || press.modifiers != Qt::NoModifier ||
        QApplication::activePopupWidget() || !on_top::isOpenOver(receiver))
        return false;
    event->accept();
    if (event->type() == QEvent::KeyPress)
        on_top::close(receiver);
    return true;
}

bool startsInput(const QEvent &event)
{
    return event.type() == QEvent::ShortcutOverride || event.type() == QEvent::KeyPress ||
           event.type() == QEvent::MouseButtonPress;
}

// What the user does by hand is an action of its own, also where it reaches a handler's event loop.
bool isUserInput(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        return event.spontaneous();
    default:
        return false;
    }
}

QString &nameOfProgram()
{
    static QString name;
    return name;
}

// The window system shows the executable's name for an empty title, so the window's own stays empty: the
// program may read it, and the title bar gives it back when it is set.
void nameUntitled(QWidget *window, const QEvent &event)
{
    if (event.type() != QEvent::Show && event.type() != QEvent::WindowTitleChange)
        return;
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
        !window->windowTitle().isEmpty())
        return;
    if (QWindow *shown = window->windowHandle(); shown && !nameOfProgram().isEmpty())
        shown->setTitle(nameOfProgram());
}

bool takesActivation(const QWidget *window)
{
    return window->windowType() == Qt::Window || window->windowType() == Qt::Dialog;
}

// The window cannot answer while it waits for the server, so the pointer says why. It changes at once:
// for a statement that takes no time the busy pointer is gone before it could be seen.
void showServerWait(bool waiting)
{
    static bool shown = false;
    if (QThread::currentThread() != qApp->thread())
        return;
    if (waiting && !QGuiApplication::overrideCursor()) {
        input::pushPointer(Qt::WaitCursor);
        shown = true;
    } else if (!waiting && std::exchange(shown, false)) {
        input::popPointer();
    }
    if (!waiting)
        kept_close::waitEnded();
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(false);
    look::install();
    server_wait::setIndicator(showServerWait);
    unanswered_commit::install();
    kept_close::install();
}

Application::~Application()
{
    server_wait::setIndicator({});
    dispatch::reset();
}

void Application::setProgramName(const QString &name)
{
    nameOfProgram() = name;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    const dispatch::HandlerScope running;
    std::optional<server_action::Pause> outerAction;
    if (isUserInput(*event))
        outerAction.emplace();
    const server_action::Scope action;
    // A button acts at the release.
    if ((startsInput(*event) || event->type() == QEvent::MouseButtonRelease) && !server_action::origin())
        server_action::setOrigin(receiver);
    bool handled = true;
    runGuarded([&] {
        if (!unanswered_commit::mayDeliver(receiver, *event))
            return;
        handled = deliver(receiver, event);
        unanswered_commit::delivered(receiver, *event);
    });
    return handled;
}

bool Application::deliver(QObject *receiver, QEvent *event)
{
    // However fast the user types, what one key has posted runs before the next key is looked at.
    if (receiver->isWindowType() && startsInput(*event)) {
        const QPointer<QObject> alive(receiver);
        dispatch::runQueue();
        if (!alive)
            return true;
    }
    keystate::track(*event);
    if (receiver->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(receiver);
        if (closeWhatIsOnTop(*widget, event) || serveShortcut(widget, event))
            return true;
        if (widget->isWindow()) {
            trackActivation(widget, *event);
            nameUntitled(widget, *event);
        }
    }
    return QApplication::notify(receiver, event);
}

// Without a window manager nobody else gives a new window the keyboard, or hands it back afterwards.
void Application::trackActivation(QWidget *window, const QEvent &event)
{
    const bool shown = event.type() == QEvent::Show && !event.spontaneous() && takesActivation(window) &&
                       !window->testAttribute(Qt::WA_ShowWithoutActivating);
    const bool hidden = event.type() == QEvent::Hide && !event.spontaneous();
    if (shown || (event.type() == QEvent::WindowActivate && takesActivation(window))) {
        m_activationOrder.removeIf([=](const auto &known) { return !known || known == window; });
        m_activationOrder << window;
    }
    const bool popupClosed = hidden && window->windowType() == Qt::Popup;
    if (popupClosed)
        dispatch::wake();
    if (shown || popupClosed || (hidden && m_activationOrder.endsWith(window)))
        QMetaObject::invokeMethod(this, &Application::activateLatest, Qt::QueuedConnection);
}

void Application::activateLatest()
{
    m_activationOrder.removeIf([](const auto &known) { return !known || !known->isVisible(); });
    if (!m_activationOrder.isEmpty() && m_activationOrder.last() != activeWindow() && !activePopupWidget())
        m_activationOrder.last()->activateWindow();
}
