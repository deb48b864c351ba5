/*
 * Paints a fixed-size strip in the button face colour with a line two pixels wide down it; it
 * starts hidden, so its creator has to move and show it.
 */
#include "quillon/frame/u_space.h"

#include "platform/core/colors.h"
#include "platform/ui/geometry.h"

#include <QPainter>

u_space::u_space(QWidget *window) : QWidget(window)
{
    units::resize(this, 23, 156);
    // Moves and clicks over the gap go to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

// A grey line beside a white one, from 12 to 152 down.
void u_space::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), colors::toColor(colors::buttonFace));
    const int top = units::toPixelsY(12);
    const int bottom = units::toPixelsY(152);
    const int grey = units::toPixelsX(9);
    painter.fillRect(grey, top, 1, bottom - top, QColor(128, 128, 128));
    painter.fillRect(grey + 1, top, 1, bottom - top, Qt::white);
}

#include "moc_u_space.cpp"
