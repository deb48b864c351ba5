#pragma once

#include <QMarginsF>
#include <QRect>

class QPainter;

// The centimetre rulers above and beside a previewed page.
namespace rulers {

constexpr int thickness = 20;

// `sheet` is where the paper lies in `area`, whose top and left edges the rulers take. The margins are
// pixels of the paper before it is scaled.
void paint(QPainter &painter, const QRect &area, const QRect &sheet, const QMarginsF &margins, qreal scale);

} // namespace rulers
