#pragma once

#include "platform/db/transaction.h"

#include <QStringList>

#include <optional>

// What a new account set is made of, and the single steps that make it from the templates in the
// central schema. Tables and rows go to the connection's current database; no step commits.
namespace set_templates {

inline constexpr const char *characterSet = "character set utf8mb4 collate utf8mb4_general_ci";

// Each list is in the order of creation.
const QStringList &tables();
const QStringList &laterTables();    // added since sets were made, which may lack them
const QStringList &copiedTables();   // start with all rows of their template
const QStringList &categoryTables(); // start with the root category
// The statements that define triggers and procedures; with each the table that it is for, before it.
std::optional<QStringList> routines(Transaction &db, const QString &central);
std::optional<QList<ValueList>> routineRows(Transaction &db, const QString &central);

// A set's database carries this comment from the statement that creates it until the set is whole and
// listed, so that one which a run left half made can be told from every other database.
inline constexpr const char *unfinishedMark = "tabrel: unfinished account set";

// Marked as unfinished.
[[nodiscard]] bool createDatabase(Transaction &db, const QString &name);
[[nodiscard]] bool markFinished(Transaction &db, const QString &name);
[[nodiscard]] bool createTable(Transaction &db, const QString &central, const QString &table);
// Those of laterTables() that the set lacks, empty; they are named in `lacking`, when it is given and the
// set could be read. Without a set, in the current database. A set that lacks none is not changed, so a
// user who may not create tables can sign in to it.
[[nodiscard]] bool addLaterTables(Transaction &db, const QString &central, const QString &set = {},
                                  QStringList *lacking = nullptr);
// What the set lacks of this release's tables, each made like its template with the rows that a new set
// starts with, and of their columns, each added as its template defines it, and the plain keys that this
// release added (no other key is added). A text or
// decimal column that this release made wider takes the template's type and keeps what it holds; none is
// ever narrowed or given another type. In the current database; the missing tables and columns (as
// table.column) and the narrow ones (as table.column and the wider type) are named in `lacking`, when it
// is given and the set could be read. Each table is made or changed by one statement, so a run that was
// cut off leaves nothing half made and the next one goes on. A set that lacks nothing is not changed.
[[nodiscard]] bool addMissingTablesAndColumns(Transaction &db, const QString &central,
                                              QStringList *lacking = nullptr);
// The CREATE TABLE statement of the central schema's table, or with no schema of the current database's,
// without its next AUTO_INCREMENT value.
std::optional<QString> definitionOf(Transaction &db, const QString &central, const QString &table);
// The lines of its columns by their names in lower case.
QHash<QString, QString> columnDefinitions(const QString &definition);
// The rows that the table starts with, if it has any.
[[nodiscard]] bool copyRows(Transaction &db, const QString &central, const QString &table);
// The master print templates above the set's max_id that it does not hold yet.
[[nodiscard]] bool copyNewPrintTemplates(Transaction &db, const QString &central);

} // namespace set_templates
