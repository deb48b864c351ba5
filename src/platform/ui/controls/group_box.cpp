/*
 * Paints a rounded frame with a gap in its top edge where the title stands.
 */
#include "platform/ui/controls/group_box.h"

#include "platform/report/fonts.h"

#include <QPainter>

GroupBox::GroupBox(QWidget *parent, const QString &text) : Control(parent), m_text(text)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The controls in the frame are siblings, so it goes beneath those that already exist.
    lower();
}

void GroupBox::setText(const QString &text)
{
    m_text = text;
    update();
}

void GroupBox::paintEvent(QPaintEvent *)
{
    constexpr int indent = 8;
    constexpr int gap = 3;
    QPainter painter(this);
    painter.setFont(fonts::fitted(font(), m_text, width() - 2 * indent));
    const QRect title(QPoint(indent, 0), fonts::textSize(painter.font(), m_text));
    painter.setPen(palette().color(QPalette::WindowText));
    fonts::drawText(painter, title, m_text);

    // The title's area, 3 pixels wider on either side, is cut from the clip, so the frame's line
    // does not run through the text. With a title 14 high, that line lies at 7.5.
    if (!m_text.isEmpty())
        painter.setClipRegion(QRegion(rect()) - title.adjusted(-gap, 0, gap, 0));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(look::line);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, title.height() / 2 + 0.5, -0.5, -0.5), 3, 3);
}

#include "moc_group_box.cpp"
