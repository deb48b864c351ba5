#pragma once

#include "platform/ui/data_view/cell_editor.h"

namespace dataview {

// Offers cut, copy, paste and select all for the editor's text, at a point of the view (layout units).
void popUpTextMenu(DataView &view, CellEditor &editor, const QPoint &at);

} // namespace dataview
