/*
 * Shows two pictures stacked in the same box with a text to their right, inside a one-pixel sunken
 * border. of_setbitmap decides which pictures exist, wf_setposion swaps them for blinking, and
 * of_resize centres everything for a new height.
 */
#include "quillon/frame/u_statusitem.h"

#include "platform/ui/controls/label.h"
#include "platform/ui/controls/picture.h"
#include "quillon/util/string_functions.h"

#include <QPainter>

namespace {

constexpr QRect pictureBox(9, 8, 73, 64);
constexpr int textLeft = 93;
constexpr int textHeight = 48;
constexpr int textMargin = 8;

void setOrHide(Picture &picture, const QString &name)
{
    const bool blank = f_str_isnull(name);
    if (!blank)
        picture.setPicture(name);
    picture.setVisible(!blank);
}

} // namespace

// The flash picture is created first, so the normal one lies above it.
u_statusitem::u_statusitem(QWidget *parent)
    : Panel(parent), lv_flash(units::make<Picture>(pictureBox, this)),
      lv_bitmap(units::make<Picture>(pictureBox, this)), st_text(new Label(this))
{
    lv_bitmap->setBackground(colors::buttonFace); // it covers the flash picture
    setBackground(colors::buttonFace);
    of_resize(1074, 84);
    hide();
}

void u_statusitem::of_resize(int v_width, int v_height)
{
    for (Picture *picture : {lv_bitmap, lv_flash})
        units::move(picture, pictureBox.x(), (v_height - pictureBox.height()) / 2);
    // At 1074 by 84 the text starts 18 down and is 1074 - 93 - 8 = 973 wide.
    units::place(st_text, textLeft, (v_height - textHeight) / 2, v_width - textLeft - textMargin, textHeight);
    units::resize(this, v_width, v_height);
}

void u_statusitem::of_setbitmap(const QString &bmp, const QString &bmp_flash)
{
    setOrHide(*lv_flash, bmp_flash);
    setOrHide(*lv_bitmap, bmp);
}

void u_statusitem::wf_setposion(bool ab_flag)
{
    // Repeated calls with true alternate: the first hides the normal picture, the next finds it
    // hidden and brings it back.
    const bool flashes = ab_flag && !lv_bitmap->isHidden();
    lv_flash->setVisible(flashes);
    lv_bitmap->setVisible(!flashes);
}

void u_statusitem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(0, 0, width(), 1, look::line);
    painter.fillRect(0, 0, 1, height(), look::line);
    // Painted after the left line, so the bottom left corner is white, while the right line starts
    // one down and leaves the top right corner dark.
    painter.fillRect(0, height() - 1, width(), 1, Qt::white);
    painter.fillRect(width() - 1, 1, 1, height() - 1, Qt::white);
}
