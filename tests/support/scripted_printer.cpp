/*
 * Hands out printers that write PDF files into a temporary folder, named by the number of jobs so
 * far: 0.pdf, then 1.pdf.
 */
#include "support/scripted_printer.h"

#include <QPrinter>

ScriptedPrinter::ScriptedPrinter()
{
    printers::setService(this);
}

ScriptedPrinter::~ScriptedPrinter()
{
    printers::setService(nullptr);
}

std::unique_ptr<QPrinter> ScriptedPrinter::open(const QString &name)
{
    if (!names.contains(name))
        return nullptr;
    // Nothing here creates the folder "missing", so output to that path cannot be opened.
    const QString file = m_folder.filePath(succeeds ? QString("%1.pdf").arg(jobs.size()) : "missing/job.pdf");
    if (succeeds)
        jobs << Job{name, file};
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFileName(file);
    return printer;
}

std::optional<bool> ScriptedPrinter::answerSetUp()
{
    ++setUpCount;
    return setUpAnswer;
}
