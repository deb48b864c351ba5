/*
 * Draws one page of a store on a desk and maps the single vertical scroll bar onto all pages. The
 * bar's value is (page - 1) * stride + offset: setScrollRanges() writes it from m_page and
 * m_offset, and scrollContentsBy() splits it back into them when the user scrolls. The public
 * getters and painting call refresh() first, so that page numbers and geometry match the current
 * pagination, and report() announces changes of page or page count.
 */
#include "platform/ui/print_preview.h"

#include "platform/report/page_painter.h"
#include "platform/ui/rulers.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {

const QColor deskColor(0x9a, 0xa7, 0xb8);
const QColor shadowColor(0, 0, 0, 60);
constexpr int gap = 16; // around the sheet
constexpr int scrollStep = 20;
constexpr int pageTurn = 3 * scrollStep; // one notch of the wheel

// Capped at half the int range, which leaves room for adding steps to the value; callers multiply
// in 64 bits so that the product cannot overflow first.
int toBarValue(qint64 value)
{
    return int(std::min<qint64>(value, std::numeric_limits<int>::max() / 2));
}

} // namespace

PrintPreview::PrintPreview(RowStore &store, QWidget *parent)
    : QAbstractScrollArea(parent), m_store(store), m_pages(store)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(scrollStep);
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
    }
}

void PrintPreview::setRulers(bool shown)
{
    m_rulers = shown;
    setScrollRanges();
}

void PrintPreview::setZoom(int percent)
{
    m_zoom = std::clamp(percent, 10, 1000);
    setScrollRanges();
}

int PrintPreview::page()
{
    refresh();
    return m_page;
}

const Pagination &PrintPreview::pages()
{
    refresh();
    return m_pages;
}

void PrintPreview::showPage(int page)
{
    // pageCount() may refresh and so move m_page, which is why it comes before the comparison.
    const int wanted = std::clamp(page, 1, pageCount());
    if (wanted == m_page)
        return;
    m_page = wanted;
    m_offset = 0;
    setScrollRanges();
    report();
}

void PrintPreview::refresh()
{
    if (!m_pages.refresh())
        return;
    if (!isHidden())
        m_pages.announceTo(m_store);
    // Fewer pages may remain than before, so the current page is pulled back to the last one.
    m_page = std::min(m_page, m_pages.pageCount());
    setScrollRanges();
    report();
}

void PrintPreview::report()
{
    const std::pair now(m_page, m_pages.pageCount());
    // The new pair is stored before the event fires, so a handler that calls back in here with
    // nothing changed does not fire it again.
    if (std::exchange(m_reported, now) != now)
        onPageChanged();
}

bool PrintPreview::useKey(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        showPage(page() + (event.key() == Qt::Key_PageUp ? -1 : 1));
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        showPage(event.key() == Qt::Key_Home ? 1 : pageCount());
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The base class turns arrow keys into scroll bar steps; a fresh event without modifiers
        // is passed because the given one is const.
        QKeyEvent arrow(QEvent::KeyPress, event.key(), Qt::NoModifier);
        keyPressEvent(&arrow);
        return true;
    }
    default:
        return false;
    }
}

QRect PrintPreview::desk() const
{
    const int edge = m_rulers ? rulers::thickness : 0;
    return viewport()->rect().adjusted(edge, edge, 0, 0);
}

QSize PrintPreview::overflow() const
{
    // A sheet 800 pixels high needs 832 with its gaps; on a desk 600 high the overflow is 232. A
    // sheet that fits gives 0.
    const QSize needed = (m_pages.paperSize() * scale()).toSize() + QSize(2 * gap, 2 * gap);
    return (needed - desk().size()).expandedTo({0, 0});
}

// Each page has this stretch of the vertical scroll bar.
int PrintPreview::stride() const
{
    // The extra pageTurn is a dead stretch at the page's end, so one more notch turns the page.
    // When the sheet fits, the stride is just 60 and each such step changes the page.
    return overflow().height() + pageTurn;
}

QRect PrintPreview::sheet() const
{
    const QSize size = (m_pages.paperSize() * scale()).toSize();
    // A narrow sheet is centred; one too wide starts at the gap and moves with the horizontal bar.
    const int left = std::max(gap, (desk().width() - size.width()) / 2) - horizontalScrollBar()->value();
    return {desk().topLeft() + QPoint(left, gap - m_offset), size};
}

void PrintPreview::setScrollRanges()
{
    // Changing the ranges or the value calls scrollContentsBy() at once, which would otherwise
    // derive the page from a half-updated bar.
    const QScopedValueRollback adjusting(m_adjusting, true);
    horizontalScrollBar()->setRange(0, overflow().width());
    horizontalScrollBar()->setPageStep(desk().width());
    m_offset = std::min(m_offset, overflow().height());
    QScrollBar &bar = *verticalScrollBar();
    bar.setRange(0, toBarValue(qint64(m_pages.pageCount() - 1) * stride() + overflow().height()));
    // Never more than one stride, so a page step cannot skip a page.
    bar.setPageStep(std::min(stride(), std::max(pageTurn, desk().height())));
    bar.setValue(toBarValue(qint64(m_page - 1) * stride() + m_offset));
    viewport()->update();
}

void PrintPreview::resizeEvent(QResizeEvent *)
{
    setScrollRanges();
}

void PrintPreview::scrollContentsBy(int, int dy)
{
    viewport()->update();
    if (m_adjusting || dy == 0)
        return;
    const int value = verticalScrollBar()->value();
    // With an overflow of 400 the stride is 460, so 1020 means page 3, offset 100. A remainder of
    // 420 is held at 400, the page's lower end.
    m_page = std::min(value / stride() + 1, m_pages.pageCount());
    m_offset = std::min(value % stride(), overflow().height());
    report();
}

void PrintPreview::paintEvent(QPaintEvent *)
{
    refresh();
    const QRect paper = sheet();
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), deskColor);
    painter.fillRect(paper.translated(3, 3), shadowColor);
    painter.fillRect(paper, Qt::white);

    painter.save();
    // Keeps a scrolled sheet from painting over the strips reserved for the rulers.
    painter.setClipRect(paper & desk());
    painter.translate(paper.topLeft());
    painter.scale(scale(), scale());
    // Scaled down, whole pixels would drop some of the thin lines.
    painter.setRenderHint(QPainter::Antialiasing, scale() * m_pages.contentScale() < 1);
    paintPage(painter, m_store, m_pages, m_page);
    painter.restore();

    if (m_rulers)
        rulers::paint(painter, viewport()->rect(), paper, m_pages.margins(), scale());
}
