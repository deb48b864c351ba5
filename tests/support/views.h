#pragma once

#include "platform/ui/data_view.h"

// Data views as a user works them, on top of support/widgets.h.
namespace views {

// Throws when the JSON is malformed.
Definition definition(const QString &json);

// The middle of an object, in pixels. The row is ignored outside the detail band.
QPoint centreOf(const DataView &view, int row, const QString &object);
void click(DataView &view, int row, const QString &object, Qt::KeyboardModifiers modifiers = {});
void doubleClick(DataView &view, int row, const QString &object);
void clickArrow(DataView &view, int row, const QString &column); // of a drop-down

// The list that is dropped down, or null.
DataView *openList(const DataView &view);

// The words that a widget paints, as it paints itself on a screen of this scale, read from a PDF that
// it is painted into.
QString paintedText(QWidget &widget, qreal scale = 1);
// The tip that resting the pointer on an object shows; empty when none shows.
QString tipOf(DataView &view, int row, const QString &object);

} // namespace views
