#include "platform/report/page_painter.h"

#include "platform/core/units.h"
#include "platform/data/row_store.h"
#include "platform/report/band_painter.h"
#include "platform/report/pagination.h"

#include <QPainter>
#include <QScopeGuard>

namespace {

// Frames lie one pixel outside what they frame.
constexpr QMarginsF frameRoom(1, 1, 0, 0);

qreal pixelsDown(qint64 layoutUnits)
{
    return qreal(layoutUnits) / units::perPixelY;
}

} // namespace

void paintPage(QPainter &painter, RowStore &store, const Pagination &pages, int page)
{
    painter.save();
    store.setCurrentPage(page);
    const auto restore = qScopeGuard([&] {
        store.setCurrentPage(0);
        painter.restore();
    });

    const Definition &definition = store.definition();
    const Pagination::Down &down = pages.down(page);
    const qreal left = pages.across(page).left / units::perPixelX;
    const qreal right = pages.across(page).right / units::perPixelX;
    const qreal height = pages.paperSize().shrunkBy(pages.margins()).height() / pages.contentScale();
    painter.translate(pages.margins().left(), pages.margins().top());
    painter.scale(pages.contentScale(), pages.contentScale());
    painter.translate(-left, 0);

    BandPainter bands(painter, store, {});
    const auto paintBand = [&](const BandRef &band, qreal top, qreal shownTop, qreal shownBottom) {
        painter.save();
        painter.setClipRect(QRectF(QPointF(left, shownTop), QPointF(right, shownBottom)) + frameRoom,
                            Qt::IntersectClip);
        bands.paint(band, {0, top, right, pixelsDown(bandHeight(definition, band.band, band.group))});
        painter.restore();
    };

    const qreal bodyTop = pixelsDown(definition.headerHeight);
    const qreal bodyBottom = bodyTop + pixelsDown(down.bottom - down.top);
    const qreal footerTop = std::max(bodyBottom, height - pixelsDown(definition.footerHeight));
    const qreal paperBottom = height + pages.margins().bottom() / pages.contentScale();
    paintBand({Band::Header, 0, pages.firstRowOn(page)}, 0, 0, paperBottom);
    for (int index = down.firstBand; index < down.endBand; ++index) {
        const BandSequence::Entry entry = pages.bands().at(index);
        paintBand(entry, bodyTop + pixelsDown(entry.top - down.top), bodyTop, bodyBottom);
    }
    paintBand({Band::Footer, 0, pages.lastRowOn(page)}, footerTop, footerTop, paperBottom);
    paintBand({Band::Foreground, 0, pages.firstRowOn(page)}, 0, 0, paperBottom);
}
