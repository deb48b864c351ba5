#pragma once

#include "quillon/sheets/conditions/s_cx_base.h"

#include <QString>

class RowStore;

// What the user has entered in condition lists, as SQL for gf_add_where().
//
// A row with both values is a range, and so is any row of dates or numbers, where either end may be open. A
// single text is looked for anywhere in its column; if the condition offers a list of values, it must be the
// whole value. A value taken from such a list is compared as it stands, and a record taken with its key is
// found by that key: rows stored without a key are found by the value, exactly.
namespace conditions {

struct Where {
    QString text;    // the filled-in conditions, joined with "and"; empty when there is none
    QString refusal; // why the conditions cannot be asked; then there is no text
    const RowStore *list = nullptr;
    int row = 0; // of the condition that is refused
    bool refused() const { return !refusal.isEmpty(); }
};
Where whereOf(const s_cx_base &lists);

// Remembers that the row's first value was taken from a list, with the key of the record, if it has one.
void markTaken(RowStore &list, int row, const QString &value, const QString &keyColumn, const QString &key);

// The column, "name" or "table.name", holds the keyword. % and _ stay wildcards.
QString contains(const QString &column, const QString &keyword);
QString startsWith(const QString &column, const QString &prefix);

} // namespace conditions
