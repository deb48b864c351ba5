#pragma once

#include "platform/data/definition.h"

#include <vector>

class RowStore;

// One occurrence of a band.
struct BandRef {
    Band band = Band::Detail;
    int group = 0; // of a group header or trailer, from 1
    int row = 0;   // the row that its objects are evaluated for; with rows across, the first of the line

    bool holds(const Element &element) const;
    // The row that an element of this band shows.
    int rowOf(const Element &element) const { return band == Band::Detail ? row + element.rowOffset : row; }
};

// In layout units. The foreground has no height of its own.
int bandHeight(const Definition &definition, Band band, int group = 0);
int rowsPerLine(const Definition &definition);
// The right edge of the rightmost object that can be seen.
int contentWidth(const Definition &definition);

// The bands that flow between header and footer: group headers, detail lines, group trailers and the
// summary. Without groups nothing is stored, so the cost does not depend on the number of rows.
class BandSequence
{
public:
    struct Entry : BandRef {
        qint64 top = 0; // layout units from the first band
        int height = 0;
        bool startsPage = false; // the first band of a group that asks for a new page

        qint64 bottom() const { return top + height; }
    };

    explicit BandSequence(const RowStore &store) : m_store(store) {}

    // Catches up with the store; cheap when nothing has changed. Call it before reading.
    void refresh();

    int count() const;
    Entry at(int index) const; // from 0
    qint64 height() const;
    // These two give the nearest band for what lies outside, and -1 when there are no bands.
    int indexAt(qint64 y) const;
    int indexOfRow(int row) const; // of its detail line

private:
    void listGroupedBands();
    void append(const BandRef &band, bool startsPage);
    int lineCount() const;

    const RowStore &m_store;
    std::optional<std::pair<quint64, quint64>> m_revisions;
    int m_rows = 0;
    int m_across = 1;
    int m_detailHeight = 0;
    int m_summaryHeight = 0;
    std::vector<Entry> m_grouped;
    std::vector<int> m_detailIndexes; // into m_grouped, by row
};
