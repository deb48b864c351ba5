/*
 * Works out where the bands of a data view lie for the present scroll position, and finds the row
 * and object at a point. Vertical offsets and the vertical bar count in layout units, horizontal
 * scrolling and the resulting boxes in pixels. refresh() brings bands, area and bar ranges up to
 * date, and the other methods rely on that state. The shown top is derived from the bar by top(),
 * which snaps to whole bands, so code that needs the visible offset must ask top() and not the
 * bar.
 */
#include "platform/ui/data_view/viewport.h"

#include "platform/core/units.h"
#include "platform/report/band_painter.h"
#include "platform/report/row_look.h"
#include "platform/ui/data_view/decoration_painter.h"

#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace dataview {
namespace {

constexpr int sidewaysStep = 40;
constexpr int linesPerNotch = 3;
constexpr int anglePerNotch = 120;
// Layouts that were drawn to the size of their control overhang it by the border: no cause to scroll.
constexpr int overhang = 2;

int toBarValue(qint64 offset)
{
    // Offsets have 64 bits and bar values are int; the cap at half of the int range leaves room to
    // add a step without overflow.
    return int(std::clamp<qint64>(offset, 0, std::numeric_limits<int>::max() / 2));
}

} // namespace

Viewport::Viewport(DataView &view)
    : m_view(view), m_bands(view), m_horizontal(new QScrollBar(Qt::Horizontal, &view)),
      m_vertical(new QScrollBar(Qt::Vertical, &view))
{
    for (QScrollBar *bar : {m_horizontal, m_vertical}) {
        bar->hide();
        bar->setCursor(Qt::ArrowCursor);
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            m_view.update();
            // onScrolled must be set before a bar moves outside a quiet section, as calling an
            // empty std::function throws.
            if (!m_quiet)
                onScrolled();
        });
    }
    m_horizontal->setSingleStep(sidewaysStep);
}

void Viewport::allowScrollBars(bool horizontal, bool vertical)
{
    m_allowHorizontal = horizontal;
    m_allowVertical = vertical;
}

void Viewport::refresh()
{
    // New ranges can force a bar to another value; that repaints but must not be reported as
    // scrolling.
    const QScopedValueRollback quiet(m_quiet, true);
    m_bands.refresh();
    // The order matters: band heights decide which bars show, the bars decide the area, and the
    // area gives the body height for the vertical range.
    placeScrollBars();
    setVerticalRange();
    const int row = m_view.currentRow();
    // The row is remembered in every style, but only a form scrolls to it, and only when it has
    // changed, so a refresh does not undo the user's scrolling.
    if (std::exchange(m_followedRow, row) != row && m_view.definition().style == Definition::Style::FreeForm)
        m_vertical->setValue(toBarValue(topThatReveals(row, nullptr)));
}

bool Viewport::showsCurrentRowOnly() const
{
    return !m_keysChangeRow && m_view.definition().style == Definition::Style::FreeForm &&
           m_view.rowCount() > 1;
}

void Viewport::placeScrollBars()
{
    const Definition &definition = m_view.definition();
    const int width = units::toPixelsX(contentWidth(definition));
    const qint64 flowing = showsCurrentRowOnly() ? definition.detailHeight : m_bands.height();
    const qreal height = (definition.headerHeight + flowing + definition.footerHeight) / units::perPixelY;
    const int thickness = m_vertical->sizeHint().width();

    const QRect inside = m_view.contentsRect().marginsRemoved(decorationMargins(m_view));
    bool across = false, down = false;
    // Example: 190 by 120 content in a 200 by 100 space with bars 15 thick. The first pass needs
    // only the vertical bar; the second finds 190 > 200 - 15 + 2 and adds the horizontal one.
    for (int pass = 0; pass < 2; ++pass) { // one bar may make the other necessary
        across = m_allowHorizontal && width > inside.width() - (down ? thickness : 0) + overhang;
        down = m_allowVertical && height > inside.height() - (across ? thickness : 0) + overhang;
    }
    m_area = inside.adjusted(0, 0, down ? -thickness : 0, across ? -thickness : 0);
    // QRect's bottom() and right() are the last pixel inside, hence the + 1 here and below.
    m_horizontal->setGeometry(m_area.left(), m_area.bottom() + 1, m_area.width(), thickness);
    m_vertical->setGeometry(m_area.right() + 1, m_area.top(), thickness, m_area.height());
    m_horizontal->setVisible(across);
    m_vertical->setVisible(down);
    m_horizontal->setRange(0, width > m_area.width() + overhang ? width - m_area.width() : 0);
    m_horizontal->setPageStep(m_area.width());
}

void Viewport::setVerticalRange()
{
    qint64 first = 0, bottom = m_bands.height();
    // The range is narrowed to the current row's line, so that the bar cannot reach its
    // neighbours.
    if (showsCurrentRowOnly()) {
        const BandSequence::Entry line = m_bands.at(m_bands.indexOfRow(m_view.currentRow()));
        first = line.top;
        bottom = line.bottom();
    }
    // If all fits, the range is a single value, and setRange moves the bar to it.
    const bool fits = bottom - first <= bodyHeight() + units::fromPixelsY(overhang);
    m_vertical->setRange(toBarValue(first), toBarValue(fits ? first : topThatShows(bottom)));

    const int line = std::max(1, m_view.definition().detailHeight);
    const int page = int(std::max<qint64>(1, bodyHeight()));
    m_vertical->setSingleStep(line <= page ? line : units::fromPixelsY(sidewaysStep));
    // A page is rounded down to whole lines: a body of 250 with lines of 60 pages by 240. A line
    // taller than the body is stepped through by pixels instead.
    m_vertical->setPageStep(line <= page ? page / line * line : page);
}

QRect Viewport::body() const
{
    const Definition &definition = m_view.definition();
    QRect body = m_area.adjusted(0, units::toPixelsY(definition.headerHeight), 0,
                                 -units::toPixelsY(definition.footerHeight));
    body.setHeight(std::max(0, body.height()));
    return body;
}

qint64 Viewport::bodyHeight() const
{
    return units::fromPixelsY(body().height());
}

// The view starts at a whole band, unless that band is taller than the view.
qint64 Viewport::top() const
{
    const int index = m_bands.indexAt(m_vertical->value());
    if (index < 0)
        return 0;
    const BandSequence::Entry entry = m_bands.at(index);
    // With bands of 60 and the bar at 130, the band from 120 is shown whole and the top is 120.
    return entry.height <= bodyHeight() ? entry.top : m_vertical->value();
}

qint64 Viewport::topThatShows(qint64 bottom) const
{
    const qint64 least = bottom - bodyHeight();
    if (least <= 0)
        return 0;
    const BandSequence::Entry entry = m_bands.at(m_bands.indexAt(least));
    // top() would snap back to the start of a cut band and hide the bottom again, so the next band
    // is taken. With bands of 60, a body of 250 and a bottom of 600, least is 350, inside the band
    // 300 to 360, and the result is 360.
    const bool cut = entry.top < least && entry.height <= bodyHeight();
    return cut ? entry.bottom() : least;
}

qint64 Viewport::topThatReveals(int row, const Element *element) const
{
    if (row < 1 || row > m_view.rowCount())
        return top();
    const BandSequence::Entry line = m_bands.at(m_bands.indexOfRow(row));
    const qint64 now = top();
    if (line.height <= bodyHeight()) {
        if (line.top < now)
            return row == 1 && line.bottom() <= bodyHeight() ? 0 : line.top;
        return std::max(now, topThatShows(line.bottom()));
    }
    // A line taller than the body keeps its place while it fills the view; otherwise it is shown
    // from its start.
    const qint64 within = now >= line.top && now + bodyHeight() <= line.bottom() ? now : line.top;
    if (!element || element->height > bodyHeight())
        return within;
    const qint64 y = line.top + element->y;
    // Moves no further than the element needs: with a body of 100, within 0 and an element of
    // height 20 at 150, the top becomes 70.
    return std::min(y, std::max(within, y + element->height - bodyHeight()));
}

Viewport::PlacedBand Viewport::place(const BandSequence::Entry &entry) const
{
    const int scrolled = m_horizontal->value();
    // The width grows by what the left edge loses, so the right edge stays at the area's.
    return {entry, QRectF(m_area.left() - scrolled, body().top() + (entry.top - top()) / units::perPixelY,
                          m_area.width() + scrolled, entry.height / units::perPixelY)};
}

std::vector<Viewport::PlacedBand> Viewport::bodyBands() const
{
    std::vector<PlacedBand> bands;
    const bool isForm = m_view.definition().style == Definition::Style::FreeForm;
    const qint64 bottom = top() + bodyHeight();
    for (int index = m_bands.indexAt(top()); index >= 0 && index < m_bands.count(); ++index) {
        const BandSequence::Entry entry = m_bands.at(index);
        // A form's detail band after the first band is left out if it would be cut at the bottom,
        // or if only the current row is shown.
        const bool isFurtherForm = isForm && entry.band == Band::Detail && !bands.empty();
        if (entry.top >= bottom || (isFurtherForm && (entry.bottom() > bottom || showsCurrentRowOnly())))
            break;
        bands.push_back(place(entry));
    }
    return bands;
}

Viewport::PlacedBand Viewport::fixedBand(Band band) const
{
    const int scrolled = m_horizontal->value();
    QRectF area = m_area.adjusted(-scrolled, 0, 0, 0);
    if (band == Band::Header)
        area.setBottom(body().top());
    else if (band == Band::Footer)
        area.setTop(body().bottom() + 1);
    // Fixed bands belong to no single row: the footer takes its values from the last visible row,
    // the others from the first.
    return {{band, 0, band == Band::Footer ? lastVisibleRow() : firstVisibleRow()}, area};
}

Viewport::PlacedBand Viewport::bandOf(int row, const Element &element) const
{
    if (element.band == Band::Header || element.band == Band::Footer || element.band == Band::Foreground)
        return fixedBand(element.band);
    // A group header stands above its rows, so the search goes upwards; for other bands it goes
    // down from the row, or starts at the last band for a summary.
    const int step = element.band == Band::GroupHeader ? -1 : 1;
    int index = element.band == Band::Summary ? m_bands.count() - 1 : m_bands.indexOfRow(row);
    for (; index >= 0 && index < m_bands.count(); index += step) {
        if (m_bands.at(index).holds(element))
            return place(m_bands.at(index));
    }
    return place({});
}

QRectF Viewport::cellBox(int row, const Element &element) const
{
    return BandPainter::box(element, bandOf(row, element).area.topLeft());
}

QRectF Viewport::lineBox(int row) const
{
    return row >= 1 && row <= m_view.rowCount() ? place(m_bands.at(m_bands.indexOfRow(row))).area : QRectF();
}

// The topmost object, but a rectangle only when nothing else is there: it frames or backs the others.
const Element *Viewport::elementAt(const PlacedBand &placed, const QPointF &position) const
{
    const Element *found = nullptr;
    for (const Element &element : m_view.definition().elements) {
        if (!placed.band.holds(element) || (found && element.kind == Element::Kind::Rectangle))
            continue;
        // A line's box may be too thin to contain any point, so it gets a pixel on each side.
        const qreal reach = element.kind == Element::Kind::Line ? 1 : 0;
        const QRectF box = BandPainter::box(element, placed.area.topLeft());
        if (box.adjusted(-reach, -reach, reach, reach).contains(position) &&
            RowLook(m_view, placed.band.rowOf(element)).isVisible(element))
            found = &element;
    }
    return found;
}

Viewport::Target Viewport::targetAt(const QPointF &position) const
{
    Target target;
    // Filled in even for a point outside the area, where the rest of the target keeps its
    // defaults.
    target.hit.position = {qRound(position.x() * units::perPixelX), qRound(position.y() * units::perPixelY)};
    if (!QRectF(m_area).contains(position))
        return target;
    std::vector<PlacedBand> bands = bodyBands();
    // The fixed bands come first, as they are painted over the body.
    bands.insert(bands.begin(),
                 {fixedBand(Band::Foreground), fixedBand(Band::Header), fixedBand(Band::Footer)});
    for (const PlacedBand &placed : bands) {
        if (position.y() < placed.area.top() || position.y() >= placed.area.bottom())
            continue;
        const Element *element = elementAt(placed, position);
        // The foreground spans the whole area; where it has no object but a rectangle, the point
        // goes to the band beneath.
        if (placed.band.band == Band::Foreground && (!element || element->kind == Element::Kind::Rectangle))
            continue;
        target.element = element;
        target.hit.band = placed.band.band;
        if (target.element) {
            target.hit.object = target.element->name;
            target.hit.kind = target.element->kind;
            target.box = BandPainter::box(*target.element, placed.area.topLeft());
            target.shownRow = placed.band.rowOf(*target.element);
        }
        if (placed.band.band == Band::Detail && target.element)
            target.hit.row = placed.band.rowOf(*target.element);
        else if (placed.band.band == Band::Detail && rowsPerLine(m_view.definition()) == 1)
            target.hit.row = placed.band.row;
        break;
    }
    return target;
}

int Viewport::firstVisibleRow() const
{
    const int index = m_bands.indexAt(top());
    return index < 0 ? 0 : m_bands.at(index).row;
}

int Viewport::lastVisibleRow() const
{
    const qreal bottom = body().bottom() + 1 + overhang;
    // Remains the answer when no detail band fits whole.
    int row = firstVisibleRow();
    for (const PlacedBand &placed : bodyBands()) {
        if (placed.band.band == Band::Detail && placed.area.bottom() <= bottom)
            row = placed.band.row;
    }
    // The band gives the first row of its line; with 3 rows per line, 11 rows and a last line from
    // 10, the result is min(11, 12) = 11.
    return row == 0 ? 0 : std::min(m_view.rowCount(), row + rowsPerLine(m_view.definition()) - 1);
}

int Viewport::rowsPerPage() const
{
    const Definition &definition = m_view.definition();
    return std::max(1, int(bodyHeight() / std::max(1, definition.detailHeight))) * rowsPerLine(definition);
}

void Viewport::reveal(int row, const Element *element)
{
    int left = m_horizontal->value();
    if (element) {
        left = std::max(left, units::toPixelsX(element->x + element->width) - m_area.width());
        // Applied last, so that the left edge wins for an element wider than the area.
        left = std::min(left, units::toPixelsX(element->x));
    }
    // Both are worked out first: a handler of the scrolling may replace the definition.
    const qint64 wanted = topThatReveals(row, element);
    if (wanted != top())
        m_vertical->setValue(toBarValue(wanted));
    m_horizontal->setValue(left);
}

void Viewport::rewind()
{
    const QScopedValueRollback quiet(m_quiet, true);
    m_vertical->setValue(0);
    // Row 0 makes the next refresh treat the current row as newly reached.
    m_followedRow = 0;
}

void Viewport::scrollPages(int pages)
{
    m_vertical->setValue(toBarValue(top() + qint64(pages) * m_vertical->pageStep()));
}

void Viewport::scrollSideways(int steps)
{
    m_horizontal->setValue(m_horizontal->value() + steps * sidewaysStep);
}

bool Viewport::scrollByWheel(const QPoint &angleDelta)
{
    const bool sideways = qAbs(angleDelta.x()) > qAbs(angleDelta.y());
    QScrollBar *bar = sideways ? m_horizontal : m_vertical;
    if (bar->isHidden())
        return false;
    const qint64 angle = sideways ? angleDelta.x() : angleDelta.y();
    // Three steps, but at most a page, so that a notch skips nothing.
    const int notch = std::min(bar->pageStep(), linesPerNotch * bar->singleStep());
    // Multiplied before dividing, so that small angles count: 15 with a notch of 180 moves 22.
    bar->setValue(toBarValue(bar->value() - angle * notch / anglePerNotch));
    return true;
}

} // namespace dataview
