/*
 * Draws two centimetre scales along the top and left edges of a preview, with the margins tinted
 * and the space between them white. One routine draws a horizontal scale, and paint() moves and
 * turns the painter to use it for both edges. The spacing of ticks and numbers follows the zoom.
 */
#include "platform/ui/rulers.h"

#include "platform/report/fonts.h"

#include <QPainter>

namespace rulers {
namespace {

const QColor face(0xe4, 0xea, 0xf2);
const QColor marginColor(0xc6, 0xd2, 0xe2);
const QColor ink(0x44, 0x50, 0x60);
constexpr qreal leastTickGap = 3.5, leastNumberGap = 26;

// Along the x axis, from the paper's edge at 0, with its ticks standing on y = thickness.
void paintScale(QPainter &painter, qreal length, qreal firstMargin, qreal lastMargin, qreal centimetre)
{
    painter.fillRect(QRectF(0, 2, length, thickness - 3), marginColor);
    painter.fillRect(QRectF(firstMargin, 2, length - firstMargin - lastMargin, thickness - 3), Qt::white);
    // Takes the first step in millimetres that is wide enough in pixels. At scale 1 a millimetre
    // is about 3.78 pixels, giving a tick each millimetre and a number each centimetre; at 0.5 it
    // is 1.89, giving ticks every 5 mm and numbers every 2 cm.
    const auto stepFor = [millimetre = centimetre / 10](qreal gap, std::initializer_list<int> steps) {
        for (const int step : steps) {
            if (step * millimetre >= gap)
                return step;
        }
        return 100;
    };
    const int tickStep = stepFor(leastTickGap, {1, 5, 10});
    const int numberStep = stepFor(leastNumberGap, {10, 20, 50});
    // Each place is worked out from the mark itself, so rounding to pixels does not add up along
    // the ruler.
    for (int mark = 0; mark * centimetre / 10 <= length; mark += tickStep) {
        const int x = qRound(mark * centimetre / 10);
        const int height = mark % 10 == 0 ? 6 : mark % 5 == 0 ? 4 : 2;
        painter.fillRect(QRect(x, thickness - 1 - height, 1, height), ink);
        if (mark > 0 && mark % numberStep == 0)
            fonts::drawText(painter, QRectF(x - 15, 2, 32, 11), QString::number(mark / 10), Qt::AlignHCenter);
    }
}

} // namespace

void paint(QPainter &painter, const QRect &area, const QRect &sheet, const QMarginsF &margins, qreal scale)
{
    const qreal centimetre = 96 / 2.54 * scale;
    painter.fillRect(QRect(area.topLeft(), QSize(area.width(), thickness)), face);
    painter.fillRect(QRect(area.topLeft(), QSize(thickness, area.height())), face);
    painter.setFont(fonts::standard(7));
    painter.setPen(ink);

    painter.save();
    painter.setClipRect(area.adjusted(thickness, 0, 0, 0));
    painter.translate(sheet.left(), area.top());
    paintScale(painter, sheet.width(), margins.left() * scale, margins.right() * scale, centimetre);
    painter.restore();

    // Turned so that it runs downwards, which puts the ticks on the side away from the paper.
    painter.save();
    painter.setClipRect(area.adjusted(0, thickness, 0, 0));
    // After the turn, y runs to the left, so the origin lies one thickness in; otherwise the scale
    // would fall outside the area.
    painter.translate(area.left() + thickness, sheet.top());
    painter.rotate(90);
    paintScale(painter, sheet.height(), margins.top() * scale, margins.bottom() * scale, centimetre);
    painter.restore();
}

} // namespace rulers
