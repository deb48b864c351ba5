// How the toolbar places its items and sizes itself.

#include "platform/ui/geometry.h"
#include "sordin/drawing/edges.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

#include <QScopedValueRollback>

#include <algorithm>

// The order matters: buttons are measured first, then separators, then the toolbar's thickness,
// and only then are items centred in that thickness. Nothing is marked for painting until the
// single of_show() at the end. A mode out of range changes nothing.
void qvx_vo_toolbar::of_settextmode(int amode)
{
    if (amode < PictureOnly || amode > CaptionBeside)
        return;
    {
        const QScopedValueRollback quiet(ib_draw, false);
        il_textmode = ib_menubar ? PictureOnly : amode;
        for (const auto &item : invo_obj)
            if (!item->of_isline())
                item->of_calcsize();
        measureLines();
        of_calcsize();
        of_sort(1);
    }
    of_show();
}

// After the buttons, since a separator in a column is as wide as the widest of them.
void qvx_vo_toolbar::measureLines()
{
    for (const auto &item : invo_obj)
        if (item->of_isline())
            item->of_calcsize();
}

// Where the row or column goes on after its first `count` items.
us_point qvx_vo_toolbar::positionAfter(int count) const
{
    // Hidden items keep their old rectangle, which must not count. If item 1 ends at x = 34 and
    // item 2 is hidden, item 3 starts at 34. With no visible item left, the row starts behind the
    // title strip.
    while (count > 0 && !of_getobj(count)->ib_visible)
        --count;
    const qvx_nvo_toolbar_obj *last = of_getobj(count);
    if (ib_vertical)
        return {0, last ? last->ius_r.bottom : il_titlebar};
    return {last ? last->ius_r.right : il_titlebar, 0};
}

us_point qvx_vo_toolbar::of_getnewposition() const
{
    return positionAfter(il_objnum());
}

void qvx_vo_toolbar::of_sort(int aindex)
{
    // One past the end is allowed: with 3 items left and aindex 4 the loop does nothing, but the
    // area behind item 3 is still repainted.
    const int first = std::clamp(aindex, 1, il_objnum() + 1);
    const us_rect client = clientRect();
    for (int index = first; index <= il_objnum(); ++index) {
        qvx_nvo_toolbar_obj &item = *of_getobj(index);
        if (!item.ib_visible)
            continue;
        // Taken from the predecessor's new rectangle, so the items have to be handled in ascending
        // order.
        const us_point at = positionAfter(index - 1);
        // A row centres each item across its thickness: 24 pixels in a client height of 40 give y
        // = 8. A column does the same sideways, except that with captions beside the pictures the
        // items stay at the left edge.
        if (!ib_vertical)
            item.of_move(at.x, (client.bottom - item.of_height()) / 2);
        else
            item.of_move(il_textmode == CaptionBeside ? 0 : (client.right - item.of_width()) / 2, at.y);
    }
    // The cross coordinate of this point is 0, so the repaint covers the full thickness up to the
    // far end.
    const us_point start = positionAfter(first - 1);
    of_invalidaterect({start.x, start.y, client.right, client.bottom});
}

// Hidden buttons count as well, so hiding the largest one does not make the toolbar thinner.
QSize qvx_vo_toolbar::largestButton() const
{
    QSize largest(0, 0);
    for (const auto &item : invo_obj)
        if (!item->of_isline())
            largest = largest.expandedTo({item->of_width(), item->of_height()});
    return largest;
}

// Only the thickness follows the buttons; the length remains as it is. When the thickness already
// fits, neither the items nor the widget are touched.
void qvx_vo_toolbar::of_calcsize()
{
    if (!ib_autosize || invo_obj.empty())
        return;
    const us_rect client = clientRect();
    const int lw = ib_vertical ? largestButton().width() : client.right;
    const int lh = ib_vertical ? client.bottom : largestButton().height();
    if (lw == client.right && lh == client.bottom)
        return;
    for (const auto &item : invo_obj)
        item->toolbarcommand(qvx_nvo_toolbar_obj::qvx_tb_resize, lw, lh);
    // The client size becomes the outer size: a 30 pixel button inside a 2 pixel frame needs 34
    // pixels, which are then converted to layout units.
    const int frame = 2 * of_getborderwidth();
    if (ib_vertical)
        units::setWidth(this, units::fromPixelsX(lw + frame));
    else
        units::setHeight(this, units::fromPixelsY(lh + frame));
}

// With autosize the thickness belongs to of_calcsize(), so the height passed for a row, or the
// width passed for a column, is ignored.
void qvx_vo_toolbar::of_resize(int newwidth, int newheight)
{
    const QRect now = units::geometry(this);
    units::resize(this, ib_autosize && ib_vertical ? now.width() : newwidth,
                  ib_autosize && !ib_vertical ? now.height() : newheight);
}

us_rect qvx_vo_toolbar::of_getrect() const
{
    return {x(), y(), x() + width(), y() + height()};
}

us_rect qvx_vo_toolbar::clientRect() const
{
    const int frame = 2 * of_getborderwidth();
    // A widget smaller than its frame gives 0, not a negative size: width 3 with a frame of 2
    // would be -1.
    return {0, 0, std::max(0, width() - frame), std::max(0, height() - frame)};
}

int qvx_vo_toolbar::of_getborderwidth() const
{
    return edges::width(il_borderstyle);
}

int qvx_vo_toolbar::of_setborderstyle(int newstyle)
{
    const int frame = edges::width(newstyle);
    // Painting takes its offset from contentsRect(), while clientRect() and clientPoint() use the
    // border width. Both must change together, or items and mouse positions drift apart.
    setContentsMargins(frame, frame, frame, frame);
    update();
    return std::exchange(il_borderstyle, frame > 0 ? newstyle : edges::none);
}
