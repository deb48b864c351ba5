#include "platform/ui/printing.h"

#include "platform/core/paths.h"
#include "platform/report/print_job.h"
#include "platform/report/printers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/printer_setup_dialog.h"

#include <QRegularExpression>

namespace printing {
namespace {

std::optional<QString> askForPdfFile(QString documentName)
{
    static const QRegularExpression unfitForNames(R"([/\\:*?"<>|\s]+)");
    documentName = documentName.trimmed().replace(unfitForNames, "_");
    const QString proposed = paths::asTyped((documentName.isEmpty() ? "打印" : documentName) + ".pdf");
    return dialogs::saveFile({printers::pdfOutput(), proposed, {{"PDF 文件 (*.pdf)", "*.pdf"}}, "pdf"});
}

Outcome run(PrintJob &job, const PrintSettings &settings)
{
    if (!job.error().isEmpty())
        return Outcome::Failed;
    const QString printer = settings.printer.isEmpty() ? printers::current() : settings.printer;
    std::optional<QString> file;
    if (printer == printers::pdfOutput() && !(file = askForPdfFile(settings.documentName)))
        return Outcome::Cancelled;
    const WaitPointer busy;
    return (file ? job.writePdf(*file) : job.printOn(printer)) ? Outcome::Printed : Outcome::Failed;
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
    const Outcome outcome = run(job, PrintSettings(store.definition().print));
    if (outcome == Outcome::Failed)
        dialogs::message("打印失败", job.error(), dialogs::Icon::Stop);
    return outcome;
}

} // namespace printing
