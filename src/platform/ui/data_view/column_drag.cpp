/*
 * Lets the mouse resize a column or move it to another place in the header. begin() settles which
 * by whether the press is near a right edge. moveTo() then applies a new width at once, while a
 * new place shows only as dropMark() until finish() calls drop(). The dragged column is kept by
 * name and looked up again when needed.
 */
#include "platform/ui/data_view/column_drag.h"

#include "platform/core/units.h"
#include "platform/report/band_painter.h"

#include <QApplication>

#include <algorithm>

namespace dataview {
namespace {

constexpr qreal edgeReach = 3;
constexpr int narrowestColumn = 55; // layout units: still wide enough to be grabbed again

} // namespace

qreal ColumnDrag::toView(int x) const
{
    return m_viewport.fixedBand(Band::Header).area.left() + x / units::perPixelX;
}

bool ColumnDrag::isInHeader(const QPointF &position) const
{
    return position.y() < m_viewport.body().top() && QRectF(m_viewport.area()).contains(position);
}

const Element *ColumnDrag::columnEndingAt(const QPointF &position) const
{
    for (const Element *column : gridColumns(m_view.definition())) {
        if (qAbs(toView(column->x + column->width) - position.x()) <= edgeReach)
            return column;
    }
    return nullptr;
}

// Beyond the last column it is the last.
const Element *ColumnDrag::columnAt(qreal x) const
{
    const Element *found = nullptr;
    for (const Element *column : gridColumns(m_view.definition())) {
        if (!found || toView(column->x) <= x)
            found = column;
    }
    return found;
}

bool ColumnDrag::isOverEdge(const QPointF &position) const
{
    return isInHeader(position) && columnEndingAt(position);
}

bool ColumnDrag::begin(const QPointF &position)
{
    m_resizing = isOverEdge(position);
    const Element *column = m_resizing ? columnEndingAt(position) : columnAt(position.x());
    // The last test turns away a press in the empty header right of the last column, for which
    // columnAt() still gives that column.
    if (!column || !isInHeader(position) || position.x() > toView(column->x + column->width) + edgeReach)
        return false;
    m_column = column->name;
    m_startWidth = column->width;
    m_startX = m_x = position.x();
    m_dragged = false;
    return true;
}

void ColumnDrag::moveTo(const QPointF &position)
{
    m_x = position.x();
    m_dragged = m_dragged || qAbs(m_x - m_startX) >= (m_resizing ? 1 : QApplication::startDragDistance());
    if (m_dragged && m_resizing) {
        // Reckoned from the width at the press, so that rounding does not add up over many moves.
        // 120 units less 200 would be -80 and is held at 55.
        const int width = m_startWidth + qRound((m_x - m_startX) * units::perPixelX);
        m_view.modify(m_column).width = std::max(narrowestColumn, width);
    }
    m_view.update();
}

std::optional<qreal> ColumnDrag::dropMark() const
{
    if (!isActive() || !m_dragged || m_resizing)
        return {};
    const Element *dragged = m_view.object(m_column);
    const Element *target = columnAt(m_x);
    if (!dragged || !target)
        return {};
    return toView(target->x > dragged->x ? target->x + target->width : target->x);
}

void ColumnDrag::drop()
{
    std::vector<const Element *> columns = gridColumns(m_view.definition());
    const auto from = std::ranges::find(columns, m_column, &Element::name);
    const auto to = std::ranges::find(columns, columnAt(m_x));
    if (from == columns.end() || to == columns.end())
        return;
    int x = columns.front()->x;
    // Dragging A onto C turns A B C D into B C A D, and dragging D onto B gives A D B C, on the
    // side that dropMark() shows.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);

    // The tab orders stay in their places, so that Tab keeps running from left to right if it did.
    std::vector<int> tabOrders;
    for (const Element *column : gridColumns(m_view.definition())) {
        if (column->tabOrder > 0)
            tabOrders.push_back(column->tabOrder);
    }
    auto tabOrder = tabOrders.begin();
    // With orders 1 2 3 on A B C, moving A to the end gives B 1, C 2, A 3. With 2 1 3 each column
    // keeps its own number.
    const bool followsLayout = std::ranges::is_sorted(tabOrders);
    for (const Element *column : columns) {
        Element &moved = m_view.modify(column->name);
        moved.x = std::exchange(x, x + moved.width);
        if (followsLayout && moved.tabOrder > 0)
            moved.tabOrder = *tabOrder++;
    }
}

bool ColumnDrag::finish()
{
    if (m_dragged && !m_resizing)
        drop();
    // Comes after drop(), which looks the column up by m_column. The lines below still read
    // m_dragged and m_resizing, so cancel() must leave those two alone.
    cancel();
    m_view.update();
    const bool wasClick = !m_dragged && !m_resizing;
    if (m_dragged)
        m_view.onColumnsRearranged();
    // A press on an edge is no click even if the mouse never moved.
    return !wasClick;
}

} // namespace dataview
