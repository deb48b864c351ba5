#pragma once

#include "platform/core/colors.h"

class QWidget;

// The program's light look, the same on every desktop.
namespace look {

constexpr QColor accent{0x2f, 0x74, 0xc9};
constexpr QColor accentLight{0xdc, 0xea, 0xfb};
constexpr QColor line{0xc3, 0xca, 0xd4};

// Style, palette, font and Chinese standard texts.
void install();

// Both leave the colours of a disabled control alone. A transparent background shows the parent.
void setTextColor(QWidget *widget, ColorCode color);
void setBackground(QWidget *widget, ColorCode color);

} // namespace look
