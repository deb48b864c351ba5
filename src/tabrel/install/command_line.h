#pragma once

// The commands that need no display: --install, --print-server, --start-server, --help. They start with two
// hyphens, where Qt's own options start with one.
bool isCommandLine(int argc, char **argv);
// Gives the exit status.
int runCommandLine(int argc, char **argv);
