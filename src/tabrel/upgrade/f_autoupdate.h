#pragma once

#include "tabrel/upgrade/upgrade_run.h"

struct UpgradeResult {
    UpgradeRun::Outcome outcome = UpgradeRun::Outcome::Failed;
    QString reason;         // why it failed or ended early
    QStringList named;      // what the administrator must know of a whole upgrade
    QString backup;         // the file that holds the set as it was before the upgrade's first try changed it
    bool untouched = false; // it failed before its first change
    bool resumed = false;   // it went on with an upgrade that had been cut off
    bool backupGone = false;    // the first try's backup is no longer where it was written
    QString halfwayBackup;      // written before this run went on, in its place: the set as the cut left it
    bool heldElsewhere = false; // another program is upgrading the set, and this run did nothing
};

// Brings the account set that sqlca is connected to up from an older release: its tables, and its
// function catalogue, which it reads from the text files of the program folder. A set that has been
// upgraded, or was created by this release, is left as it is. Before its first change it writes a backup
// of the set; one that fails leaves the set unchanged. An upgrade that was cut off goes on where it
// stopped, and writes no second backup unless the first one has gone. One upgrade of a set runs at a time,
// whichever program runs it. It shows a message of its own only where a step fails.
UpgradeResult f_autoupdate();

// What the administrator is asked before an upgrade that was cut off goes on: what becomes of the backup.
QString resumeQuestion(const QString &setName);

// What the administrator is told at the end: whether the set has been upgraded, and where the backup is.
QString upgradeMessage(const UpgradeResult &result);

// What the sign-in says of a set whose upgrade has not finished, and of one that was never upgraded.
QString unfinishedUpgradeMessage(const QString &setName);
QString olderReleaseMessage(const QString &setName);

// What the restore of a backup of another release would undo, and the upgrade that must follow it, for the
// box that asks; empty for one of this release. `asked` for the question, else for the box at its end.
QString otherReleaseNote(backup_files::Release release, bool beforeUpgrade, bool asked);
