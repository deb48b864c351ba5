/*
 * Finds windows by class name, opens them and keeps the program running while one is open.
 * Factories are stored under a trimmed, lower-case name; opening by name builds the window with
 * one and hands it to WindowHost, which starts and shows it. A modal window then holds its caller
 * in a nested event loop until it closes, while a window of another kind is returned still open.
 */
#include "platform/core/event.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/window_host.h"

#include <QApplication>
#include <QEventLoop>

namespace windows {

namespace {

// A function, because windows register while the program's statics are being initialised.
QHash<QString, std::function<Window *()>> &factories()
{
    static QHash<QString, std::function<Window *()>> byName;
    return byName;
}

QString keyFor(const QString &className)
{
    return className.trimmed().toLower();
}

Window *activeOne()
{
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *top = modal ? modal : QApplication::activeWindow();
    Window *window = Window::of(top && top->focusWidget() ? top->focusWidget() : top);
    if (window && window->isOpen())
        return window;
    // Activation lags behind opening and closing.
    return all().isEmpty() ? nullptr : all().last();
}

// False when the program's event loops have been told to end.
bool waitUntilClosed(const QPointer<Window> &window)
{
    QEventLoop loop;
    // Either signal ends the wait, since a window can be destroyed without announcing that it
    // finished. If the loop ends with the window still there and not closed, something else ended
    // it, and the result is false.
    QObject::connect(window, &Window::finished, &loop, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return !window || window->hasClosed();
}

} // namespace

bool add(const QString &className, std::function<Window *()> factory)
{
    // Asked before the insert, which replaces a factory already held: adding " W_Main" after
    // "w_main" gives false, and the later factory is kept.
    const bool isNew = !isKnown(className);
    factories().insert(keyFor(className), std::move(factory));
    return isNew;
}

bool isKnown(const QString &className)
{
    return factories().contains(keyFor(className));
}

std::unique_ptr<Window> create(const QString &className)
{
    std::unique_ptr<Window> window;
    if (const auto factory = factories().value(keyFor(className)))
        runGuarded([&] { window.reset(factory()); });
    if (window)
        WindowHost::setClassName(*window, keyFor(className));
    return window;
}

Opened open(const QString &className, Parcel parameter, Window *opener)
{
    return open(create(className), std::move(parameter), opener);
}

Opened open(std::unique_ptr<Window> window, Parcel parameter, Window *opener)
{
    // A null window is reported as not known; one that has already closed is known, but comes with
    // neither window nor result.
    if (!window || window->hasClosed())
        return {.known = window != nullptr};
    const dispatch::HandlerScope running;
    const QPointer<Window> opening = window.release(); // it is retired when it closes
    if (WindowHost::start(*opening, std::move(parameter), opener ? opener : activeOne()))
        WindowHost::showOnScreen(*opening);
    if (opening->isOpen() && opening->kind() == Window::Kind::Modal) {
        const dispatch::NestedLoop nested;
        // The loops were told to end with the window still open, so it is closed without asking
        // before the caller goes on.
        if (!waitUntilClosed(opening))
            WindowHost::finish(*opening);
    }
    if (!opening || opening->isOpen())
        return {.window = opening, .known = true};
    return {.result = WindowHost::result(*opening), .known = true};
}

Window *find(const QString &className)
{
    Window *latest = nullptr;
    for (Window *window : all()) {
        if (window->className() == keyFor(className))
            latest = window;
    }
    return latest;
}

QList<Window *> all()
{
    return WindowHost::openWindows();
}

void runUntilAllClosed()
{
    while (!all().isEmpty()) {
        if (!waitUntilClosed(all().first()))
            closeAll();
    }
}

void closeAll()
{
    // The list is read anew on each turn, because finishing one window may take others out of it.
    while (!all().isEmpty())
        WindowHost::finish(*all().last());
}

} // namespace windows
