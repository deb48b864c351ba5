/*
 * Mirrors the top-level items of a Menu as actions and brings them up to date on each changed()
 * signal. The actions are rebuilt only when the items differ from the entries; otherwise text,
 * visibility and enabled state are refreshed in place.
 */
#include "platform/ui/menu_bar.h"

#include "platform/ui/dispatch.h"
#include "platform/ui/menu_view.h"

MenuBar::MenuBar(Menu &menu, QWidget *parent) : QMenuBar(parent), m_menu(menu)
{
    setNativeMenuBar(false);
    connect(&menu, &Menu::changed, this, &MenuBar::mirror);
    mirror();
}

bool MenuBar::mirrorsItems() const
{
    // An entry whose item was deleted holds null and so never matches. An item that gained its
    // first sub-item or lost its last needs another kind of action.
    return std::ranges::equal(m_entries, m_menu.items(), [](const Entry &entry, const auto &item) {
        return entry.item == item.get() && item->items().empty() == !entry.action->menu();
    });
}

void MenuBar::mirror()
{
    if (!mirrorsItems()) {
        for (const Entry &entry : std::exchange(m_entries, {})) {
            removeAction(entry.action);
            // One of its own items may be the handler that is changing the menu.
            QObject *view = entry.action->menu();
            // A view owns its menu action, so retiring the view covers both.
            dispatch::retire(view ? view : entry.action);
        }
        for (const auto &item : m_menu.items()) {
            m_entries << Entry{item.get(), MenuView::makeAction(*item, &Menu::click, this)};
            addAction(m_entries.last().action);
        }
    }
    for (const Entry &entry : std::as_const(m_entries)) {
        entry.action->setText(entry.item->text);
        entry.action->setVisible(entry.item->visible);
        entry.action->setEnabled(entry.item->enabled);
    }
}
