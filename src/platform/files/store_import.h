#pragma once

#include "platform/files/table.h"

class RowStore;
struct Column;

// Appending the rows of a file to a store, field by field in column order. An import takes all of its
// rows or none: it gives their number, or -1 and a text for the user. Blank lines are passed over.
namespace files {

// Rows and fields count from 1; a last one of 0 means "to the end".
struct ImportRange {
    int firstRow = 1;
    int lastRow = 0;
    int firstField = 1;
    int lastField = 0;   // when 0, a row with more values than there are columns is an error
    int firstColumn = 1; // the store's column that takes firstField
};

int importFile(RowStore &store, const QString &path, const ImportRange &range = {}, QString *error = nullptr);
// Tab-separated lines, each text exactly as it stands.
int importText(RowStore &store, const QString &text, QString *error = nullptr);

// A cell as a value of the column's type; nothing when it is no such thing. It knows the ways in which
// people write numbers and dates in spreadsheets: "1,200.50", "2024/1/5", "2024年1月5日", day numbers.
std::optional<Value> cellAs(const Value &cell, const Column &column);
// The cell of a sheet that a column is given: a text column has a number as the sheet shows it
// ("000123"). Nothing where the sheet shows what cannot be told, and `unknown` says why.
std::optional<Value> cellFor(const Rows &rows, qint64 row, qint64 column, const Column &target,
                             QString *unknown);

} // namespace files
