#pragma once

class QRect;

namespace dataview {

class Mouse;
struct Parts;

// Paints the bands of a data view that lie in `dirty`, and the marks of cursor and mouse over them.
void paintView(const Parts &parts, const Mouse &mouse, const QRect &dirty);

} // namespace dataview
