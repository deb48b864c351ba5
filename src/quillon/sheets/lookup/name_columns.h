#pragma once

#include <QString>

class RowStore;

// A form's code column may have a name column, called like it with "_mc". The two share one place, where
// the name shows unless the code is being edited. A code column without one simply stays visible.
namespace name_columns {

// The name starts `inset` to the right of the code's left edge.
void showName(RowStore &form, const QString &codeColumn, int inset = 0);
void showCode(RowStore &form, const QString &codeColumn);

} // namespace name_columns
