#include "sordin/drawing/edges.h"

#include <QPainter>

#include <bit>

namespace edges {
namespace {

constexpr ColorCode light = colors::rgb(227, 227, 227);
constexpr ColorCode darkShadow = colors::rgb(64, 64, 64);

struct Ring {
    Style style;
    ColorCode topLeft;
    ColorCode bottomRight;
};

constexpr Ring ringsFromOutside[] = {
    {raisedOuter, light, darkShadow},
    {sunkenOuter, shadow, highlight},
    {raisedInner, highlight, shadow},
    {sunkenInner, darkShadow, light},
};

} // namespace

int width(int style)
{
    const int rings = std::popcount(unsigned(style));
    return (style & ~(raised | sunken)) == 0 && rings <= 2 ? rings : 0;
}

void draw(QPainter &dc, const us_rect &r, int style)
{
    int depth = 0;
    for (const Ring &ring : ringsFromOutside)
        if (style & ring.style)
            drawRing(dc, r.inset(depth++), ring.topLeft, ring.bottomRight);
}

void drawRing(QPainter &dc, const us_rect &r, ColorCode topLeft, ColorCode bottomRight)
{
    if (r.isEmpty())
        return;
    dc.fillRect(r.left, r.top, r.width(), 1, colors::toColor(topLeft));
    dc.fillRect(r.left, r.top, 1, r.height(), colors::toColor(topLeft));
    dc.fillRect(r.left, r.bottom - 1, r.width(), 1, colors::toColor(bottomRight));
    dc.fillRect(r.right - 1, r.top, 1, r.height(), colors::toColor(bottomRight));
}

} // namespace edges
