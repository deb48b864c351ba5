#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The backups that lie under config.ini [boot] bakpath: those of single account sets, which the classic
// frame writes at its exit into the folders of the days, and those of the whole installation, written
// there by hand as docs/backup.md says. Only a file that the dump program finished counts, and its age is
// when the dump was made, as its completion line says: a file copied back from another disk has the
// copy's time, which says nothing of what it holds.
//
// A backup says what it holds, and its statements tell it, read as the client reads them: the set's part
// of the file, by the set's own mark of this release or the record of an upgrade under way. The
// program's own backups of a set begin with a line that names the set, its release and whether it was made
// before an upgrade; where the statements bear it out, that line tells the backup that the upgrade wrote.
namespace backup_files {

// Which release the account set in a backup is of.
enum class Release {
    Current,      // this release, or upgraded to it
    Older,        // the older release, not upgraded
    HalfUpgraded, // in the middle of its upgrade
};

// What the builds before the mark left to know a set of this release by: the function of the catalogue of
// that name, and the comment that an upgrade which could not write it left on the set's database. They are
// read only where a set or a backup bears no mark. The function is 2070005 of a new set's catalogue.
inline constexpr auto releaseMarker = "单位控制";
inline constexpr auto upgradedComment = "tabrel: upgraded account set";

// Behind the time in the name of the backup that the upgrade writes before its first step.
inline constexpr auto beforeUpgradeKind = "before-upgrade";

// The first line of the program's own backup of a set.
QString heading(const QString &database, Release release, bool beforeUpgrade);

struct Backup {
    QString path;
    std::optional<QDateTime> made; // as the dump wrote it at its end; nothing where it left the time out
    QDateTime fileTime;
    bool whole = false; // of the whole installation: it names its databases, and a restore picks one
    Release release = Release::Current;
    bool beforeUpgrade = false; // written by the upgrade before its first step
};

// The file with when it was made, and its file time too where the two disagree, for a box.
QString describe(const Backup &backup);

// bakpath, as an absolute folder; a relative one lies in the program folder.
QString folder();
// The newest backup that holds that database, of the release wanted where there is one, else the newest
// of another; those that do not say when they were made come after all that do. Without a release wanted
// (the central schema) none is read for it.
std::optional<Backup> newestOf(const QString &database, std::optional<Release> wanted = Release::Current);
// The newest backup of the whole installation, which holds that central schema.
std::optional<Backup> newestWhole(const QString &central);

} // namespace backup_files
