/*
 * Cuts the first exact match of an option out of argv, searching after the program name; a
 * repeated option stays.
 */
#include "tabrel/startup/start_options.h"

#include <algorithm>
#include <cstring>

bool takeStartOption(int &argc, char **argv, const char *option)
{
    char **end = argv + argc;
    char **found = std::find_if(
        argv + 1, end, [option](const char *argument) { return std::strcmp(argument, option) == 0; });
    if (found == end)
        return false;
    // Later arguments move down one place, keeping their order.
    std::copy(found + 1, end + 1, found); // with the null that ends argv
    --argc;
    return true;
}
