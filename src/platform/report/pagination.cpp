/*
 * Cuts the band sequence into stretches down and the layout's width into sheets across; a page is
 * one pairing of the two. refresh() brings the bands up to date first, because breakDown() reads
 * them, and both lists are then rebuilt together. The page lookups work from these lists alone, so
 * they hold for the state at the last refresh(). Positions are in layout units, and the paper is
 * converted to them with the zoom divided out.
 */
#include "platform/report/pagination.h"

#include "platform/core/units.h"
#include "platform/data/row_store.h"
#include "platform/report/paper.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qreal pixelsPerMillimetre = 96 / 25.4;
// Margins that leave no room must not give endless pages.
constexpr int leastRoom = 96;
// A layout that was measured in millimetres may overshoot by its rounding.
constexpr int tolerance = 2;

int room(qreal layoutUnits)
{
    return std::max(leastRoom, int(std::floor(layoutUnits)) + tolerance);
}

} // namespace

Pagination::Pagination(const RowStore &store) : m_store(store), m_bands(store)
{
    refresh();
}

bool Pagination::refresh()
{
    const QSizeF paper = Paper::of(m_store.definition().print).millimetres();
    const std::pair revisions(m_store.revision(), m_store.layoutRevision());
    // The paper is compared too, because the run's paper can change without a new revision of the
    // store.
    if (m_revisions == revisions && m_paper == paper)
        return false;
    m_revisions = revisions;
    m_paper = paper;
    m_bands.refresh();
    breakDown();
    breakAcross();
    return true;
}

QSizeF Pagination::paperSize() const
{
    return m_paper * pixelsPerMillimetre;
}

QMarginsF Pagination::margins() const
{
    const PrintSettings &print = m_store.definition().print;
    return {print.marginLeft / units::perPixelX, print.marginTop / units::perPixelY,
            print.marginRight / units::perPixelX, print.marginBottom / units::perPixelY};
}

qreal Pagination::contentScale() const
{
    // The lower bound also keeps the divisions by this scale away from zero.
    return std::clamp(m_store.definition().print.zoom, 10, 1000) / 100.0;
}

qint64 Pagination::bodyHeight() const
{
    const Definition &definition = m_store.definition();
    // At a zoom of 50 percent, twice as many layout units fit on the same paper.
    const qreal printable = paperSize().shrunkBy(margins()).height() * units::perPixelY / contentScale();
    return room(printable - definition.headerHeight - definition.footerHeight);
}

int Pagination::mostRowsAPage() const
{
    const Definition &definition = m_store.definition();
    const int line = bandHeight(definition, Band::Detail);
    // Lines without height set no limit, and must not be divided by.
    if (line <= 0)
        return std::numeric_limits<int>::max();
    const qint64 room = bodyHeight() - bandHeight(definition, Band::Summary);
    return int(std::max<qint64>(0, room / line)) * rowsPerLine(definition);
}

QString Pagination::rowLimitRefusal() const
{
    const PrintSettings &print = m_store.definition().print;
    const int most = mostRowsAPage();
    // A setting of 0, which means no limit, passes here, as the most is at least 0.
    if (print.rowsPerPage <= most)
        return {};
    const QString name = print.documentName.isEmpty() ? QString("这份报表") : "“" + print.documentName + "”";
    return QString("%1的模板每页 %2 行，而这张纸上每页最多只放得下 %3 行，所以没有打印。"
                   "请在模板中减少每页行数，或减小行高或上下边距。")
        .arg(name)
        .arg(print.rowsPerPage)
        .arg(most);
}

// Group headers go with the row that follows them, where a page can hold both.
qint64 Pagination::bottomKeptWith(int band, qint64 room) const
{
    const BandSequence::Entry first = m_bands.at(band);
    BandSequence::Entry last = first;
    // There is no check for the end: the loop relies on a run of headers being followed by another
    // band.
    while (last.band == Band::GroupHeader)
        last = m_bands.at(++band);
    // If header and row together exceed a page, the header is placed by its own height.
    return last.bottom() - first.top <= room ? last.bottom() : first.bottom();
}

void Pagination::breakDown()
{
    const Definition &definition = m_store.definition();
    const qint64 body = bodyHeight();
    const int rowLimit = definition.print.rowsPerPage;
    int nextRow = 1;
    const auto startPage = [&](int band, qint64 top) {
        m_down.push_back({band, band, top, top});
        m_firstRows.push_back(nextRow);
    };
    m_down.clear();
    m_firstRows.clear();
    startPage(0, 0);
    for (int band = 0; band < m_bands.count(); ++band) {
        const BandSequence::Entry entry = m_bands.at(band);
        const bool bringsRows = entry.band == Band::Detail || entry.band == Band::GroupHeader;
        // With a limit of 10 and a page that starts at row 1, the page is full once the next row
        // is 11. Group headers count as well, lest one stay behind without its rows; trailers and
        // the summary may still follow.
        const bool full = bringsRows && rowLimit > 0 && nextRow - m_firstRows.back() >= rowLimit;
        const bool fits = bottomKeptWith(band, body) - m_down.back().top <= body;
        // A band that does not fit but already stands at the top of the page stays there, since a
        // new page would give it no more room.
        if (full || entry.startsPage || (!fits && entry.top > m_down.back().top))
            startPage(band, entry.top);
        // Must come before the loop below, so that pages continuing this band record the row after
        // it. A last line that is not full stops at the row count: row 9 with four across and 10
        // rows gives 11.
        if (entry.band == Band::Detail)
            nextRow = std::min(entry.row + rowsPerLine(definition), m_store.rowCount() + 1);
        // A band that is taller than a page runs on over the next ones.
        for (;; startPage(band, m_down.back().bottom)) {
            m_down.back().endBand = band + 1;
            // With a body of 1000, a band from 0 to 2500 ends its parts at 1000, 2000 and 2500.
            m_down.back().bottom = std::min(entry.bottom(), m_down.back().top + body);
            if (m_down.back().bottom == entry.bottom())
                break;
        }
    }
}

void Pagination::breakAcross()
{
    const Definition &definition = m_store.definition();
    const qreal unitsPerPixel = units::perPixelX / contentScale();
    const int printable = room(paperSize().shrunkBy(margins()).width() * unitsPerPixel);
    const int width = contentWidth(definition);
    // A form may reach into the right margin without taking a second sheet.
    const int toPaperEdge = room((paperSize().width() - margins().left()) * unitsPerPixel);
    const int lastRoom = definition.style == Definition::Style::Grid ? printable : toPaperEdge;

    m_across.clear();
    int left = 0;
    while (width - left > lastRoom) {
        int right = left;
        for (const Element &element : definition.elements) {
            const int edge = element.x + element.width;
            // Cuts fall on the right edge of a visible detail object, the furthest that fits. With
            // 1000 printable and edges at 400, 900 and 1300, the first sheet ends at 900.
            if (element.band == Band::Detail && element.visible.value && edge <= left + printable)
                right = std::max(right, edge);
        }
        // With no such edge the cut goes through an object at the full width, so each turn moves
        // on.
        m_across.push_back({left, right > left ? right : left + printable});
        left = m_across.back().right;
    }
    m_across.push_back({left, std::max(width, left + printable)});
}

size_t Pagination::downIndex(int page) const
{
    // Sheets across come first: with two of them, page 3 is the second stretch down and the first
    // sheet. Pages out of range count as the nearest.
    return size_t(std::clamp(page, 1, pageCount()) - 1) / m_across.size();
}

const Pagination::Across &Pagination::across(int page) const
{
    return m_across[size_t(std::clamp(page, 1, pageCount()) - 1) % m_across.size()];
}

int Pagination::pageOfRow(int row) const
{
    // Without rows the clamp below would have its upper bound under its lower one.
    if (m_store.rowCount() == 0)
        return 1;
    // Pages that continue a tall row share their first row with the page after them. With starts
    // 1, 6, 6, row 6 falls on the third and row 5 on the first, where it begins.
    const auto after = std::ranges::upper_bound(m_firstRows, std::clamp(row, 1, m_store.rowCount()));
    return int(after - m_firstRows.begin() - 1) * int(m_across.size()) + 1;
}

int Pagination::firstRowOn(int page) const
{
    // On a page that only continues row 5 the recorded start is 6 and the last row 5, so 5 is
    // given.
    return std::min(m_firstRows[downIndex(page)], lastRowOn(page));
}

int Pagination::lastRowOn(int page) const
{
    const size_t next = downIndex(page) + 1;
    return next < m_firstRows.size() ? m_firstRows[next] - 1 : m_store.rowCount();
}

void Pagination::announceTo(RowStore &store) const
{
    // refresh() does not do this, so it has to be repeated after one that changed the pages.
    store.setPageStarts(m_firstRows, int(m_across.size()));
}
