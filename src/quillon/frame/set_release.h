#pragma once

#include "platform/db/transaction.h"
#include "quillon/frame/backup_files.h"

#include <optional>

// Which release an account set is of, and whether its upgrade is under way, as the set itself says: by a
// table of the program's own in the set, which no window reads or writes, written when the set is made
// and when its upgrade ends. Being one of the set's tables, it goes into every backup of the set and comes
// back with the backup's tables in a restore. The record of an upgrade under way says more than the mark.
//
// The mark is checked against the tables: a backup from before the upgrade that the database client restores
// over the set brings back the older release's tables but leaves the mark, which the backup lacks, in place.
// Such a set is still of the older release.
//
// A set that an earlier build of this release made or upgraded carries no mark; it is known as one of this
// release by what that build left in it, the catalogue's function 单位控制 or the comment on its database,
// and is given the mark at once, so that no later edit of the catalogue can take that away.
namespace set_release {

inline constexpr auto markTable = "tabrel_release";
// The one value of its one row.
inline constexpr auto thisRelease = "this release";
// While it exists, the set is being upgraded; the upgrade writes and reads it.
inline constexpr auto journalTable = "upgrade_journal";

// The set that the connection is on; nothing when the server could not say. A set of this release made
// before the mark is given it here, in statements of their own, which end the connection's transaction.
std::optional<backup_files::Release> of(Transaction &db);

// Marks the connection's set as one of this release, in statements of their own.
[[nodiscard]] bool mark(Transaction &db);
// The same, for the caller's commit to store with the rest of its work; the table is made at once.
[[nodiscard]] bool writeMark(Transaction &db);

// Whether bill_tbl, as it stands now, is the older release's: it lacks this release's kh_mc. Nothing when the
// server could not say.
std::optional<bool> holdsOlderDocuments(Transaction &db);

// Whether the connection's set bears the mark; nothing when the server could not say.
std::optional<bool> marked(Transaction &db);

} // namespace set_release
