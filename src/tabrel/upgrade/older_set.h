#pragma once

#include "platform/db/transaction.h"

#include <QStringList>

#include <optional>

// What makes a set of the older release, once its steps have run, what a new set is: the tables of this
// release as their templates define them (columns, keys, indexes), this release's document kinds and the
// rows that a new set starts with. What the older release stored stays, in the tables and columns of its
// own, and its documents in a table apart, so that no window of this release takes them for its own.
// Everything works on the current database; nothing commits.
namespace older_set {

// Where the older release's documents are kept once this release's receipts have bill_tbl.
inline constexpr const char *documentsTable = "old_bill_tbl";
// Where the older release's suppliers are kept, since this release's contacts_tbl holds customers only.
inline constexpr const char *suppliersTable = "old_suppliers_tbl";

// The rows that would keep the set's tables from being made as their templates are, each named so that
// the administrator can find and mend it: those that a key would find twice, those empty in a column that
// may not be, those that a column's type would change, and columns whose type cannot be changed. Empty
// when there are none; nothing when the set could not be read. The suppliers, which go to a table of
// their own, are not judged by the customers' keys and types. Before the upgrade has changed anything, a
// table of the set's own that has the name of a table apart is one too, and so is a table whose text is of a
// character set that cannot hold the Chinese that the steps write. `olderDocuments` says whether
// bill_tbl held the older release's documents before the upgrade's first change.
std::optional<QStringList> blockingRows(Transaction &db, const QString &central, bool beforeFirstChange,
                                        bool olderDocuments);

// Whether bill_tbl, as it stands now, is the older release's: it lacks this release's kh_mc. Only true
// before the upgrade's first change; later, what the upgrade recorded then says it.
std::optional<bool> holdsOlderDocuments(Transaction &db);

// Moves the older release's documents out of bill_tbl, where it holds them, into documentsTable, unless
// they are there already. Made again after a cut, it moves nothing twice.
[[nodiscard]] bool keepOlderDocuments(Transaction &db, bool olderDocuments);

// Moves the older release's suppliers (kh_type 2) out of contacts_tbl, where it holds them, into
// suppliersTable, whole and with their ids; its customers stay. Made again after a cut, it moves what is
// left and nothing twice.
[[nodiscard]] bool keepOlderSuppliers(Transaction &db);

// Gives each table of this release that the set has its template's columns, keys and indexes: a column
// defined otherwise is defined as the template's, a key that the template lacks and that is made of its
// columns is dropped, and one that the set lacks is made. The set's own columns, and the keys that they
// are part of, stay. A table is changed by one statement. Run blockingRows() first: a change that would
// alter a row fails here, or is made by the server with the row changed.
[[nodiscard]] bool alignWithTemplates(Transaction &db, const QString &central);

// The rows of the document kinds that no window of this release has: its layouts, column settings and
// paper settings are those of the templates' kinds.
[[nodiscard]] bool removeUnusedDocumentKinds(Transaction &db, const QString &central);

// The rows that a new set starts with, where the set's table lacks them: by what each row is for (a
// numbering rule by its table, a list of typed values by its name, a layout by its document kind...), and
// in a table without such a thing only where it has no rows. A row of the set is never changed.
[[nodiscard]] bool addFirstRows(Transaction &db, const QString &central);

// Carries the values of the older release's columns that this release has under another name into
// their new columns, where those are empty: persons' and departments' names. Made again, it changes
// nothing.
[[nodiscard]] bool carryRenamedColumns(Transaction &db);

// The older release's own columns in this release's tables, as table.column, read before the first
// step adds its own.
std::optional<QStringList> ownColumns(Transaction &db, const QString &central);
// Of those, the ones that hold values that no window of this release shows, each as
// "table.column（n 行有值）"; they stay where they are. Nothing when the set could not be read.
std::optional<QStringList> withValues(Transaction &db, const QStringList &columns);

// Why the last of these functions failed: the database's answer, behind the statement that it refused.
QString failure(const Transaction &db);

} // namespace older_set
