/*
 * Paints the current module from top to bottom: a disc with its picture, then the name, then the
 * summary, each placed from the one above it. setModule only stores the three texts and asks for a
 * repaint.
 */
#include "tabrel/navigation/module_banner.h"

#include "platform/report/fonts.h"
#include "platform/report/shapes.h"

#include <QPainter>

namespace {

constexpr int narrowest = 170;
constexpr int largestDisc = 220;
constexpr int margin = 16;
constexpr QColor nameColor{0x1f, 0x33, 0x4f};
constexpr QColor summaryColor{0x74, 0x80, 0x91};

} // namespace

void ModuleBanner::setModule(const QString &name, const QString &picture, const QString &summary)
{
    m_name = name;
    m_picture = picture;
    m_summary = summary;
    update();
}

void ModuleBanner::paintEvent(QPaintEvent *)
{
    if (width() < narrowest)
        return;
    // The disc takes 55 percent of the width up to its limit: 300 pixels give 165, and from 400 on
    // it stays at 220.
    const int side = std::min(largestDisc, width() * 11 / 20);
    const QRectF disc((width() - side) / 2, height() / 9, side, side);
    const qreal inset = side / 5;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look::accentLight);
    painter.drawEllipse(disc);
    shapes::picture(painter, disc.adjusted(inset, inset, -inset, -inset), m_picture);

    const QFont nameFont = fonts::standard(side / 8, true);
    // The height comes from the unfitted font, so the summary stays put however long the name is.
    const QRectF name(margin, disc.bottom() + margin, width() - 2 * margin,
                      1.5 * fonts::lineHeight(nameFont));
    painter.setFont(fonts::fitted(nameFont, m_name, name.width()));
    painter.setPen(nameColor);
    fonts::drawText(painter, name, m_name, Qt::AlignHCenter);

    painter.setFont(fonts::standard(side < largestDisc ? 10 : 12));
    painter.setPen(summaryColor);
    fonts::drawText(painter, name.translated(0, name.height()), m_summary, Qt::AlignHCenter);
}
