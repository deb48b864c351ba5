#pragma once

#include "platform/db/transaction.h"
#include "quillon/frame/backup_files.h"

#include <optional>

// Loads a backup with the database's own client program, under the progress window, as docs/backup.md
// does by hand. The tables in the file replace those of the database that they are loaded into.
namespace backup_restore {

// As that login: from a whole backup the tables of `database`, or with none the whole file; from the backup
// of a single database all of it. They go into `into`, or with none into the databases that the file names.
// Why it failed, in Chinese, with the client's own words; nothing when the client has ended well.
// Where the server is the program's own, its log and data folder tell a full disk with its folder.
struct ServerFiles {
    QString log;
    QString dataFolder;
};
std::optional<QString> restore(const backup_files::Backup &backup, const ConnectOptions &login,
                               const QString &database = {}, const QString &into = {},
                               const ServerFiles &server = {});

// Whether the client's words, or what the server's log wrote during the restore, tell a full disk (error 28,
// no space left): then the folder whose disk is full, as the words name it, the data folder where they name a
// file in it or none. A table full alone may have other causes, and is not taken for it.
std::optional<QString> fullDiskFolder(const QString &said, const QByteArray &logSince,
                                      const QString &dataFolder);

} // namespace backup_restore
