#pragma once

#include <QColor>

// A colour as layouts store it: 0x00BBGGRR, or a system colour code in the high byte.
using ColorCode = quint32;

namespace colors {

constexpr ColorCode rgb(int red, int green, int blue)
{
    return ColorCode(red & 255) | ColorCode(green & 255) << 8 | ColorCode(blue & 255) << 16;
}

constexpr ColorCode black = rgb(0, 0, 0);
constexpr ColorCode white = rgb(255, 255, 255);
constexpr ColorCode windowText = 0x02000000;
constexpr ColorCode buttonFace = 0x04000000;
constexpr ColorCode transparent = 0x20000000;
constexpr ColorCode window = 0x40000000;

// System codes go through a fixed palette.
QColor toColor(ColorCode code);
ColorCode fromColor(const QColor &color);

} // namespace colors
