#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The backups that lie under config.ini [boot] bakpath: those of single account sets, which the classic
// frame writes at its exit into the folders of the days, and those of the whole installation, written
// there by hand as docs/backup.md says. Only a file that the dump program finished counts, and its age is
// when the dump was made, as its completion line says: a file copied back from another disk has the
// copy's time, which says nothing of what it holds.
namespace backup_files {

struct Backup {
    QString path;
    std::optional<QDateTime> made; // as the dump wrote it at its end; nothing where it left the time out
    QDateTime fileTime;
    bool whole = false; // of the whole installation: it names its databases, and a restore picks one
};

// The file with when it was made, and its file time too where the two disagree, for a box.
QString describe(const Backup &backup);

// bakpath, as an absolute folder; a relative one lies in the program folder.
QString folder();
// The newest backup that holds that database; those that do not say when they were made come after all
// that do.
std::optional<Backup> newestOf(const QString &database);
// The newest backup of the whole installation, which holds that central schema.
std::optional<Backup> newestWhole(const QString &central);

} // namespace backup_files
