// How a toolbar button looks in each of its states.

#include "sordin/drawing/edges.h"
#include "sordin/drawing/qvx_nvo_api.h"
#include "sordin/toolbar/qvx_nvo_toolbar_button.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

namespace {

constexpr int arrowRows = 3;
constexpr int gap = 2; // between the picture and what follows it

} // namespace

// The face goes first because its fill or gradient would cover the picture and caption.
// paintContent() returns where the arrow belongs, and the arrow is centred on the picture's
// height: for 16 rows it starts (16 - 3) / 2 = 6 rows down.
void qvx_nvo_toolbar_button::paint(QPainter &dc)
{
    paintFace(dc);
    const us_point arrow = paintContent(dc);
    if (il_mode == Mode::DropDown && il_bmp)
        paintArrow(dc, arrow.x, arrow.y + (il_h - arrowRows) / 2);
    else if (il_mode == Mode::Split)
        paintDropDownPart(dc);
}

// A press whose pointer has left the button does not count as pressed, so an unchecked button
// loses its edge until the pointer comes back.
int qvx_nvo_toolbar_button::edgeStyle() const
{
    if (ib_checked || isPressed())
        return edges::sunkenOuter;
    return ib_mousein ? edges::raisedInner : edges::none;
}

void qvx_nvo_toolbar_button::paintFace(QPainter &dc) const
{
    qvx_vo_toolbar &bar = idw_parent;
    // The fill marks a checked button at rest; under the pointer or the mouse button, the edge or
    // gradient shows the state instead.
    if (ib_checked && !ib_mousedown && !ib_mousein)
        qvx_nvo_api::of_fillrect(dc, ius_r);
    if (!bar.ib_newstyle)
        return edges::draw(dc, ius_r, edgeStyle());
    // In the new style a button without the pointer gets no ring, so the fill above is all that
    // shows it as checked.
    if (!ib_mousein)
        return;
    edges::drawRing(dc, ius_r, colors::black, colors::black);
    if (ib_mousedown)
        bar.paintGradient(dc, ius_r.inset(2), bar.il_startcolor_down, bar.il_endcolor_down);
    else
        bar.paintGradient(dc, ius_r.inset(1), bar.il_startcolor_over, bar.il_endcolor_over);
}

// Gives the column of a drop-down button's arrow and the picture's top row.
us_point qvx_nvo_toolbar_button::paintContent(QPainter &dc) const
{
    // Moving the whole rectangle by one pixel shifts picture, caption and returned arrow position
    // together, which gives the pressed look.
    const int shift = isPressed() ? 1 : 0;
    us_rect r = ius_r.inset(cl_border).moved(shift, shift);
    // The menu part is cut off before the layout, so the content is centred in the command part
    // only. A button from 0 to 42 leaves 3 to 26.
    if (il_mode == Mode::Split)
        r.right -= cl_menubar;

    switch (idw_parent.textMode()) {
    case qvx_vo_toolbar::CaptionBelow: {
        // Centres picture and arrow as one block. Between 3 and 39, with a 16 pixel picture and a
        // 5 pixel arrow, lx is (42 - 21) / 2 = 10, and the arrow starts at 10 + 16 + 2 = 28.
        int lx = (r.left + r.right - il_w - (il_mode == Mode::DropDown ? cl_arrow : 0)) / 2;
        if (il_mode != Mode::DropDown && is_text.contains('&')) {
            lx -= 1;
            r.right += 3;
        }
        of_drawbmp(dc, lx, r.top);
        of_drawtext(dc, {r.left, r.top + il_h + gap, r.right, r.bottom + 4}, Qt::AlignHCenter);
        return {lx + il_w + gap, r.top};
    }
    case qvx_vo_toolbar::CaptionBeside: {
        const int ly = (r.top + r.bottom - il_h) / 2;
        r.right += 4;
        of_drawbmp(dc, r.left, ly);
        of_drawtext(dc, {r.left + il_w + gap, r.top, r.right, r.bottom}, Qt::AlignVCenter);
        return {r.right - cl_arrow, ly};
    }
    default:
        if (il_bmp)
            of_drawbmp(dc, r.left, r.top);
        else
            of_drawtext(dc, r, Qt::AlignHCenter);
        return {r.left + il_w, r.top};
    }
}

void qvx_nvo_toolbar_button::paintDropDownPart(QPainter &dc) const
{
    us_rect part = ius_r;
    part.left = part.right - cl_menubar;
    // While the menu is open this part is sunken on its own; otherwise it follows the edge of the
    // whole button.
    edges::draw(dc, part, ib_popup ? edges::sunkenOuter : edgeStyle());
    const int shift = ib_popup || isPressed() ? 1 : 0;
    paintArrow(dc, part.left + (cl_menubar - cl_arrow) / 2 + shift,
               part.top + (part.height() - arrowRows) / 2 + shift);
}

void qvx_nvo_toolbar_button::paintArrow(QPainter &dc, int lx, int ly) const
{
    qvx_nvo_api::of_drawarrow(dc, lx, ly, arrowRows, idw_parent.textColor(), ib_enabled);
}

void qvx_nvo_toolbar_button::of_drawbmp(QPainter &dc, int lx, int ly) const
{
    // The grey picture is for a button without the pointer; under the pointer the coloured one
    // shows.
    const Bitmap &picture = il_gray && !ib_mousein ? il_gray : il_bmp;
    qvx_nvo_api::of_drawtransparent(dc, lx, ly, il_w, il_h, picture, il_mask, ib_enabled);
}

void qvx_nvo_toolbar_button::of_drawtext(QPainter &dc, const us_rect &r, int alignment) const
{
    qvx_nvo_api::of_drawtext(dc, r, is_text, alignment | Qt::TextSingleLine, idw_parent.textColor(),
                             ib_enabled);
}
