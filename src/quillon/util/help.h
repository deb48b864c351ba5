#pragma once

// Puts the user's guide into the program folder and hands it to the desktop's viewer.
void openHelp();
