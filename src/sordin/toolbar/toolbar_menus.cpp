// Toolbars built from a menu, and the drop-down menus of buttons.

#include "platform/core/units.h"
#include "platform/ui/events.h"
#include "platform/ui/menu.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

#include <QApplication>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds pointerWatchInterval{80};

} // namespace

// Replaces all items, so pointers to the old ones are dead afterwards. While addItems runs,
// ib_readmenu keeps of_addobj() from measuring and painting after each item. Both flags fall back
// at the end of the block, since of_sort() could not mark anything for painting while ib_draw is
// false.
int qvx_vo_toolbar::rebuild(const std::function<void()> &addItems)
{
    {
        const QScopedValueRollback reading(ib_readmenu, true);
        const QScopedValueRollback quiet(ib_draw, false);
        invo_obj.clear();
        addItems();
    }
    measureLines();
    of_calcsize();
    of_sort(1);
    return il_objnum();
}

int qvx_vo_toolbar::addMenuButton(Menu &item, const QString &picture, const QString &text, const QString &tip)
{
    // A menu item with entries of its own becomes a drop-down button, any other stands for the
    // command itself; a button never gets both.
    const bool dropsDown = !item.items().empty();
    return of_add(picture, text, {}, tip, dropsDown ? nullptr : &item, dropsDown ? &item : nullptr);
}

int qvx_vo_toolbar::of_readmenu(const Menu &amenu)
{
    std::vector<Menu *> pictured;
    of_readmenutolist(amenu, pictured);
    return rebuild([&] {
        for (Menu *item : pictured) {
            if (item->toolbar.space > 0)
                of_addline();
            // of_add() returns the position of the button just appended, so the lookup finds it
            // even when a separator went in before it.
            of_getobj(addMenuButton(*item, item->toolbar.picture, item->toolbar.text, item->tag))
                ->menuchanged();
        }
    });
}

int qvx_vo_toolbar::of_readmenubar(const Menu &amenubar)
{
    // From here on of_settextmode() turns every mode into PictureOnly, and dropdownmenu() starts
    // the timer that follows the pointer.
    ib_menubar = true;
    return rebuild([&] {
        for (const auto &item : amenubar.items())
            addMenuButton(*item, {}, item->text, {});
    });
}

// Collects the items with a picture from the whole menu tree, in ascending toolbar order.
// Inserting at the upper bound keeps equal orders in menu sequence: 20, 10, 20 becomes 10, 20, 20
// with the first 20 still ahead. The list must already be sorted on entry, which holds for an
// empty one and through the recursion. Submenus are searched even if their parent has no picture.
void qvx_vo_toolbar::of_readmenutolist(const Menu &amenu, std::vector<Menu *> &aml)
{
    const auto order = [](const Menu *item) { return item->toolbar.order; };
    for (const auto &item : amenu.items()) {
        if (!item->toolbar.picture.trimmed().isEmpty())
            aml.insert(std::ranges::upper_bound(aml, item->toolbar.order, {}, order), item.get());
        of_readmenutolist(*item, aml);
    }
}

void qvx_vo_toolbar::menuchanged()
{
    for (const auto &item : invo_obj)
        item->menuchanged();
    of_sort(1); // buttons may have come or gone
}

void qvx_vo_toolbar::dropdownmenu(qvx_nvo_toolbar_obj &aobj, Menu *amenu)
{
    if (!amenu)
        return;
    // Remembered so that the pointer resting on this button does not open its menu again.
    invo_popmenu = &aobj;
    il_curobj = nullptr;
    // The timer has to start before ue_popmenu(), which does not return until the menu has closed.
    if (ib_menubar) {
        il_timer.start(pointerWatchInterval);
        events::post(this, [this] { il_timer.stop(); }); // posted events wait until the menu has closed
    }
    const QPoint corner = contentsRect().topLeft() + QPoint(aobj.ius_r.left, aobj.ius_r.bottom);
    const QPoint inFrame = mapTo(window(), corner);
    ue_popmenu(*amenu, inFrame.x(), inFrame.y());
}

void qvx_vo_toolbar::ue_popmenu(Menu &amenu, int xpos, int ypos)
{
    // il_menu_y is measured in the top-level window, so the point is put together in window
    // coordinates and only then mapped back to the toolbar.
    const QPoint at = mapFrom(window(), QPoint(xpos, il_menu_y != 0 ? units::toPixelsY(il_menu_y) : ypos));
    amenu.popup(this, {units::fromPixelsX(at.x()), units::fromPixelsY(at.y())});
}

// An open menu has the mouse, so a menu bar has to look for the pointer itself.
void qvx_vo_toolbar::followPointerAlongMenuBar()
{
    const us_point at = of_pointerxy();
    qvx_nvo_toolbar_obj *item = itemAt(at);
    if (!item || item == invo_popmenu || !item->ib_enabled || !rect().contains(at.x + 3, at.y + 3))
        return;
    il_timer.stop();
    // Submenus are popups too, so they are closed one after the other until none is active. One
    // that refuses to close ends the switch to the other button.
    while (QWidget *popup = QApplication::activePopupWidget())
        if (!popup->close())
            return;
    // Posted, because the dropdownmenu() call of the previous button is still waiting for its menu
    // and has to return first.
    events::post(item, [item] { item->popmenu(); });
}
