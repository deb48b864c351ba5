/*
 * Lays the columns of a grid edge to edge from x 0 and keeps titles, totals and the like at their
 * column. settle() finds the order by comparing each column's x with m_places, the x it had after
 * the previous run, then writes the new x values and moves the followers. An object's column is
 * chosen when it is first seen and kept by name in m_followers until forget().
 */
#include "platform/data/grid_settler.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// By how many layout units an object may stick out and still stand over or under a column.
constexpr int overhang = 16;

bool isShown(const Element &element)
{
    return element.visible.value || !element.visible.expression.isEmpty();
}

bool isGridColumn(const Element &element)
{
    const bool decoration = element.kind == Element::Kind::Line || element.kind == Element::Kind::Rectangle;
    const bool sizeless = element.width == 0 && element.height == 0;
    return element.band == Band::Detail && !decoration && !sizeless;
}

bool canFollow(const Element &element)
{
    return element.band != Band::Detail && element.band != Band::Foreground &&
           element.kind != Element::Kind::Line;
}

// For a column at x 100 with width 80, an object at 90 with width 90 fits: its centre 135 lies in
// the column, and its edges 90 and 180 lie within 84 and 196.
bool standsAt(const Element &element, const Element &column)
{
    const qint64 centre = qint64(element.x) + element.width / 2;
    const qint64 right = qint64(column.x) + column.width;
    return element.width > 0 && centre >= column.x && centre < right &&
           element.x >= qint64(column.x) - overhang && qint64(element.x) + element.width <= right + overhang;
}

// A title or total names its column. Anything else goes by where it stands, shown columns first.
QString columnOf(const Element &element, const std::vector<Element *> &columns)
{
    static const QRegularExpression titleOrTotal("^(.+)_(t|sum\\d*)$");
    // Both kh_mc_t and kh_mc_sum1 give kh_mc. Without a match the text is empty, which equals no
    // column since nameUnnamed() has run.
    const QString named = titleOrTotal.match(element.name).captured(1);
    const Element *best = nullptr;
    for (const Element *column : columns) {
        if (column->name == named)
            return named;
        // A shown match is kept and a hidden one gives way, but the loop goes on, as a column of
        // the right name beats both.
        if (standsAt(element, *column) && (!best || !isShown(*best)))
            best = column;
    }
    return best ? best->name : QString();
}

void nameUnnamed(Definition &definition)
{
    int number = 0;
    for (Element &element : definition.elements) {
        while (element.name.isEmpty()) {
            if (const QString name = QString("object_%1").arg(++number); !definition.element(name))
                element.name = name;
        }
    }
}

} // namespace

void GridSettler::settle(Definition &definition)
{
    if (definition.style != Definition::Style::Grid)
        return;
    nameUnnamed(definition);
    const std::vector<Element *> columns = orderedColumns(definition);
    // Has to run before the columns get their new x, because columnOf() compares positions as the
    // definition holds them.
    for (const Element &element : definition.elements) {
        if (canFollow(element) && !m_followers.contains(element.name))
            m_followers.insert(element.name, {columnOf(element, columns)});
    }

    QHash<QString, const Element *> byName;
    m_places.clear();
    // However wide a column is made, the ones after it keep their order.
    int x = 0;
    for (Element *column : columns) {
        column->x = x;
        m_places.push_back({column->name, x});
        byName.insert(column->name, column);
        // A hidden column takes no room: widths 80, 50 (hidden) and 60 give x 0, 80 and 80.
        if (isShown(*column))
            x = int(std::clamp<qint64>(qint64(x) + column->width, 0, std::numeric_limits<int>::max()));
    }

    for (Element &element : definition.elements) {
        if (!canFollow(element))
            continue;
        Follower &follower = m_followers[element.name];
        if (const Element *column = byName.value(follower.column))
            follow(element, follower, *column);
    }
}

void GridSettler::forget(const QString &name)
{
    m_followers.remove(name);
    std::erase_if(m_places, [&](const Place &place) { return place.column == name; });
}

std::vector<Element *> GridSettler::orderedColumns(Definition &definition) const
{
    struct Entry {
        Element *column;
        size_t place;
        int direction; // in which it was moved; at an equal x it passes the column that stayed
        bool pinned;   // hidden and not moved: its x says nothing about the order
    };
    std::vector<Entry> entries;
    for (Element &element : definition.elements) {
        if (!isGridColumn(element))
            continue;
        const auto place = std::ranges::find(m_places, element.name, &Place::column);
        const bool known = place != m_places.end();
        // With a at 0, b at 80 and c at 160, c dragged to 80 gets -1 and sorts before b, while a
        // dragged to 80 gets 1 and lands after it.
        const int direction = known ? (element.x > place->x) - (element.x < place->x) : 0;
        entries.push_back({&element, size_t(place - m_places.begin()), direction,
                           known && direction == 0 && !isShown(element)});
    }
    // Columns not seen before come last. This order also settles ties in the stable sort by x, so
    // a hidden column that is shown again stays before the neighbour that shares its x.
    std::ranges::stable_sort(entries, {}, &Entry::place);

    std::vector<Entry> movable = entries;
    std::erase_if(movable, [](const Entry &entry) { return entry.pinned; });
    std::ranges::stable_sort(movable, {},
                             [](const Entry &entry) { return std::pair(entry.column->x, entry.direction); });

    std::vector<Element *> columns;
    auto next = movable.begin();
    // Pinned columns keep their index and the others fill the gaps; there are as many movable
    // entries as gaps, so next stays in range.
    for (const Entry &entry : entries)
        columns.push_back(entry.pinned ? entry.column : next++->column);
    return columns;
}

void GridSettler::follow(Element &element, Follower &follower, const Element &column)
{
    element.x = column.x;
    element.width = column.width;
    if (!isShown(column)) {
        // Saved only while the object is shown, so a second run does not overwrite the saved
        // value, and an object that was hidden by itself does not appear with its column.
        if (isShown(element))
            follower.ownVisible = std::exchange(element.visible, false);
    } else if (follower.ownVisible) {
        element.visible = *std::exchange(follower.ownVisible, std::nullopt);
    }
}
