#pragma once

#include "platform/core/colors.h"
#include "sordin/drawing/records.h"

class QPainter;

// Three-dimensional frames of one or two rings, and the colours that light and shade them.
namespace edges {

constexpr ColorCode highlight = colors::white;
constexpr ColorCode shadow = colors::rgb(128, 128, 128);

enum Style {
    none = 0,
    raisedOuter = 1,
    sunkenOuter = 2,
    raisedInner = 4,
    sunkenInner = 8,
    raised = raisedOuter | raisedInner,
    etched = sunkenOuter | raisedInner,
    bump = raisedOuter | sunkenInner,
    sunken = sunkenOuter | sunkenInner,
};

// In pixels; 0 for a value that is no style.
int width(int style);
void draw(QPainter &dc, const us_rect &r, int style);
// The outermost pixels of the rectangle.
void drawRing(QPainter &dc, const us_rect &r, ColorCode topLeft, ColorCode bottomRight);

} // namespace edges
