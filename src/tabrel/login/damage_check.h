#pragma once

#include "platform/db/transaction.h"

#include <QString>

#include <optional>

// After the private server ended uncleanly its own recovery is not trusted: before an account set is opened
// for work, its tables and those of the central schema are checked, under the progress window. A damaged
// set is not opened; the user is told which tables and what the server said, and offered the way out: a
// rebuild where only secondary indexes are damaged, else the restore of the newest backup. A set found
// damaged is checked again at its next choice until it is mended, whatever runs of the server come between.
// After a clean stop nothing is asked of the server. A server that the settings name is never checked here.
namespace damage_check {

// Notes an unclean end of the private server that its log shows since it was last looked at, so that the
// check it makes due is not forgotten, whatever starts and stops come before it runs.
void recordUncleanEnds();

// Whether the set that sqlca is connected to may be opened for work; when not, the user has been told why.
bool admit(const QString &title);
// The same for the central schema, before the first statement that reads it.
bool admitCentral();

// Whether what CHECK TABLE said names damage to a secondary index only, which a rebuild from the rows mends.
bool isSecondaryIndexDamage(const QString &said);

// Checks every table of those schemas, under the progress window; what is wrong with them, or nothing.
std::optional<QString> damageIn(Transaction &db, const QStringList &schemas);

// From now on a connection that finds the private server gone and opens again checks as the set's choice
// does, before its next statement, where the server's log shows that the server has recovered from a
// crash since. A set that is found damaged and not mended is worked in no more: the statement is refused,
// and every window closes, so that the program ends. A table that the server finds damaged at any time,
// after a clean stop too, is told with this way out, and its schema is checked before it is next opened.
void checkAfterRestarts();

} // namespace damage_check
