/*
 * Takes a copy of a row store, settles which of its pages are wanted, and paints them to a printer
 * or into a PDF file. The constructor does all the choosing, so both outputs share one page list
 * and one painting routine. An error, whether found then or in a later output, stays in the job
 * and makes each further output return false at once.
 */
#include "platform/report/print_job.h"

#include "platform/core/paths.h"
#include "platform/report/page_painter.h"
#include "platform/report/page_range.h"
#include "platform/report/printers.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Without margins, so that positions count from the paper's corner whatever a printer can reach.
void setSheet(QPagedPaintDevice &device, const Paper &paper)
{
    const QSizeF fed = paper.fedMillimetres();
    device.setPageSize(QPageSize(fed, QPageSize::Millimeter, {}, QPageSize::ExactMatch));
    // A4 set to landscape is fed 210 by 297 but read 297 by 210, so it is turned; a sheet fed as
    // it is read is not.
    device.setPageOrientation(paper.millimetres() == fed ? QPageLayout::Portrait : QPageLayout::Landscape);
    device.setPageMargins({});
}

bool isWanted(PrintSettings::Pages wanted, int page)
{
    // Page 3 gives true on the left, which matches Odd and not Even.
    return wanted == PrintSettings::Pages::All || (page % 2 == 1) == (wanted == PrintSettings::Pages::Odd);
}

} // namespace

PrintJob::PrintJob(const RowStore &store)
{
    // The pagination refers to this copy, so the copy is filled before the pages are counted.
    m_store.cloneFrom(store);
    m_pagination.refresh();
    m_pagination.announceTo(m_store);
    // A form whose rows do not fit is refused, not printed with fewer rows to a page than it has lines.
    m_error = m_pagination.rowLimitRefusal();
    if (m_error.isEmpty())
        choosePages();
}

void PrintJob::choosePages()
{
    const PrintSettings &settings = m_store.definition().print;
    const std::optional<PageRange> range = PageRange::parse(settings.pageRange, &m_error);
    if (!range)
        return;
    for (int page = 1; page <= m_pagination.pageCount(); ++page) {
        if (range->contains(page) && isWanted(settings.pages, page))
            m_pages.push_back(page);
    }
    // Without an error here, paintOn would begin the device, paint nothing and still report
    // success.
    if (m_pages.empty() || !m_store.hasDefinition())
        m_error = "所选范围内没有可打印的页";
}

bool PrintJob::printOn(const QString &name)
{
    if (!m_error.isEmpty())
        return false;
    if (const QString refusal = printers::service().refusal(name); !refusal.isEmpty())
        return fail(refusal);
    const QString failure =
        printers::service().print(name, m_store.definition().print.documentName,
                                  [this](QPagedPaintDevice &device) { return paintOn(device); });
    return failure.isEmpty() || fail(failure);
}

bool PrintJob::writePdf(const QString &path)
{
    if (!m_error.isEmpty())
        return false;
    // The document is built in memory, and the path is not touched until painting has succeeded.
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    QPdfWriter writer(&content);
    writer.setTitle(m_store.definition().print.documentName);
    QString reason;
    if (!paintOn(writer) || !paths::writeFile(path, content.data(), &reason))
        return fail(QString("无法写入文件 %1\n%2").arg(path, reason));
    return true;
}

// Copies are painted one by one, so that they come out alike on every printer and in a file.
bool PrintJob::paintOn(QPagedPaintDevice &device)
{
    const PrintSettings &settings = m_store.definition().print;
    // The sheet is set before the painter begins, because beginning opens the first page; hence
    // newPage only from the second sheet on.
    setSheet(device, Paper::of(settings));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
    const auto copies = size_t(std::max(1, settings.copies));
    for (size_t sheet = 0; sheet < m_pages.size() * copies; ++sheet) {
        if (sheet > 0 && !device.newPage())
            return false;
        // With pages 1, 2, 3 and two copies, collating gives 1 2 3 1 2 3; otherwise 1 1 2 2 3 3.
        const int page = m_pages[settings.collate ? sheet % m_pages.size() : sheet / copies];
        paintPage(painter, m_store, m_pagination, page);
    }
    return painter.end();
}

bool PrintJob::fail(const QString &reason)
{
    m_error = reason;
    return false;
}
