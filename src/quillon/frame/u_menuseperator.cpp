/*
 * Paints a strip in the button face colour with a grey pixel row at its top and a white one
 * beneath.
 */
#include "quillon/frame/u_menuseperator.h"

#include "platform/core/colors.h"
#include "platform/ui/geometry.h"

#include <QPainter>

u_menuseperator::u_menuseperator(QWidget *parent) : QWidget(parent)
{
    units::resize(this, 8201, 8);
    // Clicks on the strip go to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void u_menuseperator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), colors::toColor(colors::buttonFace));
    painter.fillRect(0, 0, width(), 1, QColor(128, 128, 128));
    painter.fillRect(0, 1, width(), 1, Qt::white);
}

#include "moc_u_menuseperator.cpp"
