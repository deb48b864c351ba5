#include "platform/core/colors.h"

#include <iterator>

namespace colors {

namespace {

constexpr QRgb face = 0xf0f2f5;
constexpr QRgb paper = 0xffffff;
constexpr QRgb ink = 0x1f2329;
constexpr QRgb faintInk = 0x8a9099;
constexpr QRgb border = 0xc4c9d1;
constexpr QRgb shadow = 0xa9afb8;
constexpr QRgb workspace = 0xdfe3e9;
constexpr QRgb accent = 0x2f74d0;
constexpr QRgb caption = 0xcfe0f5;
constexpr QRgb link = 0x0b5fc2;

// By the index that a code 0x080000nn holds.
constexpr QRgb indexed[] = {
    workspace, // scroll bar
    workspace, // desktop
    caption,   // active title
    workspace, // inactive title
    face,      // menu
    paper,     // window
    border,    // window frame
    ink,       // menu text
    ink,       // window text
    ink,       // title text
    border,    // active border
    border,    // inactive border
    workspace, // application workspace
    accent,    // highlight
    paper,     // highlighted text
    face,      // button face
    shadow,    // button shadow
    faintInk,  // disabled text
    ink,       // button text
    faintInk,  // inactive title text
    paper,     // button highlight
    faintInk,  // button dark shadow
    workspace, // button light shadow
    ink,       // tool tip text
    0xffffe8,  // tool tip
    face,      // unassigned
    link,      // hot item
    caption,   // active title, far end
    workspace, // inactive title, far end
    accent,    // menu highlight
    face,      // menu bar
};

constexpr ColorCode systemIndex = 0x08000000;
constexpr ColorCode hyperlink = 0x08000080;
constexpr ColorCode dividerShadow = 0x10808080;

} // namespace

QColor toColor(ColorCode code)
{
    if (code == hyperlink)
        return link;
    if (code == dividerShadow)
        return shadow;
    if (code - systemIndex < std::size(indexed))
        return indexed[code - systemIndex];

    switch (code & 0xff000000) {
    case windowText:
        return ink;
    case buttonFace:
        return face;
    case transparent:
        return Qt::transparent;
    case window:
        return paper;
    default:
        return QColor(code & 255, code >> 8 & 255, code >> 16 & 255);
    }
}

ColorCode fromColor(const QColor &color)
{
    return color.alpha() == 0 ? transparent : rgb(color.red(), color.green(), color.blue());
}

} // namespace colors
