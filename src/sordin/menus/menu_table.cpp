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
    item.visible = row.state == MenuRow::State::Shown;
    item.enabled = row.state != MenuRow::State::HiddenAndDisabled;
    item.tag = row.tag;
    item.help = row.help;
    item.shortcut = row.shortcut;
    item.toolbar = row.toolbar;
    item.checked = row.checked;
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
    return [event](Menu &item) { events::trigger(item.window(), event); };
}

namespace {

// The function of the catalogue that opens the class, one that the role holds first; 0 for a class that no
// function names, nothing when the catalogue cannot be read.
std::optional<qint64> functionOpening(const QString &className)
{
    const SingleRow found = sqlca().selectRow(
        "select coalesce(min(f.funcid), 0) from pub_t_func f where lower(trim(f.runwhat)) = ? and "
        "(exists (select 1 from pub_t_userfunc u where u.usergh = ? and u.funcid = f.funcid) or not exists "
        "(select 1 from pub_t_func g, pub_t_userfunc v where lower(trim(g.runwhat)) = ? and v.usergh = ? and "
        "v.funcid = g.funcid))",
        {className.toLower(), context().gs_roleid, className.toLower(), context().gs_roleid});
    if (found.failed())
        return std::nullopt;
    return found[0].toInteger();
}

} // namespace

// A window that the catalogue names is a function's: the item opens it as its function is opened, through
// the role's grant.
MenuAction opening(const QString &className)
{
    return [className](Menu &) {
        if (Window *open = windows::find(className)) {
            open->raise();
            open->activateWindow();
            return;
        }
        const std::optional<qint64> function = functionOpening(className);
        if (!function) {
            dialogs::message("提示", sqlca().error().text, dialogs::Icon::Warning);
        } else if (*function == 0) {
            windows::open(className);
        } else if (MainFrame *frame = context().mainFrame) {
            frame->of_select_function(*function);
        }
    };
}
