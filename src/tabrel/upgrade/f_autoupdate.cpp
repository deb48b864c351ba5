#include "tabrel/upgrade/f_autoupdate.h"

#include "context/context.h"
#include "platform/db/server_action.h"
#include "quillon/frame/database_backup.h"
#include "quillon/util/window_functions.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"
#include "tabrel/upgrade/upgrade_steps.h"

#include <QDir>

namespace {

const QString howToUpgrade =
    "以 --upgrade 启动程序（scripts/run --upgrade），以操作员 9999 登录这个账套并确认升级";
const QString howToFinish = howToUpgrade + "，升级将从停下的地方继续。";

} // namespace

UpgradeResult f_autoupdate()
{
    // A server that stops answering costs the administrator one time limit, not one for each step.
    const server_action::Scope action;
    UpgradeRun run(sqlca());
    const UpgradeRun::Start start = run.prepare();
    const bool resumed = start == UpgradeRun::Start::Resumed;
    // The backup is the one that the first try wrote: one of a half-upgraded set would not give the set
    // back as it was.
    const auto ended = [&](bool untouched) {
        return UpgradeResult{run.outcome(), run.reason(), run.passedOver(), run.backup(), untouched, resumed};
    };
    if (start == UpgradeRun::Start::Failed)
        return ended(true);
    // Made like their templates and only where missing, so that no step needs to record them.
    const auto addLaterTables = [] {
        std::ignore = set_templates::addLaterTables(sqlca(), installation::centralSchema.value());
    };
    if (start == UpgradeRun::Start::Current) {
        run.schema("alter table bas_roles add (pz_flag integer, ye_flag integer)");
        addLaterTables();
        run.endAsCurrent();
        return ended(false);
    }

    if (!resumed) {
        WindowFunctions::pub_f_process("备份账套", Decimal());
        DatabaseBackup backup;
        const std::optional<QString> file = backup.run();
        if (!file)
            return {UpgradeRun::Outcome::Failed,
                    "升级前的备份没有完成：" + backup.errorText(),
                    {},
                    {},
                    true,
                    false};
        if (!run.begin(*file))
            return ended(true);
    }
    addLaterTables();

    const auto parts = {upgrade_steps::reportsAndFlags, upgrade_steps::importTables, upgrade_steps::companies,
                        upgrade_steps::invoicesAndAccounts, upgrade_steps::settlementsAndCatalogue};
    int done = 0;
    for (const auto part : parts) {
        WindowFunctions::pub_f_process("升级账套",
                                       Decimal::fromUnits(done++ * 100 / qsizetype(parts.size()), 2));
        if (!part(run) || run.stopped())
            break;
    }
    run.finish();
    return ended(false);
}

QString unfinishedUpgradeMessage(const QString &setName)
{
    return "账套“" + setName + "”的升级尚未完成，不能在其中工作。\n要完成升级，请" + howToFinish;
}

QString olderReleaseMessage(const QString &setName)
{
    return "账套“" + setName + "”是旧版本的账套，还没有升级为本版本，不能在其中工作。\n要升级，请" +
           howToUpgrade + "。升级前将先备份账套。";
}

QString upgradeMessage(const UpgradeResult &result)
{
    // A run that a release before this one cut off did not keep the name.
    const QString backup = !result.backup.isEmpty() ? "\n升级前的账套备份在 " + result.backup
                           : result.resumed ? "\n升级前的账套备份是第一次升级时写下的，在 " +
                                                  QDir::cleanPath(DatabaseBackup::folderOfToday() + "..") +
                                                  " 中那一天的文件夹里（账套的升级记录没有记下它的文件名）"
                                            : QString();
    switch (result.outcome) {
    case UpgradeRun::Outcome::AlreadyCurrent:
        return "账套已是本版本的，无需升级";
    case UpgradeRun::Outcome::Upgraded:
        if (result.passedOver.isEmpty())
            return "账套升级完成" + backup;
        return "账套升级完成，但以下步骤没有成功，已跳过：\n" + result.passedOver.join('\n') + backup;
    case UpgradeRun::Outcome::EndedEarly:
        return "账套升级已结束：" + result.reason +
               "，说明账套已含较新版本的内容，其后的升级步骤不适用，没有执行。" + backup;
    case UpgradeRun::Outcome::Failed:
        const QString again = "\n账套尚未升级完毕，还不能在其中工作。排除原因后请再次升级：" + howToFinish;
        if (result.untouched)
            return "账套升级没有开始：" + result.reason + "\n这一次没有改动账套。";
        return "账套升级没有完成：" + result.reason + again + backup;
    }
    return {};
}
