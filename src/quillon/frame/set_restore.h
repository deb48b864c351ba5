#pragma once

#include "platform/db/transaction.h"

#include <optional>

// What the server and the set itself say of a restore of the set from a backup. A restore is under way for
// as long as the program that makes it holds the set's restore lock on the server, which goes with the
// connection of a program that dies; from the first table that it moves until the restored ones are all
// in, the set holds a mark of it too, so that a restore that was cut off is known by every program that
// meets the set, on any machine. Neither is a set to be completed, upgraded or worked in.
namespace set_restore {

// The lock that the restore of that schema holds.
QString lockName(const QString &schema);

// The table that marks a set whose restore has begun to change it.
inline constexpr auto markTable = "restore_underway";

// Whether another connection holds the schema's restore lock; nothing when the server could not say.
std::optional<bool> underWay(Transaction &db, const QString &schema);

// Whether a restore has begun to change the schema and not ended: the schema holds the mark.
std::optional<bool> marked(Transaction &db, const QString &schema);

// Whether a restore of the schema is under way or has left its mark; nothing when the server could not say.
std::optional<bool> restoring(Transaction &db, const QString &schema);

} // namespace set_restore
