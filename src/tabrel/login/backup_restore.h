#pragma once

#include "platform/db/transaction.h"
#include "quillon/frame/backup_files.h"

#include <optional>

// Loads a backup into a database with the database's own client program, under the progress window, as
// docs/backup.md does by hand. The tables in the file replace those of the database.
namespace backup_restore {

// Into that database, or with none the whole file, as that login. Why it failed, in Chinese; nothing when
// it is done.
std::optional<QString> restore(const backup_files::Backup &backup, const ConnectOptions &login,
                               const QString &database = {});

} // namespace backup_restore
