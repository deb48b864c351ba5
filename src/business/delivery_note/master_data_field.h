#pragma once

#include "business/master_data/name_twins.h"
#include "platform/core/value.h"

#include <QStringList>

#include <optional>

class DataView;
class GridLookup;
class RowStore;

// A column that names a customer or a product. The list's columns are named like the grid's, and like
// those of the table.
struct MasterDataField {
    QString noun; // 客户, 货品
    QString list; // the definition of all such records, with their memory_code
    QString nameColumn;
    QString codeColumn;
    QStringList furtherColumns; // what a record brings along
    QString lastListColumn;
    QString table;
    QString categoryTable;
    QStringList identity; // further columns that tell records of one name apart
};

// The customer column of a document, whose records the given list offers.
MasterDataField customerColumn(const QString &list);

// Gives the column its lookup by name, pinyin initials or code. A record is taken from the list, or without
// it when the typed text is the whole name, initials or code of just one. Any other text stays as typed,
// without a code. Gives the list of the records.
RowStore &attachMasterData(DataView &grid, GridLookup &lookup, const MasterDataField &field);

// For a row that names a record without its code: gives it the code of the stored record of exactly that
// name. Names that the database only compares equal (another case, accent or width) are the same name to
// the statements, so such a record is told as a twin and nothing is bound; so are several records of the
// name, among which the clerk has to choose.
enum class StoredRecord { NotAsked, Found, Missing, Several, Twin, Differs, Failed };
struct StoredLookup {
    StoredRecord outcome = StoredRecord::NotAsked;
    QString refusal; // for Several, Twin and Differs: what the clerk is told
};
StoredLookup takeStoredCode(RowStore &grid, int row, const MasterDataField &field);
// The same among the records that likelyTwins() has read for the rows, with no question to the server.
StoredLookup takeStoredCode(RowStore &grid, int row, const MasterDataField &field,
                            const QList<ValueList> &likelyTwins);
// The stored records that may be twins of the names of the rows, among them all of exactly their names;
// nothing on a database error.
std::optional<QList<ValueList>> likelyTwins(const RowStore &grid, const QList<int> &rows,
                                            const MasterDataField &field);
// For a row without a code whose name and identity values no stored record holds: binds it as typing would
// have, to the one stored record whose code the text is, or whose memory code it is where it is one, or,
// where the row has no identity values, whose name it is; so that a text typed while the list could not be
// read, or before another clerk added the record, is no new record. The record brings what the row lacks
// of its further columns; a code or memory code of one whose identity values are not the row's is told as
// Differs, and nothing is bound; several of the name, or several by their codes or initials of which not
// one alone has the row's identity values, are told as Several. Missing where no record is meant.
StoredLookup takeCodedRecord(RowStore &grid, int row, const MasterDataField &field);
// The same among the records that codedCandidates() has read for the rows, with no question to the server.
StoredLookup takeCodedRecord(RowStore &grid, int row, const MasterDataField &field,
                             const QList<ValueList> &candidates);
// The stored records whose code, name or memory code the text of one of the rows may be; nothing on a
// database error.
std::optional<QList<ValueList>> codedCandidates(const RowStore &grid, const QList<int> &rows,
                                                const MasterDataField &field);
// Rows of a grid, some of which may name records of the field without their codes.
struct NamedRows {
    RowStore *grid;
    QList<int> rows;
    const MasterDataField *field;
};
// Of such rows, those that name a record without its code, and the code of each one's record: null for a row
// whose name and identity values no stored record holds exactly, or several do.
struct StoredCodes {
    QList<int> rows;
    ValueList codes;
};
// What takeStoredCode() finds by the exact name, for the rows of several grids with one question to the
// server and without binding them, a part for each. Nothing on a database error.
std::optional<QList<StoredCodes>> storedCodes(const QList<NamedRows> &asked);
// Gives the rows their codes from storedCodes(); gives those that have none.
QList<int> takeStoredCodes(RowStore &grid, const StoredCodes &found, const MasterDataField &field);
// Of the rows that hold a code, those whose record is no longer stored, or nothing on a database error. The
// records found stay locked until the transaction ends, so that none of them goes before the document that
// names it is stored.
std::optional<QList<int>> rowsOfDeletedRecords(const RowStore &grid, const QList<int> &rows,
                                               const MasterDataField &field);
// "客户“广州日用”（KH0009）"
QString recordTitle(const RowStore &grid, int row, const MasterDataField &field);
// What tells the record that a row names from others.
QString recordKey(const RowStore &grid, int row, const MasterDataField &field);
// Whether the category that new records are filed under is stored, locked as the rows found above. Nothing
// on a database error.
std::optional<bool> isDefaultCategoryStored(const MasterDataField &field);
// The stored names that the field's new records are held against, as the record windows hold theirs.
name_twins::Kind twinKind(const MasterDataField &field);
// Why no new record of the row's name may be stored beside those names; empty when it may be.
QString newNameRefusal(name_twins::Batch &names, const RowStore &grid, int row, const MasterDataField &field);
// Stores the record that the row names, with its code and memory code, in the default category. False on a
// database error.
[[nodiscard]] bool storeRecord(const RowStore &grid, int row, const MasterDataField &field,
                               const RowStore &records);
// How the record that storeRecord() stores for the row reads to takeStoredCode() and takeCodedRecord(),
// for the rows after it in the same save, before it is stored.
struct RecordRows {
    ValueList named;
    ValueList coded;
};
RecordRows recordRows(const RowStore &grid, int row, const MasterDataField &field, const RowStore &records);
// The same for the records of several rows, with one statement.
[[nodiscard]] bool storeRecords(const RowStore &grid, const QList<int> &rows, const MasterDataField &field,
                                const RowStore &records);
