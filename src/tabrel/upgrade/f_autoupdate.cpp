#include "tabrel/upgrade/f_autoupdate.h"

#include "context/context.h"
#include "quillon/util/window_functions.h"
#include "tabrel/upgrade/upgrade_steps.h"

UpgradeRun::Outcome f_autoupdate()
{
    UpgradeRun run(sqlca());
    const auto parts = {upgrade_steps::reportsAndFlags, upgrade_steps::importTables, upgrade_steps::companies,
                        upgrade_steps::invoicesAndAccounts, upgrade_steps::settlementsAndCatalogue};
    int done = 0;
    for (const auto part : parts) {
        WindowFunctions::pub_f_process("升级账套",
                                       Decimal::fromUnits(done++ * 100 / qsizetype(parts.size()), 2));
        if (!part(run))
            break;
    }
    return run.outcome();
}
