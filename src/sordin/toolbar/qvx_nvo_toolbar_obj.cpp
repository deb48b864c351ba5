/*
 * Holds what every toolbar item shares: its rectangle, its state flags, its tip and its mouse
 * tracking; used by itself it draws a separator line. State setters act only on a real change and
 * then call statuschanged(), which a derived item overrides to react. Whatever moves, resizes,
 * shows or hides an item also calls placeTool(), so the tip's area follows the rectangle.
 */
#include "sordin/toolbar/qvx_nvo_toolbar_obj.h"

#include "platform/ui/events.h"
#include "sordin/drawing/edges.h"
#include "sordin/drawing/qvx_nvo_api.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

namespace {

constexpr int lineThickness = 8;

} // namespace

// The toolbar is also the QObject parent and so deletes its remaining items; idw_parent must stay
// valid for an item's whole life.
qvx_nvo_toolbar_obj::qvx_nvo_toolbar_obj(qvx_vo_toolbar &aparent) : QObject(&aparent), idw_parent(aparent) {}

qvx_nvo_toolbar_obj::~qvx_nvo_toolbar_obj()
{
    // An item without a tip has id 0, which no tool ever has, so the call then does nothing.
    idw_parent.tooltip().of_del(&idw_parent, il_tooltip);
}

void qvx_nvo_toolbar_obj::of_setenabled(bool abool)
{
    // exchange() stores the new value and returns the old one, so a repeated call ends here
    // without a repaint or a write to the menu item.
    if (std::exchange(ib_enabled, abool) == abool)
        return;
    if (!ib_enabled)
        releaseMouse();
    statuschanged(Change::State);
}

void qvx_nvo_toolbar_obj::of_setvisible(bool abool)
{
    if (std::exchange(ib_visible, abool) == abool)
        return;
    // A hidden item gets no more hits from of_mousein(), so a press or hover left standing would
    // have nothing to end it properly.
    releaseMouse();
    placeTool();
    statuschanged(Change::State);
}

void qvx_nvo_toolbar_obj::of_setchecked(bool abool)
{
    if (std::exchange(ib_checked, abool) != abool)
        statuschanged(Change::State);
}

void qvx_nvo_toolbar_obj::releaseMouse()
{
    ib_mousedown = ib_mousein = false;
    idw_parent.of_resetflag(this);
}

void qvx_nvo_toolbar_obj::of_settooltip(const QString &atip)
{
    is_tooltip = atip;
    // A blank text adds no tool and leaves the id at 0, so a later call can still add one. Once
    // there is an id, only the text is replaced.
    if (il_tooltip == 0)
        il_tooltip = idw_parent.tooltip().of_add(&idw_parent, ius_r, atip);
    else
        idw_parent.tooltip().of_settext(&idw_parent, il_tooltip, atip);
    // Needed because of_add() was given the full rectangle even if the item is hidden.
    placeTool();
}

QString qvx_nvo_toolbar_obj::of_gettooltip() const
{
    return idw_parent.tooltip().of_gettext(&idw_parent, il_tooltip);
}

void qvx_nvo_toolbar_obj::placeTool()
{
    // An empty rectangle takes the tip away from a hidden item without giving up its id.
    idw_parent.tooltip().of_setrect(&idw_parent, il_tooltip, ib_visible ? ius_r : us_rect());
}

void qvx_nvo_toolbar_obj::of_move(int nx, int ny)
{
    // Shifts by the distance to the new corner, which keeps the size: from left 10 to 50 moves
    // both sides by 40.
    ius_r = ius_r.moved(nx - ius_r.left, ny - ius_r.top);
    placeTool();
}

void qvx_nvo_toolbar_obj::resize(int width, int height)
{
    ius_r.right = ius_r.left + width;
    ius_r.bottom = ius_r.top + height;
    placeTool();
}

bool qvx_nvo_toolbar_obj::of_mousein(int xpos, int ypos) const
{
    return ib_visible && qvx_nvo_api::of_ptinrect(ius_r, {xpos, ypos});
}

void qvx_nvo_toolbar_obj::of_show()
{
    idw_parent.of_drawobj(*this);
}

// A line has a fixed thickness along the bar and spans it crosswise: the widest button in a
// vertical bar, the bar's height less 4 otherwise.
void qvx_nvo_toolbar_obj::of_calcsize()
{
    if (idw_parent.ib_vertical)
        resize(idw_parent.largestButton().width(), lineThickness);
    else
        resize(lineThickness, idw_parent.height() - 4);
}

void qvx_nvo_toolbar_obj::toolbarcommand(int acommand, int wparm, int lparm)
{
    if (acommand != qvx_tb_resize)
        return;
    if (idw_parent.ib_vertical)
        resize(wparm, lineThickness);
    else
        resize(of_width(), lparm);
}

void qvx_nvo_toolbar_obj::paint(QPainter &dc)
{
    const auto [left, top, right, bottom] = ius_r;
    // In a horizontal bar the 8 pixel item holds a 2 pixel line with 3 pixels free on each side.
    const us_rect line = idw_parent.ib_vertical ? us_rect{left + 2, top + 3, right - 2, bottom - 2}
                                                : us_rect{left + 3, top + 2, left + 5, bottom - 2};
    edges::draw(dc, line, edges::sunkenOuter);
}

bool qvx_nvo_toolbar_obj::mousemove(int xpos, int ypos)
{
    // Acts only when the pointer crosses the border, so moves inside the item cause no repaint.
    // The help text is copied into the posted call, which therefore does not need the item.
    if (of_mousein(xpos, ypos) != ib_mousein) {
        ib_mousein = !ib_mousein;
        of_show();
        if (ib_mousein)
            events::post(&idw_parent, [bar = &idw_parent, tip = is_tooltip] { bar->ue_setmicrohelp(tip); });
    }
    // A pressed item keeps the mouse even with the pointer outside, so that it still sees the
    // release.
    return ib_mousein || ib_mousedown;
}

void qvx_nvo_toolbar_obj::lbuttondown(int, int)
{
    // Uses the hover flag from the last mousemove(), not the point passed in.
    ib_mousedown = ib_mousein;
}

void qvx_nvo_toolbar_obj::lbuttonup()
{
    ib_mousedown = ib_mousein = false;
}
