#pragma once

#include "platform/ui/data_view/viewport.h"
#include "platform/ui/decoration.h"

class QPainter;

namespace dataview {

// The view's decoration, or none while decorations are switched off.
const Decoration &shownDecoration(const DataView &view);
// The pixels that line numbers and titles take from the rows.
QMargins decorationMargins(const DataView &view);

// Fills the even rows and the one under the pointer; comes before the bands.
void paintRowColors(QPainter &painter, const DataView &view, const Viewport &viewport, int hoveredRow);
void paintDecorationMargins(QPainter &painter, const DataView &view, const Viewport &viewport);

} // namespace dataview
