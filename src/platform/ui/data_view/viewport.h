#pragma once

#include "platform/report/band_sequence.h"
#include "platform/ui/data_view.h"

class QScrollBar;

namespace dataview {

// Where a data view's bands and objects lie as it is now scrolled, and its scroll bars. Positions are
// pixels within the view.
class Viewport : public QObject
{
public:
    struct PlacedBand {
        BandRef band;
        QRectF area;
    };
    struct Target {
        const Element *element = nullptr; // valid until the definition changes
        Hit hit;
        QRectF box;
        int shownRow = 0; // whose values the element shows, in any band
    };

    explicit Viewport(DataView &view);

    std::function<void()> onScrolled;

    // Catches up with the store and the view's size.
    void refresh();
    void allowScrollBars(bool horizontal, bool vertical);
    // A form whose keys never leave the row shows that row only.
    void setKeysChangeRow(bool allowed) { m_keysChangeRow = allowed; }
    bool keysChangeRow() const { return m_keysChangeRow; }

    QRect area() const { return m_area; } // inside the border and the scroll bars
    QRect body() const;                   // between header and footer
    std::vector<PlacedBand> bodyBands() const;
    PlacedBand fixedBand(Band band) const; // header, footer or foreground
    QRectF cellBox(int row, const Element &element) const;
    QRectF lineBox(int row) const;
    Target targetAt(const QPointF &position) const;

    int firstVisibleRow() const;
    int lastVisibleRow() const;
    int rowsPerPage() const;

    void reveal(int row, const Element *element);
    void rewind(); // to the top, raising nothing
    void scrollPages(int pages);
    void scrollSideways(int steps);
    bool scrollByWheel(const QPoint &angleDelta);

private:
    void placeScrollBars();
    void setVerticalRange();
    bool showsCurrentRowOnly() const;
    qint64 bodyHeight() const; // layout units, as are all offsets into the bands
    qint64 top() const;
    qint64 topThatShows(qint64 bottom) const;
    qint64 topThatReveals(int row, const Element *element) const;
    PlacedBand place(const BandSequence::Entry &entry) const;
    PlacedBand bandOf(int row, const Element &element) const;
    const Element *elementAt(const PlacedBand &placed, const QPointF &position) const;

    DataView &m_view;
    BandSequence m_bands;
    QScrollBar *m_horizontal;
    QScrollBar *m_vertical;
    bool m_allowHorizontal = true;
    bool m_allowVertical = true;
    bool m_keysChangeRow = true;
    bool m_quiet = false;
    int m_followedRow = 0;
    QRect m_area;
};

} // namespace dataview
