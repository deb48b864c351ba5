#pragma once

#include "tabrel/upgrade/upgrade_run.h"

// Brings the account set that sqlca is connected to up from an older release: its tables, and its
// function catalogue, which it reads from the text files of the program folder. A set that has been
// upgraded, or was created by this release, is left as it is. It shows a message only when it fails.
UpgradeRun::Outcome f_autoupdate();
