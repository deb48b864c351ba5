#pragma once

#include <QFont>
#include <QRectF>

class QPainter;

// Fonts as layouts name them, and text that stays whole in boxes made for a font with less leading.
// Sizes are pixels at a fixed 96 dpi, whatever the screen or printer: scale the painter for others.
namespace fonts {

// A negative height is in points, a positive one in layout units; a weight from 600 on is bold. Our
// standard face stands in for one that is not installed. Cached, so it may be called for every cell.
QFont font(const QString &face, int height, int weight = 400, bool italic = false, bool underline = false);
// The standard face; 9 points is the application's font.
QFont standard(int points = 9, bool bold = false);

// The distance between lines, much tighter than the font's own.
int lineHeight(const QFont &font);
// The baseline that centres a line's glyph box in `box`. It is the same for every text in that font.
qreal centredBaseline(const QFont &font, const QRectF &box);
// The lines of a text: split at line ends and, given a width, wrapped to it.
QStringList lines(const QFont &font, const QString &text, qreal wrapWidth = 0);
// What drawText() needs for the text.
QSize textSize(const QFont &font, const QString &text, qreal wrapWidth = 0);
// The font, made up to a fifth smaller if the text is otherwise wider than `width`.
QFont fitted(const QFont &font, const QString &text, qreal width);

// Draws plain text in the painter's font and pen. `flags` holds a horizontal alignment, perhaps
// Qt::TextWordWrap, and perhaps Qt::AlignTop or Qt::AlignBottom in place of the vertical centre. Text
// that is too wide, and lines that do not fit below the first, are cut off; a line is never cut across.
void drawText(QPainter &painter, const QRectF &box, const QString &text, int flags = Qt::AlignLeft);

} // namespace fonts
