#pragma once

#include "platform/data/row_store.h"
#include "platform/report/pagination.h"

class QPagedPaintDevice;

// One printing of a store, as it is now, by its print settings. It asks the user nothing.
class PrintJob
{
public:
    explicit PrintJob(const RowStore &store);

    // Why the job cannot be printed or has failed, for the user; empty while all is well.
    QString error() const { return m_error; }

    [[nodiscard]] bool printOn(const QString &printer);
    // A failure leaves an existing file intact.
    [[nodiscard]] bool writePdf(const QString &path);

private:
    void choosePages();
    bool paintOn(QPagedPaintDevice &device);
    bool fail(const QString &reason);

    RowStore m_store;
    Pagination m_pagination{m_store};
    std::vector<int> m_pages;
    QString m_error;
};
