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
std::optional<QString> restore(const backup_files::Backup &backup, const ConnectOptions &login,
                               const QString &database = {}, const QString &into = {});

} // namespace backup_restore
