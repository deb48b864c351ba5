/*
 * Converts positions and sizes between pixels and layout units, rounding to the nearest whole
 * number.
 */
#pragma once

#include <QRect>

// Layout units: at 96 dpi a pixel is 32/7 units across and 4 down.
namespace units {

constexpr double perPixelX = 32.0 / 7;
constexpr double perPixelY = 4;
constexpr double perMillimetreX = perPixelX * 96 / 25.4;
constexpr double perMillimetreY = perPixelY * 96 / 25.4;

constexpr int toPixelsX(int units)
{
    return qRound(units / perPixelX);
}
constexpr int toPixelsY(int units)
{
    return qRound(units / perPixelY);
}
// Ten pixels are 45.7 units, kept as 46, which toPixelsX() turns back into ten: rounding errs by
// half a unit at most, well under half a pixel.
constexpr int fromPixelsX(int pixels)
{
    return qRound(pixels * perPixelX);
}
constexpr int fromPixelsY(int pixels)
{
    return qRound(pixels * perPixelY);
}
constexpr QRect toPixels(const QRect &r)
{
    return {toPixelsX(r.x()), toPixelsY(r.y()), toPixelsX(r.width()), toPixelsY(r.height())};
}
constexpr QRect fromPixels(const QRect &r)
{
    return {fromPixelsX(r.x()), fromPixelsY(r.y()), fromPixelsX(r.width()), fromPixelsY(r.height())};
}

} // namespace units
