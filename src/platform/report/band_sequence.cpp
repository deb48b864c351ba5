/*
 * Strings the detail, group and summary bands of a row store together from top to bottom and finds
 * them by index, height or row. refresh() has to run after a change of the store, because the
 * other methods of the sequence answer from the counts and heights it keeps. With groups the bands
 * are listed one by one in m_grouped; when that list is empty, places are calculated from the
 * equal height of the detail lines.
 */
#include "platform/report/band_sequence.h"

#include "platform/data/row_store.h"

#include <algorithm>
#include <utility>

bool BandRef::holds(const Element &element) const
{
    // The group number is compared for group bands only; in other bands it says nothing.
    const bool ofGroup = band == Band::GroupHeader || band == Band::GroupTrailer;
    return element.band == band && (!ofGroup || element.group == group);
}

int bandHeight(const Definition &definition, Band band, int group)
{
    // Groups count from 1, so group n is at index n - 1; a number outside the list has height 0.
    const bool knownGroup = group >= 1 && group <= int(definition.groups.size());
    switch (band) {
    case Band::Header:
        return definition.headerHeight;
    case Band::GroupHeader:
        return knownGroup ? definition.groups[group - 1].headerHeight : 0;
    case Band::Detail:
        return definition.detailHeight;
    case Band::GroupTrailer:
        return knownGroup ? definition.groups[group - 1].trailerHeight : 0;
    case Band::Summary:
        return definition.summaryHeight;
    case Band::Footer:
        return definition.footerHeight;
    case Band::Foreground:
        break;
    }
    return 0;
}

int rowsPerLine(const Definition &definition)
{
    return definition.style == Definition::Style::Across ? std::max(1, definition.rowsAcross) : 1;
}

int contentWidth(const Definition &definition)
{
    int width = 0;
    for (const Element &element : definition.elements) {
        // An element that an expression may still show counts towards the width.
        if (!element.visible.value && element.visible.expression.isEmpty())
            continue;
        const bool isLine = element.kind == Element::Kind::Line;
        width = std::max(width, isLine ? std::max(element.x, element.x2) : element.x + element.width);
    }
    return width;
}

void BandSequence::refresh()
{
    const Definition &definition = m_store.definition();
    const std::pair revisions(m_store.revision(), m_store.layoutRevision());
    if (m_revisions == revisions && m_rows == m_store.rowCount())
        return;
    m_revisions = revisions;
    m_rows = m_store.rowCount();
    m_across = rowsPerLine(definition);
    m_detailHeight = std::max(0, definition.detailHeight);
    m_summaryHeight = std::max(0, definition.summaryHeight);
    m_grouped.clear();
    m_detailIndexes.clear();
    // Groups are listed only with one row to a line; the Across style ignores them.
    if (!definition.groups.empty() && m_across == 1)
        listGroupedBands();
}

void BandSequence::listGroupedBands()
{
    const std::vector<Group> &groups = m_store.definition().groups;
    const int levels = int(groups.size());
    std::vector<int> lastRows(levels, 0);
    for (int row = 1; row <= m_rows; ++row) {
        int level = 0;
        // Finds the outermost group that ended before this row; it and all groups inside it start
        // anew. If group 1 covers rows 1 to 4 and group 2 rows 1 to 2, row 3 finds {4, 2} and
        // opens only level 2. The zeros at the start make row 1 open every level.
        while (level < levels && lastRows[level] >= row)
            ++level;
        bool newPage = row > 1 && std::any_of(groups.begin() + level, groups.end(),
                                              [](const Group &group) { return group.newPage; });
        for (; level < levels; ++level) {
            lastRows[level] = std::max(row, m_store.groupSpan(level + 1, row).last);
            // Only the first header opened takes the page break, so the headers of the inner
            // groups stay with it on the new page.
            append({Band::GroupHeader, level + 1, row}, std::exchange(newPage, false));
        }
        m_detailIndexes.push_back(int(m_grouped.size()));
        append({Band::Detail, 0, row}, false);
        // Closes from the inside out and stops at the first group that goes on.
        for (level = levels; level > 0 && lastRows[level - 1] == row; --level)
            append({Band::GroupTrailer, level, row}, false);
    }
    if (m_summaryHeight > 0)
        append({Band::Summary, 0, m_rows}, false);
}

void BandSequence::append(const BandRef &band, bool startsPage)
{
    const qint64 top = m_grouped.empty() ? 0 : m_grouped.back().bottom();
    const int height = std::max(0, bandHeight(m_store.definition(), band.band, band.group));
    // Bands without height are listed too.
    m_grouped.push_back({band, top, height, startsPage});
}

int BandSequence::lineCount() const
{
    // Rounds up: 10 rows at 4 to a line make 3 lines.
    return (m_rows + m_across - 1) / m_across;
}

int BandSequence::count() const
{
    return m_grouped.empty() ? lineCount() + (m_summaryHeight > 0 ? 1 : 0) : int(m_grouped.size());
}

// The index must lie between 0 and count() - 1; it is not checked.
BandSequence::Entry BandSequence::at(int index) const
{
    if (!m_grouped.empty())
        return m_grouped[index];
    // Widened before multiplying, so that a long report does not overflow int.
    const qint64 top = qint64(index) * m_detailHeight;
    if (index < lineCount())
        return {{Band::Detail, 0, index * m_across + 1}, top, m_detailHeight};
    return {{Band::Summary, 0, m_rows}, top, m_summaryHeight};
}

qint64 BandSequence::height() const
{
    return count() > 0 ? at(count() - 1).bottom() : 0;
}

int BandSequence::indexAt(qint64 y) const
{
    const int last = count() - 1;
    if (last < 0)
        return -1;
    if (m_grouped.empty())
        return m_detailHeight > 0 ? int(std::clamp<qint64>(y / m_detailHeight, 0, last)) : last;
    // Finds the first band that ends below y, so a y on a border belongs to the lower band and
    // bands without height are passed over: with heights 20, 0 and 30, y = 20 gives index 2.
    const auto found = std::ranges::upper_bound(m_grouped, y, {}, &Entry::bottom);
    return std::min(int(found - m_grouped.begin()), last);
}

int BandSequence::indexOfRow(int row) const
{
    // Without rows this is the summary, or -1 when there is none.
    if (m_rows == 0)
        return count() - 1;
    const int position = std::clamp(row, 1, m_rows) - 1;
    return m_grouped.empty() ? position / m_across : m_detailIndexes[position];
}
