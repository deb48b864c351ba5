#include "platform/core/settings.h"
#include "platform/report/printers.h"
#include "platform/ui/printer_setup_dialog.h"
#include "ratio.h"
#include "support/print_queue.h"
#include "support/program_folder.h"
#include "support/widgets.h"

#include <QPointer>
#include <QScopeGuard>
#include <QThread>

// 打印设置 (Ctrl+P) as a clerk meets it while the print system is frozen: from its opening to the window
// closed by 确定, once its wait for the print system has ended. It is measured against the limit that the
// settings give such a wait.
BENCH_RATIO(frozen_print_system, 1.5)
{
    const TempProgramFolder folder;
    if (const QString why = PrintQueue::unavailable(); !why.isEmpty())
        throw std::runtime_error(why.toStdString());
    PrintQueue queue;
    const Setting limit{"printing", "timeout"};
    bench::require(limit.set("1"), "setting the limit");
    queue.freeze();
    const auto thawed = qScopeGuard([&] {
        queue.thaw();
        printers::setService(nullptr);
        widgets::destroyWindows();
    });
    // Not modal, so that the benchmark drives it as a clerk would.
    const auto setUp = [] {
        auto made = std::make_unique<PrinterSetupDialog>(QString());
        made->setKind(Window::Kind::Main);
        const QPointer<PrinterSetupDialog> dialog = widgets::open(std::move(made));
        const bool waited = widgets::waitUntil([&] { return !dialog->isAsking(); }, 30'000);
        widgets::clickButton(dialog, "确定");
        bench::require(waited, "waiting for the print system");
        widgets::settle();
        bench::require(!dialog || dialog->hasClosed(), "confirming 打印设置");
    };
    return bench::times({.run = setUp, .prepare = [] { printers::setService(nullptr); }},
                        {.run = [] { QThread::sleep(1); }}, 3);
}
