/*
 * Sends the process down one of two roads: a command-line run, which returns before an Application
 * exists, or the windowed program, which opens only when the settings show no problem.
 */
#include "platform/core/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "tabrel/install/command_line.h"
#include "tabrel/startup/start_options.h"
#include "tabrel/startup/tabrel.h"

int main(int argc, char **argv)
{
    const bool upgrade = takeStartOption(argc, argv, "--upgrade");
    const QString mainWindow = takeStartOption(argc, argv, "--classic") ? "w_frame" : "w_main2";
    if (isCommandLine(argc, argv))
        return runCommandLine(argc, argv);

    const Application application(argc, argv);
    // Going on with the defaults could lead to another server than the one that the file names.
    if (const std::optional<QString> problem = settingsProblem()) {
        dialogs::message("提示", *problem, dialogs::Icon::Stop);
        return EXIT_FAILURE;
    }

    // Declared after application, so it is destroyed first.
    tabrel program;
    program.upgradeAtStart = upgrade;
    // A main window that does not open skips the event loop, yet close still runs.
    if (program.open(mainWindow))
        windows::runUntilAllClosed();
    program.close();
    return EXIT_SUCCESS;
}
