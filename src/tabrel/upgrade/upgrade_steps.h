#pragma once

#include "tabrel/upgrade/upgrade_run.h"

// The steps of an upgrade in the order in which they run, in five parts. Each gives false when the
// upgrade ends there.
namespace upgrade_steps {

bool reportsAndFlags(UpgradeRun &run);
bool importTables(UpgradeRun &run);
bool companies(UpgradeRun &run);
bool invoicesAndAccounts(UpgradeRun &run);
bool settlementsAndCatalogue(UpgradeRun &run);

// Steps that run twice.
void removeFunction2060002(UpgradeRun &run);
extern const char *const companyOfContacts;

} // namespace upgrade_steps
