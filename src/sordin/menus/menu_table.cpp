#include "sordin/menus/menu_table.h"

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

MenuAction opening(const QString &className)
{
    return [className](Menu &) {
        if (Window *open = windows::find(className)) {
            open->raise();
            open->activateWindow();
        } else {
            windows::open(className);
        }
    };
}
