#pragma once

#include "platform/ui/menu.h"

using MenuAction = std::function<void(Menu &item)>;

// One line of the table from which a menu is built.
struct MenuRow {
    enum class State { Shown, Hidden, HiddenAndDisabled };

    QString name;
    QString text;
    MenuAction action;
    State state = State::Shown;
    QString tag;
    QString help;
    QKeySequence shortcut;
    Menu::ToolbarSettings toolbar;
    bool checked = false;
};

// The look that the application's menus share.
extern const Menu::Look menuLook;

Menu &addItem(Menu &parent, const MenuRow &row);
void addItems(Menu &parent, std::initializer_list<MenuRow> rows);

// Raises the event on the window that the item's menu belongs to.
MenuAction raising(const QString &event);
// Opens the window class, or brings its open window to the front.
MenuAction opening(const QString &className);
