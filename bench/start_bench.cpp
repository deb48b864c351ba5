/*
 * Times the launch of tabrel against that of bare_window, both taken from the application's own
 * directory and shown on one virtual display. The pixel at the display's centre tells whether a
 * window is there. The preparation of a start kills the running process and waits for its window
 * to go, as a leftover window would pass for a painted new one.
 */
#include "ratio.h"
#include "support/central_schema.h"
#include "support/program_folder.h"
#include "support/virtual_display.h"

#include <QCoreApplication>

// From the start of the process until its window's pixels are on the X server's screen.
BENCH_RATIO(start, 2)
{
    const TempProgramFolder folder;
    const CentralSchema central;
    VirtualDisplay display;
    QProcess process;
    process.setProcessEnvironment(display.environment());
    process.setWorkingDirectory(folder.path());
    process.setStandardErrorFile(QProcess::nullDevice());

    const auto screenBecomes = [&](bool painted) {
        return VirtualDisplay::waitUntil([&] { return display.isPainted(display.centre()) == painted; });
    };
    const auto stop = [&] {
        process.kill();
        process.waitForFinished();
        bench::require(screenBecomes(false), "the window did not go");
    };
    const auto starting = [&](const QString &program) {
        const auto start = [&, program] {
            process.start(QCoreApplication::applicationDirPath() + '/' + program, QStringList());
            bench::require(screenBecomes(true), "no window was painted");
        };
        return bench::Work{.run = start, .prepare = stop};
    };
    const bench::Costs costs = bench::times(starting("tabrel"), starting("bare_window"), 15);
    // Stopping belongs to the preparation of a start, so the last process is still running here.
    stop();
    return costs;
}
