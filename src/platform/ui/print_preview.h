#pragma once

#include "platform/core/event.h"
#include "platform/report/pagination.h"

#include <QAbstractScrollArea>

// Shows a store's pages one at a time, as they will print. The vertical scroll bar runs through all of
// them. A DataView lays it over itself in preview mode.
class PrintPreview : public QAbstractScrollArea
{
public:
    PrintPreview(RowStore &store, QWidget *parent);

    bool hasRulers() const { return m_rulers; }
    void setRulers(bool shown);
    // Per cent, kept within 10 to 1000. It changes only the view; the content's zoom is a print setting.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);

    int page();
    int pageCount() { return pages().pageCount(); }
    void showPage(int page); // the nearest, for one that does not exist
    const Pagination &pages();

    // Catches up with the store and the run's paper.
    void refresh();
    // True when it is a key that scrolls or turns pages.
    bool useKey(const QKeyEvent &event);

    // Another page is shown, or the number of pages has changed.
    Event<void()> onPageChanged;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    qreal scale() const { return m_zoom / 100.0; }
    QRect desk() const; // the viewport without the rulers
    QSize overflow() const;
    int stride() const;
    QRect sheet() const;
    void setScrollRanges();
    void report();

    RowStore &m_store;
    Pagination m_pages;
    bool m_rulers = false;
    int m_zoom = 100;
    int m_page = 1;
    int m_offset = 0; // how far the page is scrolled up
    bool m_adjusting = false;
    std::pair<int, int> m_reported;
};
