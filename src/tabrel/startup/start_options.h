#pragma once

// Options that change how the program starts, as against the commands of install/command_line.h.
// Takes the option out of the arguments and says whether it was there.
bool takeStartOption(int &argc, char **argv, const char *option);
