#pragma once

#include "platform/report/band_sequence.h"

#include <QMarginsF>
#include <QSizeF>

// How the rows of a store fall on pages under its print settings: Pagination(list).pageOfRow(row).
// Pages count from 1, and there is always one. What is too wide for the paper is continued on the pages
// that follow, before the next rows.
class Pagination
{
public:
    // A stretch of the band sequence, and of its width, in layout units.
    struct Down {
        int firstBand = 0, endBand = 0;
        qint64 top = 0, bottom = 0;
    };
    struct Across {
        int left = 0, right = 0;
    };

    explicit Pagination(const RowStore &store);

    // Catches up with the store and the run's paper; true when that changed anything.
    bool refresh();

    int pageCount() const { return int(m_down.size() * m_across.size()); }
    // How many rows a page holds with the summary below them, as on the last page of a form.
    int mostRowsAPage() const;
    // Why the store cannot be printed with the rows a page that its settings name; empty when it can.
    QString rowLimitRefusal() const;
    int pageOfRow(int row) const; // for a row out of range, that of the nearest
    // A page without rows of its own gives the row before it; 0 when there are no rows.
    int firstRowOn(int page) const;
    int lastRowOn(int page) const;
    // Makes page(), pagecount() and totals over a page follow these pages, in the store's expressions.
    void announceTo(RowStore &store) const;

    QSizeF paperMillimetres() const { return m_paper; }
    // These two are pixels at 96 dpi.
    QSizeF paperSize() const;
    QMarginsF margins() const;
    qreal contentScale() const;
    const BandSequence &bands() const { return m_bands; }
    const Down &down(int page) const { return m_down[downIndex(page)]; }
    const Across &across(int page) const;

private:
    size_t downIndex(int page) const;
    qint64 bodyHeight() const;
    qint64 bottomKeptWith(int band, qint64 room) const;
    void breakDown();
    void breakAcross();

    const RowStore &m_store;
    BandSequence m_bands;
    std::optional<std::pair<quint64, quint64>> m_revisions;
    QSizeF m_paper;
    std::vector<Down> m_down;
    std::vector<int> m_firstRows; // of each Down; without rows, that of the next
    std::vector<Across> m_across;
};
