#include "platform/ui/printing.h"

#include "platform/core/paths.h"
#include "platform/report/print_job.h"
#include "platform/report/printers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/print_wait_dialog.h"
#include "platform/ui/printer_setup_dialog.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace printing {
namespace {

std::optional<QString> askForPdfFile(QString documentName)
{
    static const QRegularExpression unfitForNames(R"([/\\:*?"<>|\s]+)");
    documentName = documentName.trimmed().replace(unfitForNames, "_");
    const QString proposed = paths::asTyped((documentName.isEmpty() ? "打印" : documentName) + ".pdf");
    return dialogs::saveFile({printers::pdfOutput(), proposed, {{"PDF 文件 (*.pdf)", "*.pdf"}}, "pdf"});
}

// A print system that answers at once shows no window; a slow one shows one that paints and takes Esc.
bool waitInDialog(const QString &printer, const std::function<bool()> &done)
{
    const QDeadlineTimer quick(300);
    while (!done() && !quick.hasExpired())
        QThread::msleep(5);
    if (done())
        return true;
    return !windows::open(std::make_unique<PrintWaitDialog>(printer, done)).result.isEmpty();
}

// The run's printer; where none is chosen, the print system's default, asked off the window's thread as the
// job is, so that the window paints and Esc gives up (then nothing). A print system that lists nothing for
// a failure of its own gives no printer and says why: it is not taken for one without printers.
std::optional<QString> runsPrinter(QString &failure)
{
    if (!printers::chosen().isEmpty() || printers::service().answersAtOnce())
        return printers::current();
    struct Asking {
        printers::Listing listed;
        std::atomic<bool> done = false;
    };
    auto asking = std::make_shared<Asking>();
    std::thread([asking] {
        asking->listed = printers::listing();
        asking->done = true;
    }).detach();
    if (!waitInDialog({}, [&asking] { return asking->done.load(); }))
        return std::nullopt;
    const printers::Listing &listed = asking->listed;
    if (listed.installed.isEmpty() && !listed.failure.isEmpty()) {
        failure = "找不到默认打印机，打印没有完成。\n" + listed.failure;
        return std::nullopt;
    }
    return listed.installed.value(0, printers::pdfOutput());
}

// Failed with `failure` where the job's own error does not say why.
Outcome run(PrintJob &job, const PrintSettings &settings, QString &failure)
{
    if (!job.error().isEmpty())
        return Outcome::Failed;
    printers::setWaiting(&waitInDialog);
    const std::optional<QString> printer =
        settings.printer.isEmpty() ? runsPrinter(failure) : settings.printer;
    if (!printer)
        return failure.isEmpty() ? Outcome::Cancelled : Outcome::Failed;
    std::optional<QString> file;
    if (*printer == printers::pdfOutput() && !(file = askForPdfFile(settings.documentName)))
        return Outcome::Cancelled;
    const WaitPointer busy;
    return (file ? job.writePdf(*file) : job.printOn(*printer)) ? Outcome::Printed : Outcome::Failed;
}

} // namespace

bool setUp(const QString &printer)
{
    if (const std::optional<bool> answer = printers::service().answerSetUp())
        return *answer;
    auto dialog = std::make_unique<PrinterSetupDialog>(printer.isEmpty() ? printers::chosen() : printer);
    return !windows::open(std::move(dialog)).result.isEmpty();
}

Outcome print(const RowStore &store)
{
    PrintJob job(store);
    QString failure;
    const Outcome outcome = run(job, PrintSettings(store.definition().print), failure);
    if (outcome == Outcome::Failed)
        dialogs::message("打印失败", failure.isEmpty() ? job.error() : failure, dialogs::Icon::Stop);
    return outcome;
}

} // namespace printing
