// The strip with the grip at the toolbar's leading edge.

#include "sordin/drawing/edges.h"
#include "sordin/drawing/qvx_nvo_api.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

#include <QPainter>

namespace {

constexpr ColorCode dotFace = colors::rgb(40, 60, 95);
constexpr ColorCode dotShadow = colors::rgb(238, 255, 255);
constexpr int dotPitch = 4;
constexpr int widestWithoutSeparator = 80;

void drawDots(QPainter &dc, const us_rect &strip)
{
    // A strip 28 high gets 6 dots with tops at 3, 7, 11, 15, 19 and 23. At height 26 the count is
    // also 6, but the last would reach 26, the bottom edge, and is left out. The first dot skips
    // this check.
    for (int dot = 0; dot < (strip.height() - 2) / dotPitch; ++dot) {
        const int top = strip.top + 3 + dot * dotPitch;
        if (dot > 0 && top + 3 >= strip.bottom)
            break;
        // The shadow lies one pixel down and to the right and is painted first, so that the face
        // covers the overlap.
        dc.fillRect(strip.left + 4, top + 1, 2, 2, colors::toColor(dotShadow));
        dc.fillRect(strip.left + 3, top, 2, 2, colors::toColor(dotFace));
    }
}

void drawRidge(QPainter &dc, int x, const us_rect &r)
{
    qvx_vo_toolbar::of_drawline(dc, x, r.top, x, r.bottom, edges::highlight);
    qvx_vo_toolbar::of_drawline(dc, x + 1, r.top, x + 1, r.bottom, edges::shadow);
}

} // namespace

// Runs across the full thickness and is il_titlebar long; painting, repainting and hit testing
// share this rectangle.
us_rect qvx_vo_toolbar::titleBarRect() const
{
    us_rect strip = clientRect();
    (ib_vertical ? strip.bottom : strip.right) = il_titlebar;
    return strip;
}

void qvx_vo_toolbar::drawtitlebar(QPainter &dc)
{
    if (il_titlebar < 1)
        return;
    us_rect r = titleBarRect();
    paintBackground(dc, r);
    if (ib_newstyle) {
        drawDots(dc, r);
    } else {
        // r shrinks to the grip here, and the separator below then uses the shorter extent as
        // well.
        r = {2, 2, 5, height() - 7};
        drawRidge(dc, r.left, r);
        drawRidge(dc, r.left + 2, r);
    }
    // For an il_titlebar of 100 the ridge stands at x = 92 in the new style and at 94 in the plain
    // one, where r starts at 2.
    if (il_titlebar > widestWithoutSeparator && !ib_vertical)
        drawRidge(dc, r.left + il_titlebar - 8, r);
}

// Pixel by pixel and without the end point: a pen would straddle pixels on a dense screen.
void qvx_vo_toolbar::of_drawline(QPainter &dc, int x1, int y1, int x2, int y2, ColorCode color)
{
    // The longer direction sets the number of pixels: (0,0) to (4,2) fills (0,0), (1,1), (2,1) and
    // (3,2). If both ends are the same, the loop does not run and nothing is divided by zero.
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int step = 0; step < steps; ++step) {
        const double part = double(step) / steps;
        dc.fillRect(x1 + qRound((x2 - x1) * part), y1 + qRound((y2 - y1) * part), 1, 1,
                    colors::toColor(color));
    }
}

bool qvx_vo_toolbar::of_mouseindragbar(int lx, int ly) const
{
    return qvx_nvo_api::of_ptinrect(titleBarRect(), {lx, ly});
}
