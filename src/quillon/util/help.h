#pragma once

#include <QString>

// Pages handed to the desktop's browser. Where the desktop has none that shows them, a box tells where the
// page is, so that the user can open it on another computer.

// Puts the user's guide into the program folder and shows it.
void openHelp();
// A web address from the settings; an empty one is told as not set yet.
void openAddress(const QString &address);
// A page file under the program folder.
void openPageFile(const QString &path);
