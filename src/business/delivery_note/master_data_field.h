#pragma once

#include <QStringList>

#include <optional>

class DataView;
class GridLookup;
class RowStore;

// A column that names a customer or a product. The list's columns are named like the grid's, and like
// those of the table.
struct MasterDataField {
    QString list; // the definition of all such records, with their memory_code
    QString nameColumn;
    QString codeColumn;
    QStringList furtherColumns; // what a record brings along
    QString lastListColumn;
    QString table;
    QStringList identity; // further columns that tell records of one name apart
};

// Gives the column its lookup by name, pinyin initials or code. A record is taken from the list, or without
// it when the typed text is the whole name, initials or code of just one. Any other text stays as typed,
// without a code. Gives the list of the records.
RowStore &attachMasterData(DataView &grid, GridLookup &lookup, const MasterDataField &field);

// For a row that names a record without its code: gives it the code of the stored record of that name.
enum class StoredRecord { NotAsked, Found, Missing, Failed };
StoredRecord takeStoredCode(RowStore &grid, int row, const MasterDataField &field);
// The same for many rows with one question to the server. Gives the rows that still lack a code, or nothing
// on a database error. A row whose name differs from a stored one only in case or blanks is among them.
std::optional<QList<int>> takeStoredCodes(RowStore &grid, const QList<int> &rows,
                                          const MasterDataField &field);
// What tells the record that a row names from others.
QString recordKey(const RowStore &grid, int row, const MasterDataField &field);
// Stores the record that the row names, with its code and memory code, in the default category. False on a
// database error.
[[nodiscard]] bool storeRecord(const RowStore &grid, int row, const MasterDataField &field,
                               const RowStore &records);
