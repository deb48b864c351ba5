#pragma once

#include "platform/ui/menu.h"
#include "platform/ui/window.h"

#include <QAbstractButton>

#include <optional>

class MenuBar;

struct Window::Private {
    enum class State { New, Open, Closed };

    Kind kind;
    State state = State::New;
    bool asking = false;   // closeQuery() is running
    bool prepared = false; // opened() has run
    bool active = false;
    QString className;
    Parcel parameter;
    std::optional<Parcel> result;
    Parcel defaultResult;
    QPointer<Window> opener;
    QPointer<QWidget> shownOver;

    std::optional<bool> resizable;
    bool titleBar = true;
    bool opensMaximized = false;
    bool opensCentred = false;
    bool keptAbove = false;
    QSize restoredSize;
    QSize reportedSize;

    std::unique_ptr<Menu> menu;
    MenuBar *menuBar = nullptr;
    QPointer<QAbstractButton> defaultButton;
    QPointer<QAbstractButton> cancelButton;
    QPointer<QWidget> firstControl;
};

// Takes a window through its life. For whatever shows windows: the registry and the dock.
class WindowHost
{
public:
    static QList<Window *> openWindows();
    static void setClassName(Window &window, const QString &className);

    // Runs opened(); false when that closed the window.
    static bool start(Window &window, Parcel parameter, Window *opener);
    static void showOnScreen(Window &window);
    static void dock(Window &window, QWidget *page);
    static void reportSize(Window &window);
    static void setActive(Window &window, bool active);
    // Gives the focus to the control that last had it, or else to the first.
    static void takeFocus(Window &window);
    // Closes without asking.
    static void finish(Window &window);
    static void forget(Window &window);
    static Parcel result(const Window &window);

    static void showMenuBar(Window &window, bool shown);

private:
    static void finishDependents(Window &window);
};
