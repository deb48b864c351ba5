#pragma once

#include "quillon/sheets/conditions/s_cx_base.h"

#include <QString>

// What the user has entered in condition lists, as SQL for gf_add_where().
//
// A row with both values is a range, and so is any row of dates or numbers, where either end may be open. A
// single text is looked for anywhere in its column; if the condition offers a list of values, it must be the
// whole value.
namespace conditions {

// All filled-in conditions, joined with "and"; empty when there is none.
QString whereText(const s_cx_base &lists);

// The column, "name" or "table.name", holds the keyword. % and _ stay wildcards.
QString contains(const QString &column, const QString &keyword);
QString startsWith(const QString &column, const QString &prefix);

} // namespace conditions
