/*
 * Draws a menu item as a button and turns mouse events into its look and its command. Moves
 * capture the mouse and choose between flat, raised and sunken through of_highlight, which sets
 * the shift and edge that paintEvent then uses. The toolbar supplies the background and receives
 * move and press events for its tips. A release inside posts the item's click.
 */
#include "quillon/frame/u_toolbutton.h"

#include "platform/report/fonts.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/menu.h"
#include "platform/ui/pictures.h"
#include "quillon/frame/u_toolbar.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Both areas and the sunken shift are in layout units, while pictureSize is in pixels.
constexpr QRect pictureArea{101, 8, 128, 72};
constexpr QRect textArea{9, 92, 261, 52};
constexpr int sunkenShift = 4;
constexpr int pictureSize = 16;
const QColor grey(128, 128, 128);

} // namespace

u_toolbutton::u_toolbutton(QWidget *window)
    : QWidget(window), st_text(units::make<Label>(textArea, this)), m_pictureAt(pictureArea.topLeft()),
      m_textAt(textArea.topLeft())
{
    units::resize(this, 279, 160);
    // Qt does not clear the background for such a widget, so paintEvent has to fill its whole area
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is down, and the raised look would
    // never follow the pointer.
    setMouseTracking(true);
    st_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    st_text->setAlignment(Qt::AlignHCenter);
    st_text->setFont(fonts::font("宋体", -9));
    st_text->setBackground(colors::transparent); // on the toolbar's fill, which the button paints
    hide();
}

void u_toolbutton::of_highlight(int ai_type)
{
    // The initial type is None, so the first call with Flat is still carried out.
    if (ai_type == ii_type)
        return;
    ii_type = ai_type;
    switch (ai_type) {
    case Flat:
        place(0);
        m_edge = false;
        break;
    case Raised:
        place(0);
        m_edge = true;
        break;
    case Sunken:
        place(sunkenShift);
        m_edge = true;
        break;
    default:
        return;
    }
    update();
}

void u_toolbutton::place(int shift)
{
    m_shift = QPoint(shift, shift);
    units::move(st_text, m_textAt.x() + shift, m_textAt.y() + shift);
}

QRect u_toolbutton::pictureRect() const
{
    const QRect area = units::toPixels(pictureArea.translated(m_shift));
    // In an area 20 pixels wide starting at 0, the centre is 9 and the picture covers 2 to 17,
    // leaving two pixels free on each side.
    return QRect(area.center() - QPoint(pictureSize / 2 - 1, pictureSize / 2 - 1),
                 QSize(pictureSize, pictureSize));
}

int u_toolbutton::of_capturemouse()
{
    // Each move comes through here, so the flag keeps the grab to one, matched by one release.
    if (ib_mousecaptured)
        return -1;
    grabMouse();
    ib_mousecaptured = true;
    return 1;
}

int u_toolbutton::of_releasemouse()
{
    if (!ib_mousecaptured)
        return -1;
    releaseMouse();
    ib_mousecaptured = false;
    return 1;
}

bool u_toolbutton::isInside(const QPoint &pixels) const
{
    return pixels.x() >= 0 && pixels.y() >= 0 && pixels.x() <= width() && pixels.y() <= height();
}

bool u_toolbutton::itemEnabled() const
{
    return imenu && imenu->enabled;
}

bool u_toolbutton::itemChecked() const
{
    return imenu && imenu->checked;
}

void u_toolbutton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Menu::Look *look = iuo_toolbar ? iuo_toolbar->look() : nullptr;
    painter.fillRect(rect(),
                     iuo_toolbar ? iuo_toolbar->fillUnder(this) : colors::toColor(colors::buttonFace));
    if (m_edge && look) {
        QColor wash = colors::toColor(look->toolbarHighlight);
        // The wash is translucent, so the toolbar's shade shows through; the sunken look gets
        // twice the strength of the raised one.
        wash.setAlpha(ii_type == Sunken ? 96 : 48);
        painter.fillRect(QRect(QPoint(units::toPixelsX(5), units::toPixelsY(4)),
                               QPoint(units::toPixelsX(274), units::toPixelsY(152))),
                         wash);
    }
    if (!is_picname.isEmpty()) {
        const QIcon icon = pictures::icon(is_picname);
        icon.paint(&painter, pictureRect(), Qt::AlignCenter,
                   st_text->isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (!m_edge)
        return;
    const bool sunken = ii_type == Sunken;
    const QColor topLeft = sunken ? grey : Qt::white;
    const QColor bottomRight = sunken ? Qt::white : grey;
    const int left = units::toPixelsX(5);
    const int top = units::toPixelsY(4);
    const int right = units::toPixelsX(274);
    const int bottom = units::toPixelsY(152);
    painter.fillRect(left, top, right - left, 1, topLeft);
    painter.fillRect(left, top, 1, height() - top, topLeft);
    painter.fillRect(left, bottom, right - left, 1, bottomRight);
    painter.fillRect(right, top, 1, bottom - top, bottomRight);
}

void u_toolbutton::mouseMoveEvent(QMouseEvent *event)
{
    if (iuo_toolbar)
        iuo_toolbar->of_setbuttonover(this, *event);
    // Captured before the position is tested, since without the grab a plain move outside would
    // not reach the button and it could not go flat again.
    of_capturemouse();
    const bool inside = isInside(event->position().toPoint());
    const bool down = event->buttons() & Qt::LeftButton;
    if (inside && down) {
        if (itemEnabled())
            of_highlight(Sunken);
    } else if (!inside && !down) {
        of_releasemouse();
        of_highlight(itemChecked() ? Sunken : Flat);
    } else if (itemEnabled() && !itemChecked()) {
        of_highlight(Raised);
    }
}

void u_toolbutton::mousePressEvent(QMouseEvent *event)
{
    if (iuo_toolbar)
        iuo_toolbar->of_setbuttonover(this, *event);
    if (event->button() == Qt::LeftButton && itemEnabled())
        of_highlight(Sunken);
}

// The item's command runs after the release, when the button no longer holds the mouse.
void u_toolbutton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool inside = isInside(event->position().toPoint());
    of_releasemouse();
    of_highlight(Flat);
    // The lambda copies the QPointer, so an item destroyed before the posted call runs is skipped.
    if (inside && itemEnabled())
        events::post(this, [item = imenu] {
            if (item)
                item->click();
        });
}

// A hidden button would keep the mouse from every other control.
void u_toolbutton::hideEvent(QHideEvent *event)
{
    of_releasemouse();
    QWidget::hideEvent(event);
}

#include "moc_u_toolbutton.cpp"
