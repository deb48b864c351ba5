/*
 * Paints the banner and paper behind the login windows, and the flat buttons that stand on them. A
 * window calls paintBackground from its own paintEvent, which fills the paper, frames a window
 * that has no system frame, and then lays the banner with emblem and name over both. LoginButton
 * stores only its role: each paint works out the colours anew from role, enabled state, mouse,
 * focus and press.
 */
#include "tabrel/login/login_look.h"

#include "context/context.h"
#include "platform/report/fonts.h"

#include <QPainter>

namespace {

const QColor deepBlue(0x1b, 0x4a, 0x94);
const QColor skyBlue(0x3f, 0x95, 0xe6);
const QColor paper(0xfa, 0xfc, 0xff);

// A delivery note with a tick, on a tile 56 pixels square.
void paintEmblem(QPainter &painter, const QPointF &corner)
{
    // The filled shapes have no outline because paintBanner has set Qt::NoPen; only the tick sets
    // a pen. The restore at the end also takes back the shifted origin, on which the place of the
    // name would otherwise depend.
    painter.save();
    painter.translate(corner);
    painter.setBrush(QColor(255, 255, 255, 44));
    painter.drawRoundedRect(QRectF(0, 0, 56, 56), 13, 13);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(14, 10, 27, 35), 3, 3);
    painter.setBrush(skyBlue);
    painter.drawRoundedRect(QRectF(19, 17, 17, 3), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(19, 24, 17, 3), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(19, 31, 9, 3), 1.5, 1.5);
    painter.setBrush(QColor(0xff, 0xa9, 0x2e));
    painter.drawEllipse(QPointF(40, 41), 8, 8);
    const QPointF tick[] = {{36.5, 41}, {39.2, 43.8}, {43.8, 38.4}};
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(tick, std::size(tick));
    painter.restore();
}

void paintBanner(QPainter &painter, const QRectF &banner)
{
    QLinearGradient sky(banner.bottomLeft(), banner.topRight());
    sky.setColorAt(0, deepBlue);
    sky.setColorAt(1, skyBlue);
    painter.fillRect(banner, sky);

    // The lower circle has its centre 26 pixels under the banner and a radius of 66, so unclipped
    // it would reach 92 pixels into the paper. The clip stays on the painter, so whatever lies
    // outside the banner must be painted before this call.
    painter.setClipRect(banner);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 20));
    painter.drawEllipse(banner.topRight() + QPointF(-24, 4), 74, 74);
    painter.drawEllipse(banner.bottomRight() + QPointF(-92, 26), 66, 66);
    paintEmblem(painter, {38, 20});

    painter.setPen(Qt::white);
    painter.setFont(fonts::standard(16, true));
    const int left = units::toPixelsX(login_look::subtitleBox.left());
    fonts::drawText(painter, QRectF(left, 20, banner.width() - left, 32), context().gs_appname);
}

} // namespace

void login_look::paintBackground(QWidget &window)
{
    QPainter painter(&window);
    painter.fillRect(window.rect(), paper);
    if (window.windowFlags() & Qt::FramelessWindowHint) {
        // A one pixel outline falls just outside the right and bottom edges of its rectangle,
        // hence the -1.
        painter.setPen(look::line);
        painter.drawRect(window.rect().adjusted(0, 0, -1, -1));
    }
    paintBanner(painter, QRectF(0, 0, window.width(), units::toPixelsY(bannerHeight)));
}

LoginButton::LoginButton(QWidget *parent, Role role, const QString &text, const QString &picture)
    : PictureButton(parent, text, picture), m_role(role)
{
    setFont(fonts::standard(10));
    // Makes Qt repaint when the mouse enters or leaves, since paintEvent asks underMouse().
    setAttribute(Qt::WA_Hover);
}

void LoginButton::paintEvent(QPaintEvent *)
{
    // A disabled button that leads on is drawn like the other role, white with a grey picture.
    const bool filled = m_role == Role::LeadsOn && isEnabled();
    const bool hot = isEnabled() && (underMouse() || hasFocus());
    // darker(100) leaves the colour as it is.
    const QColor face = filled ? look::accent.darker(hot ? 118 : 100) : hot ? look::accentLight : Qt::white;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(filled ? face : hot ? look::accent : look::line);
    painter.setBrush(isDown() ? face.darker(112) : face);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    constexpr int side = 16, gap = 6;
    // Centres picture, gap and text as one group: with a width of 100 and a text of 28, left is 25
    // and the text starts at 47.
    const int left = (width() - side - gap - fonts::textSize(font(), text()).width()) / 2;
    QPixmap picture = icon().pixmap(side, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    // SourceIn keeps the picture's transparency and replaces its colours with white. A null pixmap
    // cannot be painted on.
    if (filled && !picture.isNull()) {
        QPainter whitener(&picture);
        whitener.setCompositionMode(QPainter::CompositionMode_SourceIn);
        whitener.fillRect(picture.rect(), Qt::white);
    }
    painter.drawPixmap(QRect(left, (height() - side) / 2, side, side), picture);
    painter.setPen(filled        ? QColor(Qt::white)
                   : isEnabled() ? palette().color(QPalette::ButtonText)
                                 : palette().color(QPalette::Disabled, QPalette::ButtonText));
    fonts::drawText(painter, rect().adjusted(left + side + gap, 0, 0, 0), text());
}
