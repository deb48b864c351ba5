#pragma once

#include <QString>

class RowStore;

// Hands the desktop's spreadsheet program a formatted workbook of the list under a title. Gives 1, or 0
// after a message when that could not be done.
int f_pbtoexcel(const RowStore &adw, const QString &reptitle);
