#pragma once

#include <QStringList>

class DataView;
class GridLookup;

// A column that names a customer or a product. The list's columns are named like the grid's.
struct MasterDataField {
    QString list; // the definition of all such records, with their memory_code
    QString nameColumn;
    QString codeColumn;
    QStringList furtherColumns; // what a record brings along
    QString lastListColumn;
};

// Gives the column its lookup by name, pinyin initials or code. A record is taken from the list, or without
// it when the typed text is the whole name, initials or code of just one. Any other text stays as typed,
// without a code.
void attachMasterData(DataView &grid, GridLookup &lookup, const MasterDataField &field);
