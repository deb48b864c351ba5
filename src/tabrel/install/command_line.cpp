/*
 * Serves the commands that run without a window. runCommandLine parses the options, checks the
 * settings and carries out one command: --print-server goes before --start-server, and that before
 * --install. An installation reports trouble by throwing InstallError, which becomes a message on
 * the standard error and exit status 1. Passwords are read while it runs, the administrator's
 * before the account's, so piped input must hold them in that order, one to a line.
 */
#include "tabrel/install/command_line.h"

#include "platform/core/paths.h"
#include "tabrel/install/installation.h"
#include "tabrel/install/installer.h"
#include "tabrel/install/private_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QScopeGuard>
#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace {

// One line of the standard input; a terminal is prompted and does not echo it.
QString readPassword(const QString &owner)
{
    termios usual{};
    // This fails for a pipe or a file, which is how those are told from a terminal.
    const bool terminal = tcgetattr(STDIN_FILENO, &usual) == 0;
    if (terminal) {
        termios silent = usual;
        // ECHONL still shows the line's end, so that later output starts on a new line though the
        // password stays hidden.
        silent.c_lflag = (silent.c_lflag & ~ECHO) | ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
        std::cerr << "Password for " << owner.toStdString() << ": ";
    }
    // Also runs when the read below throws; otherwise the user's shell would be left without echo.
    const auto restore = qScopeGuard([&] {
        if (terminal)
            tcsetattr(STDIN_FILENO, TCSANOW, &usual);
    });

    std::string line;
    // Only the end of the input throws here. An empty line is returned as an empty password, which
    // addAccount refuses.
    if (!std::getline(std::cin, line))
        throw InstallError("no password was given for " + owner);
    return QString::fromStdString(line);
}

ConnectOptions administrator(const QCommandLineParser &options)
{
    // No database is named, so the login works before the central schema exists.
    ConnectOptions login = installation::connectOptions({});
    if (options.isSet("admin-socket"))
        login.host = options.value("admin-socket");
    login.user = options.value("admin-user");
    // isSet does not count a default value: without the option the user is root, and no password
    // is read.
    login.password = options.isSet("admin-user") ? readPassword("database user " + login.user) : QString();
    return login;
}

void install(const QCommandLineParser &options)
{
    // The order matters: the account sets are listed in the central schema, and
    // installDatabaseUser ends with a trial login to that schema.
    Installer installer(administrator(options));
    installer.installSchema();
    installer.completeAccountSets();
    installer.installDatabaseUser();
    // Caught here, so that a folder that cannot be written to does not keep the account below from
    // being added.
    try {
        installer.writeUpgradeFiles(paths::programFolder());
    } catch (const InstallError &error) {
        std::cerr << "tabrel: " << error.what() << "; an upgrade of an older account set needs them.\n";
    }
    if (!options.isSet("account"))
        return;
    const QString account = options.value("account");
    // An account that exists is no failure: the exit status stays 0, though a password has been
    // read for it.
    if (!installer.addAccount(account, readPassword("account " + account)))
        std::cout << "The account " << account.toStdString() << " exists already and keeps its password.\n";
}

int fail(const QString &reason)
{
    std::cerr << "tabrel: " << reason.toStdString() << '\n';
    return 1;
}

// A server that the settings name is not ours to start.
int startServer()
{
    if (!installation::server.value().isEmpty())
        return fail("the settings name the database server " + installation::server.value());
    QString problem;
    // A server that runs already counts as success, so the command can be repeated.
    return private_server::launch("started with --start-server", &problem) == private_server::Launch::Failed
               ? fail(problem)
               : 0;
}

} // namespace

bool isCommandLine(int argc, char **argv)
{
    // Only the first argument decides, so a later "--install" behind another word is not noticed.
    return argc > 1 && QByteArray(argv[1]).startsWith("--");
}

int runCommandLine(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(
        "Without options, starts the program. Settings are read from tabrel.conf in the "
        "current folder, passwords from the terminal or the standard input.");
    options.addHelpOption();
    options.addOptions({
        {"install", "Install the central schema and the database user on the configured server."},
        {"account", "With --install: also add this online account.", "name"},
        {"admin-user", "With --install: work as this database user, not as root without a password.", "name",
         "root"},
        {"admin-socket", "With --install: reach the server through this Unix socket.", "path"},
        {"print-server", "Print the configured database server, if there is one."},
        {"start-server", "Start the private database server in the folder database, unless it runs."},
    });
    // Ends the program itself for --help and for unknown options, before the settings are looked
    // at.
    options.process(application);

    if (const auto problem = settingsProblem())
        return fail(*problem);
    if (options.isSet("print-server")) {
        // Without a configured server this prints an empty line, still with status 0.
        std::cout << installation::server.value().toStdString() << '\n';
        return 0;
    }
    if (options.isSet("start-server"))
        return startServer();
    // showHelp does not return, so the installation is reached only with --install and without
    // stray words.
    if (!options.isSet("install") || !options.positionalArguments().isEmpty())
        options.showHelp(1);
    try {
        install(options);
        return 0;
    } catch (const InstallError &error) {
        return fail(error.what());
    }
}
