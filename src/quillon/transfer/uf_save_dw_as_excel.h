#pragma once

#include <QString>

class RowStore;

// Writes what a list shows, under its headings, as a workbook: xlsx or csv when the name ends so, else
// binary xls. Gives 1 when the file was written, else -1.
int uf_save_dw_as_excel(const RowStore &list, const QString &path);
