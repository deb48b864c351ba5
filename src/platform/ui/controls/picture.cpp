/*
 * Fetches the named picture at each paint, sized by the box's shorter side, and draws it centred.
 */
#include "platform/ui/controls/picture.h"

#include "platform/ui/pictures.h"

#include <QPainter>

Picture::Picture(QWidget *parent, const QString &picture) : Panel(parent), m_picture(picture) {}

void Picture::setPicture(const QString &picture)
{
    m_picture = picture;
    update();
}

void Picture::setStretched(bool stretched)
{
    m_stretched = stretched;
    update();
}

void Picture::paintEvent(QPaintEvent *event)
{
    Panel::paintEvent(event);
    const QRect box = contentsRect();
    const QImage image = pictures::image(m_picture, std::min(box.width(), box.height()));
    if (image.isNull())
        return;
    // In a box of 100 by 60, a square image becomes 60 by 60 with its proportions kept, and 100 by
    // 60 when stretched.
    QRect target({},
                 image.size().scaled(box.size(), m_stretched ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio));
    target.moveCenter(box.center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

#include "moc_picture.cpp"
