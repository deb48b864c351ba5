#pragma once

#include "quillon/sheets/conditions/s_cx_base.h"

#include <QString>

class RowStore;

// What the user has entered in condition lists, as SQL for gf_add_where().
//
// A row with both values is a range, and so is any row of dates or numbers, where either end may be open. A
// single text is looked for anywhere in its column; if the condition offers a list of values, it must be the
// whole value. A value taken from such a list is compared as it stands, and a record taken with its key is
// found by that key: rows stored without a key are found by the value, exactly, and by the value that tells
// the record from others of its name.
namespace conditions {

struct Where {
    QString text;    // the filled-in conditions, joined with "and"; empty when there is none
    QString refusal; // why the conditions cannot be asked; then there is no text
    const RowStore *list = nullptr;
    int row = 0; // of the condition that is refused
    bool refused() const { return !refusal.isEmpty(); }
};
Where whereOf(const s_cx_base &lists);

// A column of the record taken and its value; an empty column for none.
struct ColumnValue {
    QString column;
    QString value;
};
// Remembers that the row's first value was taken from a list, with the key of the record, if it has one, and
// the value that tells it from other records of its name, such as a product's size.
void markTaken(RowStore &list, int row, const QString &value, const ColumnValue &key,
               const ColumnValue &identifying = {});

// The column, "name" or "table.name", holds the keyword. % and _ stay wildcards.
QString contains(const QString &column, const QString &keyword);
// The column begins with the prefix, as it stands: a % or _ in it is no wildcard.
QString startsWith(const QString &column, const QString &prefix);

} // namespace conditions
