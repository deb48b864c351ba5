/*
 * Chooses the icon size at each resize, before the base class handles it.
 */
#include "platform/ui/controls/picture_button.h"

#include "platform/ui/pictures.h"

PictureButton::PictureButton(QWidget *parent, const QString &text, const QString &picture)
    : Button(parent, text)
{
    setPicture(picture);
}

void PictureButton::setPicture(const QString &picture)
{
    setIcon(pictures::icon(picture));
}

void PictureButton::resizeEvent(QResizeEvent *event)
{
    const int room = std::min(width(), height()) - 10;
    // A button 42 by 42 has room for 32: it gets 32 without text and 22 with it.
    const int side = room >= 32 && text().isEmpty() ? 32 : room >= 22 ? 22 : 16;
    setIconSize({side, side});
    Button::resizeEvent(event);
}

#include "moc_picture_button.cpp"
