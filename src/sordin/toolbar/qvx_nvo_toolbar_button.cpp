/*
 * Keeps a toolbar button's pictures, size and mode up to date, and turns mouse clicks and Alt keys
 * into a command or an open menu. The setters end in of_calcsize() and of_show(), so a change is
 * measured before it is drawn. Flags flow both ways between button and menu item: statuschanged()
 * writes them out and menuchanged() reads them in. Commands and key actions are posted, not run on
 * the spot.
 */
#include "sordin/toolbar/qvx_nvo_toolbar_button.h"

#include "platform/ui/events.h"
#include "platform/ui/menu.h"
#include "platform/ui/on_top.h"
#include "sordin/drawing/qvx_nvo_api.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

#include <algorithm>

// The pictures go back through the toolbar's api(), so the toolbar must still be usable when a
// button is destroyed.
qvx_nvo_toolbar_button::~qvx_nvo_toolbar_button()
{
    of_free();
}

void qvx_nvo_toolbar_button::of_init(const QString &abmp, const QString &atext, const QString &aevent,
                                     const QString &atip, Menu *aitem, Menu *amenu)
{
    // Stored directly, not through of_settext(), so the toolbar is not sorted for a button still
    // being set up. The setters below measure the caption.
    is_text = atext;
    of_setevent(aevent);
    of_setmenuitem(aitem);
    of_setpopmenu(amenu);
    of_setbmp(abmp);
    of_settooltip(atip);
}

bool qvx_nvo_toolbar_button::of_setevent(const QString &aevent)
{
    is_event = aevent.trimmed();
    statuschanged(Change::Binding);
    return true;
}

void qvx_nvo_toolbar_button::of_setmenuitem(Menu *amenu)
{
    im_item = amenu;
    statuschanged(Change::Binding);
}

void qvx_nvo_toolbar_button::of_setpopmenu(Menu *amenu)
{
    im_menu = amenu;
    statuschanged(Change::Binding);
}

bool qvx_nvo_toolbar_button::of_settext(const QString &atext)
{
    if (is_text == atext)
        return true;
    is_text = atext.trimmed();
    of_calcsize();
    of_show();
    // A new caption can change the width, so the sort starts at the item after this one.
    idw_parent.of_sort(idw_parent.of_getindex(this) + 1);
    return true;
}

bool qvx_nvo_toolbar_button::of_setbmp(const QString &abmp)
{
    int width = 0;
    int height = 0;
    // Loaded into locals first: a failed load returns with the old picture intact, and of_free()
    // below would reset il_w and il_h.
    Bitmap picture = idw_parent.api().of_loadresource(abmp, width, height);
    if (!picture)
        return false;
    of_free();
    il_bmp = std::move(picture);
    il_w = width;
    il_h = height;
    // The mask and the grey copy are made from the new picture and its size, so both must be set
    // by now.
    il_mask = idw_parent.api().of_maskbitmap(il_bmp, il_w, il_h, idw_parent.transparentColor());
    of_setgraybitmap(idw_parent.showsGrayBitmaps());
    of_calcsize();
    of_show();
    return true;
}

void qvx_nvo_toolbar_button::of_setgraybitmap(bool isgray)
{
    if (isgray)
        il_gray = idw_parent.api().of_graybitmap(il_bmp, il_w, il_h, idw_parent.transparentColor());
    else
        idw_parent.api().of_freeresource(il_gray);
}

void qvx_nvo_toolbar_button::of_free()
{
    for (Bitmap *held : {&il_bmp, &il_gray, &il_mask})
        idw_parent.api().of_freeresource(*held);
    // Without a picture the size must be 0, since of_calcsize() adds these values in every text
    // mode.
    il_w = il_h = 0;
}

// Works out the size from picture, caption and mode. Without a caption to count, a 16 x 16 picture
// gives a plain button of 22 x 22; as DropDown it is 16 + 5 + 6 = 27 wide, as Split 16 + 13 + 6 =
// 35. The width before the menu part is never less than the height.
void qvx_nvo_toolbar_button::of_calcsize()
{
    us_rect caption;
    idw_parent.of_gettextrect(is_text + ' ', caption);
    int width = il_w + (il_mode == Mode::DropDown ? cl_arrow : 0);
    int height = il_h;
    if (idw_parent.textMode() == qvx_vo_toolbar::CaptionBelow) {
        width = std::max(width, caption.width());
        height += caption.height();
    } else if (idw_parent.textMode() == qvx_vo_toolbar::CaptionBeside || !il_bmp) {
        width += caption.width();
        height = std::max(height, caption.height());
    }
    width = std::max(width, height) + (il_mode == Mode::Split ? cl_menubar : 0);
    resize(width + 2 * cl_border, height + 2 * cl_border);
}

void qvx_nvo_toolbar_button::statuschanged(Change change)
{
    if (change == Change::Binding) {
        const bool hasCommand = im_item || !is_event.isEmpty();
        // No menu gives Plain, a menu alone DropDown, and a menu with a menu item or event Split.
        il_mode = !im_menu ? Mode::Plain : hasCommand ? Mode::Split : Mode::DropDown;
        of_calcsize();
    } else if (im_item) {
        im_item->enabled = ib_enabled;
        im_item->checked = ib_checked;
        im_item->visible = ib_visible;
        Q_EMIT im_item->changed();
        ib_popup = false;
    }
    of_show();
}

// Each setter writes all the flags back into the menu item, so the item is read before the first of them.
void qvx_nvo_toolbar_button::menuchanged()
{
    if (!im_item)
        return;
    // If enabled and checked both changed, of_setenabled() would write the old ib_checked over the
    // item's new value before it was read.
    const bool enabled = im_item->enabled;
    const bool visible = im_item->visible && im_item->toolbar.visible;
    const bool checked = im_item->checked || im_item->toolbar.down;
    of_setenabled(enabled);
    of_setvisible(visible);
    of_setchecked(checked);
}

void qvx_nvo_toolbar_button::lbuttondown(int xpos, int ypos)
{
    // In a Split button the last 13 pixels open the menu: with the right edge at 42, that is from
    // 29 on.
    if (il_mode == Mode::DropDown || (il_mode == Mode::Split && xpos >= ius_r.right - cl_menubar))
        return popmenu();
    ib_mousedown = ib_mousein = of_mousein(xpos, ypos);
    of_show();
}

void qvx_nvo_toolbar_button::lbuttonup()
{
    // Must be read before the flags are cleared. An open DropDown menu also sets both mouse flags,
    // so ib_popup keeps that release from counting as a click.
    const bool click = isPressed() && !ib_popup;
    ib_mousein = ib_mousedown = ib_popup = false;
    if (click)
        clicked();
    of_show();
}

// A list open over the window is settled first, as a shortcut settles it.
void qvx_nvo_toolbar_button::clicked()
{
    if (on_top::isOpenOver(idw_parent)) {
        on_top::settle(idw_parent);
        return;
    }
    // The menu item comes before the event. The posted call holds only the item, so it does not
    // depend on the button still being there.
    if (im_item)
        events::post(im_item, [item = im_item.data()] { item->click(); });
    else if (!is_event.isEmpty())
        idw_parent.ue_postevent(is_event);
}

bool qvx_nvo_toolbar_button::syskeydown(const KeyPress &key)
{
    const qsizetype marker = is_text.indexOf('&');
    // For "&Open" the marker is at 0 and O is compared with the key. The length test covers a
    // caption that ends in "&".
    const bool marked =
        marker >= 0 && marker + 1 < is_text.size() && is_text[marker + 1].toUpper().unicode() == int(key.key);
    const bool lettered = !ic_letter.isNull() && ic_letter.toUpper().unicode() == int(key.key);
    if (!ib_enabled || !ib_visible || !(marked || lettered))
        return false;
    events::post(this, [this] { il_mode == Mode::DropDown ? popmenu() : clicked(); });
    return true;
}

void qvx_nvo_toolbar_button::popmenu()
{
    if (il_mode == Mode::Plain)
        return;
    // Works as a switch: a call while the menu is marked open only closes it and returns.
    showMenuOpen(!ib_popup);
    if (!ib_popup)
        return;
    // Posted, because the chosen item's handler may remove this button.
    events::post(this, [this] { showMenuOpen(false); });
    // Stays last, because the button may be gone once the menu has been answered.
    idw_parent.dropdownmenu(*this, im_menu);
}

void qvx_nvo_toolbar_button::showMenuOpen(bool open)
{
    ib_popup = ib_mousein = open;
    // A DropDown button looks pressed as a whole while open. In a Split button only the menu part
    // sinks, through ib_popup.
    ib_mousedown = open && il_mode == Mode::DropDown;
    of_show();
}
