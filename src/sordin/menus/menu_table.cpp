/*
 * Turns rows into menu items and makes the actions that run when they are clicked. addItem()
 * copies a row's values to a new item and binds the row's action to it. An action from raising()
 * triggers an event on the item's window; one from opening() shows a window class, after asking
 * the function catalogue in the database whether the class belongs to a function.
 */
#include "sordin/menus/menu_table.h"

#include "context/context.h"
#include "context/main_frame.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/window.h"

const Menu::Look menuLook{.text = 0x08000007,
                          .background = 0x08000004,
                          .highlight = 0x0800000D,
                          .textSize = 8,
                          .weight = 400,
                          .face = "Tahoma",
                          .titleBackground = 0x08000002,
                          .pictureBackground = 12632256,
                          .pictures = true,
                          .titleGradient = true,
                          .toolbarText = 0x08000012,
                          .toolbarBackground = 67108864,
                          .toolbarHighlight = 0x0800000D,
                          .toolbarGradient = true,
                          .pictureGradient = true};

Menu &addItem(Menu &parent, const MenuRow &row)
{
    Menu &item = parent.add(row.name, row.text);
    // Hidden clears just the visibility and leaves the item enabled; HiddenAndDisabled clears
    // both.
    item.visible = row.state == MenuRow::State::Shown;
    item.enabled = row.state != MenuRow::State::HiddenAndDisabled;
    item.tag = row.tag;
    item.help = row.help;
    item.shortcut = row.shortcut;
    item.toolbar = row.toolbar;
    item.checked = row.checked;
    // Calling an empty std::function throws, so a row without an action gets no handler. The
    // action is copied because the row may be a temporary, while the item is captured by reference
    // and must outlive its handler.
    if (row.action)
        item.onClicked.replace([&item, action = row.action] { action(item); });
    return item;
}

void addItems(Menu &parent, std::initializer_list<MenuRow> rows)
{
    for (const MenuRow &row : rows)
        addItem(parent, row);
}

MenuAction raising(const QString &event)
{
    // The window is asked for at the click, so a menu can be built before it is given to a window.
    return [event](Menu &item) { events::trigger(item.window(), event); };
}

namespace {

struct CatalogueFunction {
    qint64 funcid = 0; // 0: no function opens the class
    bool granted = false;
};

// The function of the catalogue that opens the class, one that the role holds first; nothing when the
// catalogue cannot be read.
std::optional<CatalogueFunction> functionOpening(const QString &className)
{
    // Granted functions sort first, then the lowest funcid: with 12 not granted and 30 granted, 30
    // is chosen. Both sides are compared in lower case.
    const SingleRow found = sqlca().selectRow(
        "select f.funcid, exists (select 1 from pub_t_userfunc u where u.usergh = ? and u.funcid = f.funcid) "
        "from pub_t_func f where lower(trim(f.runwhat)) = ? order by 2 desc, f.funcid limit 1",
        {context().gs_roleid, className.toLower()});
    if (found.failed())
        return std::nullopt;
    // No row is a valid answer, funcid 0, and is kept apart from a failed query, which gives
    // nullopt.
    if (found.noRow())
        return CatalogueFunction{};
    return CatalogueFunction{found[0].toInteger(), found[1].toInteger() == 1};
}

} // namespace

// A window that the catalogue names is a function's: the item opens it as its function is opened, through
// the role's grant.
MenuAction opening(const QString &className)
{
    return [className](Menu &) {
        // An open window is brought forward without a query to the catalogue.
        if (Window *open = windows::find(className)) {
            open->raise();
            open->activateWindow();
            return;
        }
        // A failed query shows its error and opens nothing. Without a main frame, a catalogued
        // class opens here if it is granted; a class with funcid 0 opens with or without a frame.
        const std::optional<CatalogueFunction> function = functionOpening(className);
        MainFrame *frame = context().mainFrame;
        if (!function)
            dialogs::message("提示", sqlca().error().text, dialogs::Icon::Warning);
        else if (function->funcid != 0 && frame)
            frame->of_select_function(function->funcid);
        else if (function->funcid == 0 || function->granted)
            windows::open(className);
    };
}
