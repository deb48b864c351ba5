#include "platform/report/printers.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace printers {
namespace {

// Qt's key for further job options, which its public headers do not name.
const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

class SystemPrinters : public Service
{
    QStringList installed() override
    {
        QStringList names = QPrinterInfo::availablePrinterNames();
        if (const qsizetype preferred = names.indexOf(QPrinterInfo::defaultPrinterName()); preferred > 0)
            names.move(preferred, 0);
        return names;
    }

    std::unique_ptr<QPrinter> open(const QString &name) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // CUPS might otherwise shrink a page to what the printer can reach, which moves a form's fields.
        printer->printEngine()->setProperty(cupsOptions, QStringList{"print-scaling", "none"});
        return printer;
    }

    // The print system takes a job for a stopped or refusing queue without a word, so it is asked first.
    QString refusal(const QString &name) override
    {
        cups_dest_t *found = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr);
        if (!found)
            return QString("找不到打印机“%1”").arg(name);
        const auto option = [found](const char *key) {
            return QString::fromUtf8(cupsGetOption(key, found->num_options, found->options));
        };
        QString reason;
        if (option("printer-is-accepting-jobs") == "false")
            reason = QString("打印机“%1”不接受打印作业").arg(name);
        else if (option("printer-state") == QString::number(IPP_PSTATE_STOPPED))
            reason = QString("打印机“%1”已暂停").arg(name);
        cupsFreeDests(1, found);
        return reason;
    }
};

struct Run {
    Service *scripted = nullptr;
    QString printer; // empty: the system's default
    Paper paper;
} run;

} // namespace

QString pdfOutput()
{
    return "输出为 PDF 文件";
}

QStringList names()
{
    return service().installed() << pdfOutput();
}

QString systemDefault()
{
    return names().first();
}

QString current()
{
    return run.printer.isEmpty() ? systemDefault() : run.printer;
}

bool choose(const QString &name)
{
    if (name.isEmpty() || !names().contains(name))
        return false;
    run.printer = name;
    return true;
}

void insistOn(const QString &name)
{
    run.printer = name;
}

Paper paper()
{
    return run.paper;
}

bool setPaper(const Paper &paper)
{
    if (!paper.isValid())
        return false;
    run.paper = paper;
    return true;
}

Service &service()
{
    static SystemPrinters system;
    return run.scripted ? *run.scripted : system;
}

void setService(Service *service)
{
    run = {service};
}

} // namespace printers
