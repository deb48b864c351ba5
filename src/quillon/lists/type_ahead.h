#pragma once

#include <QStringList>

class DataView;
class RowStore;

// The steps that the drop-down searches are made of. A search is posted after the key that it answers,
// and asks which key that was.
namespace type_ahead {

bool isMoving();  // Tab, Enter or an arrow key is down
bool isErasing(); // Backspace or Delete is down

// The cell's text without a completion that is still selected behind it.
QString typedPart(const DataView &view);
// Selects what follows the first characters of the cell's text, so that typing on replaces it.
void selectAfter(DataView &view, qsizetype characters);

// The list columns that a column's tag names: "name;memory_code".
QStringList taggedColumns(const RowStore &view, const QString &column);
// Keeps the rows in which one of the columns contains the text in upper case; without columns, all rows.
void filter(RowStore &list, const QStringList &columns, const QString &text);
// The first row in which the column begins with the text, ignoring case; 0 for none.
int findPrefix(const RowStore &list, const QString &column, const QString &text);
void showRow(RowStore &list, int row);

} // namespace type_ahead
