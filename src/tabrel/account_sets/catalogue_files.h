#pragma once

#include "platform/db/transaction.h"

#include <QSet>
#include <QStringList>

#include <optional>

// Tables as text files, the way the function catalogue travels from one account set to another:
// UTF-16LE with a byte order mark, a line per row ending in CR LF, fields separated by a tab, no heading.
// A null is written \N, so that it comes back apart from an empty text. A value that holds a tab or a
// line break, or is \N itself, cannot be written.
namespace catalogue_files {

// A file's data object (d_import_<table> and the like) names its table and fixes its fields: its columns,
// in their order.
struct TextTable {
    QString object;
    QString table;
    QString file;            // a bare name, in the program folder
    QStringList columns;     // in the order of the fields
    QSet<int> untypedFields; // from 0: the fields of columns that hold no text
};

// The five tables of the function catalogue, in the order in which they are exported.
const QList<TextTable> &catalogue();
const TextTable &catalogueTable(const QString &table);
// The further files that an upgrade reads.
const QList<TextTable> &upgradeTables();

// The rows of the table that the connection's database holds, as the file's bytes; or a text that
// says why they cannot be written.
struct Text {
    QByteArray bytes;
    QString problem;
};
Text textOf(Transaction &db, const TextTable &table, const QString &schema = {});
// Through a temporary file and a rename, so that a failure leaves the file as it was. Empty on success.
QString write(Transaction &db, const TextTable &table, const QString &path, const QString &schema = {});

// Writes the files of catalogue() and upgradeTables() from the tables of the schema into the folder. A
// file that has changed since it was last written here (an export of a set's catalogue) is kept, and
// named in `kept`; a missing one is written again. Empty on success, else what went wrong with the first
// file that failed.
inline constexpr auto writtenSumsFile = "upgrade_files.sums";
QString writeUpgradeFiles(Transaction &db, const QString &schema, const QString &folder,
                          QStringList *kept = nullptr);

// The rows of a file; nothing when it cannot be read or a line does not have one field per column.
std::optional<QList<ValueList>> rowsOf(const TextTable &table, const QString &path);
// Inserts them as new rows, without a commit. The number of rows, or nothing when the file cannot be
// read or a row is refused.
std::optional<int> insertRows(Transaction &db, const TextTable &table, const QString &path);

} // namespace catalogue_files
