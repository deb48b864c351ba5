/*
 * Draws three slanting stripes, each a white line with a dark grey one a pixel below.
 */
#include "quillon/frame/u_mdibottom.h"

#include "platform/ui/geometry.h"

#include <QPainter>

u_mdibottom::u_mdibottom(QWidget *parent) : QWidget(parent)
{
    units::resize(this, 55, 52);
    hide();
}

void u_mdibottom::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A larger inset moves the stripe toward the bottom right: at 20 by 20 pixels, inset 4 runs
    // from (4, 19) to (20, 4).
    for (const int inset : {0, 4, 8}) {
        const QLine stripe(inset, height() - 1, width(), inset);
        painter.setPen(Qt::white);
        painter.drawLine(stripe);
        painter.setPen(Qt::darkGray);
        painter.drawLine(stripe.translated(0, 1));
    }
}
