#include "tabrel/upgrade/f_autoupdate.h"

#include "context/context.h"
#include "platform/db/server_action.h"
#include "quillon/frame/database_backup.h"
#include "quillon/frame/set_restore.h"
#include "quillon/util/window_functions.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"
#include "tabrel/upgrade/upgrade_steps.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString howToUpgrade =
    "以 --upgrade 启动程序（scripts/run --upgrade），以操作员 9999 登录这个账套并确认升级";
const QString howToFinish = howToUpgrade + "，升级将从停下的地方继续。";

// In the name of the backup that a resumed upgrade writes when the first try's has gone.
constexpr auto halfwayKind = "half-upgraded";

QString nameOfTheSet()
{
    return context().gs_zt_mc.isEmpty() ? sqlca().database() : context().gs_zt_mc;
}

QString goneText(const QString &backup)
{
    return "第一次升级前写下的账套备份 " + backup + " 已不在（被移走或删除了）";
}

// One upgrade of a set at a time. The lock is the server's, so that it holds between machines, and it goes
// with the connection of a program that dies; the second that it is waited for lets the server finish with
// one that has just died.
class UpgradeTurn
{
public:
    explicit UpgradeTurn(Transaction &db) : m_db(db)
    {
        const SingleRow taken = m_db.selectRow("select get_lock(" + lockName + ", 1)");
        m_taken = taken.ok() && taken[0].toInteger() == 1;
        m_heldElsewhere = taken.ok() && !m_taken;
        if (taken.failed())
            m_refusal = m_db.error().text;
        else if (!m_taken)
            m_refusal = "另一个程序正在升级账套“" + nameOfTheSet() + "”，请等它结束后再看是否还要升级";
    }
    UpgradeTurn(const UpgradeTurn &) = delete;
    ~UpgradeTurn()
    {
        // A connection that the server has lost has taken the lock with it.
        if (m_taken && !server_action::failure())
            std::ignore = m_db.selectRow("select release_lock(" + lockName + ")");
    }

    // Why this run may not go on; empty when it may.
    QString refusal() const { return m_refusal; }
    bool heldElsewhere() const { return m_heldElsewhere; }

private:
    static inline const QString lockName = "left(concat('tabrel upgrade of ', database()), 64)";

    Transaction &m_db;
    bool m_taken = false;
    bool m_heldElsewhere = false;
    QString m_refusal;
};

} // namespace

UpgradeResult f_autoupdate()
{
    // A server that stops answering costs the administrator one time limit, not one for each step.
    const server_action::Scope action;
    const UpgradeTurn turn(sqlca());
    if (!turn.refusal().isEmpty())
        return {.outcome = UpgradeRun::Outcome::Failed,
                .reason = turn.refusal(),
                .untouched = true,
                .heldElsewhere = turn.heldElsewhere()};
    // What a restore has set aside of the set would be taken for what the older release lacks.
    const std::optional<bool> restoring = set_restore::restoring(sqlca(), sqlca().database());
    if (!restoring)
        return {UpgradeRun::Outcome::Failed, sqlca().error().text, {}, {}, true, false};
    if (*restoring)
        return {UpgradeRun::Outcome::Failed,
                "账套“" + nameOfTheSet() + "”正在用备份恢复，或上次的恢复没有完成；恢复结束之前不能升级",
                {},
                {},
                true,
                false};
    UpgradeRun run(sqlca());
    const UpgradeRun::Start start = run.prepare();
    const bool resumed = start == UpgradeRun::Start::Resumed;
    // The backup is the one that the first try wrote: one of a half-upgraded set would not give the set
    // back as it was. Only when that one has gone is the set backed up as it is, for something to go back to.
    const bool backupGone = resumed && !run.backup().isEmpty() && !QFile::exists(run.backup());
    QString halfway;
    const auto ended = [&](bool untouched) {
        return UpgradeResult{run.outcome(), run.reason(), run.named(), run.backup(),
                             untouched,     resumed,      backupGone,  halfway};
    };
    if (start == UpgradeRun::Start::Failed)
        return ended(true);
    const QString central = installation::centralSchema.value();
    if (start == UpgradeRun::Start::Current) {
        run.schema("alter table bas_roles add (pz_flag integer, ye_flag integer)");
        std::ignore = set_templates::addMissingTablesAndColumns(sqlca(), central);
        run.endAsCurrent();
        return ended(false);
    }

    // Before the first change, so that rows which this release's keys or types would refuse are mended in
    // the set as it is.
    if (!run.rowsFit(central))
        return ended(true);
    if (!resumed || backupGone) {
        WindowFunctions::pub_f_process("备份账套", Decimal());
        DatabaseBackup backup;
        backup.onProgress = [](const QString &, double done) {
            WindowFunctions::pub_f_process("备份账套", Decimal::fromUnits(qRound(done * 100), 2));
        };
        // Named and headed as what it holds, so that a restore does not take it for the upgraded set.
        const std::optional<QString> file =
            resumed ? backup.run(halfwayKind, backup_files::Release::HalfUpgraded)
                    : backup.run(backup_files::beforeUpgradeKind, backup_files::Release::Older);
        if (!file) {
            // The end names the first try's backup, which has gone.
            const QString why = resumed ? "继续升级前的备份没有写成：" : "升级前的备份没有写成：";
            QString said = backup.errorText();
            said.remove(QRegularExpression("^备份没有完成："));
            return {UpgradeRun::Outcome::Failed, why + said, {}, run.backup(), true, resumed, backupGone};
        }
        if (resumed)
            halfway = *file;
        else if (!run.begin(*file, central))
            return ended(true);
    }
    // Made like their templates and only where missing, so that no step needs to record them.
    std::ignore = set_templates::addLaterTables(sqlca(), central);

    const auto parts = {upgrade_steps::reportsAndFlags, upgrade_steps::importTables, upgrade_steps::companies,
                        upgrade_steps::invoicesAndAccounts, upgrade_steps::settlementsAndCatalogue};
    int done = 0;
    for (const auto part : parts) {
        WindowFunctions::pub_f_process("升级账套",
                                       Decimal::fromUnits(done++ * 100 / qsizetype(parts.size()), 2));
        if (!part(run) || run.stopped())
            break;
    }
    // What the steps leave missing of this release: the older release's tables as its windows had them,
    // and the tables of the steps that an exit guard passed over.
    run.completeTables(central);
    run.finish();
    return ended(false);
}

QString unfinishedUpgradeMessage(const QString &setName)
{
    return "账套“" + setName + "”的升级尚未完成，不能在其中工作。\n要完成升级，请" + howToFinish;
}

QString resumeQuestion(const QString &setName)
{
    const std::optional<QString> first = UpgradeRun::firstBackup(sqlca());
    // Unread, it is the upgrade itself that says what has become of the backup.
    const QString backup =
        !first ? QString()
        : first->isEmpty() || QFile::exists(*first)
            ? "升级前的账套备份已在第一次升级时写下，这一次不再备份。"
            : "\n" + goneText(*first) + "。继续升级前，将先备份账套现在（升级到一半）的样子。";
    return "账套“" + setName + "”的升级上次没有完成，将从停下的地方继续。" + backup + "\n是否现在继续升级？";
}

QString olderReleaseMessage(const QString &setName)
{
    return "账套“" + setName + "”是旧版本的账套，还没有升级为本版本，不能在其中工作。\n要升级，请" +
           howToUpgrade + "。升级前将先备份账套。";
}

QString upgradeMessage(const UpgradeResult &result)
{
    // A run that a release before this one cut off did not keep the name.
    const QString backup =
        result.backupGone ? "\n" + goneText(result.backup) + "，不能再用它恢复升级前的账套。" +
                                (result.halfwayBackup.isEmpty()
                                     ? QString()
                                     : "\n继续升级前写下了升级到一半的账套的备份，在 " + result.halfwayBackup)
        : !result.backup.isEmpty() ? "\n升级前的账套备份在 " + result.backup
        : result.resumed           ? "\n升级前的账套备份是第一次升级时写下的，在 " +
                               QDir::cleanPath(DatabaseBackup::folderOfToday() + "..") +
                               " 中那一天的文件夹里（账套的升级记录没有记下它的文件名）"
                         : QString();
    switch (result.outcome) {
    case UpgradeRun::Outcome::AlreadyCurrent:
        return "账套已是本版本的，无需升级";
    case UpgradeRun::Outcome::Upgraded:
        return "账套升级完成" + (result.named.isEmpty() ? QString() : "\n" + result.named.join('\n')) +
               backup;
    case UpgradeRun::Outcome::EndedEarly:
        return "账套升级在这一步停下：" + result.reason +
               "，其后的升级步骤不能越过这些数据。\n账套尚未升级完毕，还不能在其中工作。请查看这些数据，"
               "把它们另存后从表中删去，然后再次升级：" +
               howToFinish + backup;
    case UpgradeRun::Outcome::Failed:
        const QString again = "\n账套尚未升级完毕，还不能在其中工作。排除原因后请再次升级：" + howToFinish;
        // Whether it has begun or goes on, the other program tells; this one did nothing.
        if (result.heldElsewhere)
            return "账套升级没有进行：" + result.reason + "\n这一次没有改动账套。";
        // A set half-way through its upgrade is not one whose upgrade has not begun.
        if (result.untouched && result.resumed)
            return "账套升级没有继续：" + result.reason + "\n这一次没有改动账套。" + again + backup;
        if (result.untouched)
            return "账套升级没有开始：" + result.reason + "\n这一次没有改动账套。";
        return "账套升级没有完成：" + result.reason + again + backup;
    }
    return {};
}

QString otherReleaseNote(backup_files::Release release, bool beforeUpgrade, bool asked)
{
    switch (release) {
    case backup_files::Release::Current:
        return {};
    case backup_files::Release::Older:
        if (!asked)
            return "账套现在是旧版本的，升级后才能在其中工作。要升级，请" + howToUpgrade + "。";
        return QString("注意：这个备份") + (beforeUpgrade ? "是升级前写下的，" : "") +
               "其中是旧版本的账套，备份文件夹中没有本版本的备份。用它恢复将撤销账套的升级，升级以后保存的一"
               "切"
               "都会丢失；恢复后账套要再次升级才能在其中工作（" +
               howToUpgrade + "）。";
    case backup_files::Release::HalfUpgraded:
        if (!asked)
            return "账套现在是升级到一半的样子，完成升级后才能在其中工作。要完成升级，请" + howToFinish;
        return "注意：这个备份中是升级到一半的账套，备份文件夹中没有本版本的备份。用它恢复将撤销其后的升级步"
               "骤和"
               "升级以后保存的一切；恢复后要完成升级才能在其中工作（" +
               howToUpgrade + "，升级将从停下的地方继续）。";
    }
    return {};
}
