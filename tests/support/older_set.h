#pragma once

#include "platform/db/transaction.h"

#include <QString>

// An account set as the older release left it, from the fixture old_set.sql. The older release wrote no
// tokens of commits, so it is filled through a connection that writes none.
namespace older_set_fixture {

// Fills the set that `older` is connected to and commits: empty, or the statement that was refused and the
// server's words.
[[nodiscard]] QString fill(Transaction &older, const QString &central);

} // namespace older_set_fixture
