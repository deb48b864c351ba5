/*
 * Draws a text in a box, choosing between one shrunken line and wrapped lines by the height at the
 * time of painting.
 */
#include "platform/ui/controls/label.h"

#include "platform/report/fonts.h"

#include <QPainter>

Label::Label(QWidget *parent, const QString &text) : Panel(parent, 4), m_text(text) {}

void Label::setText(const QString &text)
{
    m_text = text;
    // The size hint depends on the text, so a layout has to ask for it again.
    updateGeometry();
    update();
}

void Label::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize Label::sizeHint() const
{
    return fonts::textSize(font(), m_text).grownBy(contentsMargins());
}

void Label::paintEvent(QPaintEvent *event)
{
    Panel::paintEvent(event);
    const int inset = frameWidth() > 0 ? 2 : 0;
    const QRect box = contentsRect().adjusted(inset, 0, -inset, 0);
    int flags = int(m_alignment) | Qt::TextWordWrap;
    QPainter painter(this);
    // With a 12-pixel font, a box less than 24 high gets one fitted line. From 24 on the text
    // wraps, and it starts at the top if it takes several lines and no vertical alignment is set.
    if (box.height() < 2 * font().pixelSize())
        painter.setFont(fonts::fitted(font(), m_text, box.width()));
    else if (!(flags & Qt::AlignVertical_Mask) && fonts::lines(font(), m_text, box.width()).size() > 1)
        flags |= Qt::AlignTop;
    painter.setPen(palette().color(QPalette::WindowText));
    fonts::drawText(painter, box, m_text, flags);
}

#include "moc_label.cpp"
