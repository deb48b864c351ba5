#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The backups that lie under config.ini [boot] bakpath: those of single account sets, which the classic
// frame writes at its exit into the folders of the days, and those of the whole installation, written
// there by hand as docs/backup.md says. Only a file that the dump program finished counts.
namespace backup_files {

struct Backup {
    QString path;
    QDateTime written;
    bool whole = false; // of the whole installation: it names its databases, and a restore picks one
};

// bakpath, as an absolute folder; a relative one lies in the program folder.
QString folder();
// The newest backup that holds that database.
std::optional<Backup> newestOf(const QString &database);
// The newest backup of the whole installation, which holds that central schema.
std::optional<Backup> newestWhole(const QString &central);

} // namespace backup_files
