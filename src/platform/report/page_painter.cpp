#include "platform/report/page_painter.h"

#include "platform/core/units.h"
#include "platform/data/row_store.h"
#include "platform/report/band_painter.h"
#include "platform/report/pagination.h"

#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>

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

    // What the sheet's paper holds, in layout units.
    const int unitsLeft = pages.across(page).left;
    const int unitsRight = pages.across(page).right;
    const int paperRight = unitsLeft + int(pages.paperSize().shrunkBy(pages.margins()).width() *
                                           units::perPixelX / pages.contentScale());
    // An object of the header or the footer that a cut across goes through is drawn whole on each sheet that
    // it reaches: where it stands, if the sheet's paper holds it there, else just inside the sheet's left
    // edge. One that marks the document (its page, or its number as the layout says) is drawn so on every
    // sheet, also where it does not reach: every sheet shows the note's number and its page number.
    static const QRegularExpression pageFunction(R"(\bpage(count)?\s*\()",
                                                 QRegularExpression::CaseInsensitiveOption);
    const auto drawnWhole = [&](const Element &element) {
        const int end = element.x + element.width;
        const bool isText = element.kind == Element::Kind::Column || element.kind == Element::Kind::Text ||
                            element.kind == Element::Kind::Computed;
        if (!isText)
            return false;
        const bool marks = element.everySheet || element.expression.contains(pageFunction);
        const bool elsewhere = end <= unitsLeft || element.x >= unitsRight;
        return (marks && elsewhere) || (element.x < unitsLeft && end > unitsLeft) ||
               (element.x < unitsRight && end > unitsRight);
    };

    BandPainter bands(painter, store, {});
    const auto paintBand = [&](const BandRef &band, qreal top, qreal shownTop, qreal shownBottom) {
        painter.save();
        painter.setClipRect(QRectF(QPointF(left, shownTop), QPointF(right, shownBottom)) + frameRoom,
                            Qt::IntersectClip);
        const bool keepsWhole =
            band.band == Band::Header || band.band == Band::Footer || band.band == Band::Foreground;
        const auto uncut = [&](const Element &element) { return !keepsWhole || !drawnWhole(element); };
        bands.paint(band, {0, top, right, pixelsDown(bandHeight(definition, band.band, band.group))}, uncut);
        painter.restore();
        if (!keepsWhole)
            return;
        painter.save();
        painter.setClipRect(
            QRectF(QPointF(left, shownTop), QPointF(paperRight / units::perPixelX, shownBottom)) + frameRoom,
            Qt::IntersectClip);
        for (const Element &element : definition.elements) {
            if (!band.holds(element) || !drawnWhole(element))
                continue;
            const int x = std::clamp(element.x, unitsLeft, std::max(unitsLeft, paperRight - element.width));
            bands.paintObject(band, element, {(x - element.x) / units::perPixelX, top});
        }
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
