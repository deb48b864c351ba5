#pragma once

#include <QString>

class RowStore;

// Writes what a list shows, under its headings, in the format that the name's ending names (xlsx, csv,
// html, xml, txt, dbf); any other name gets a binary xls workbook. Gives 1 when written, else -1 and the
// cause in `error`.
int uf_save_dw_as_excel(const RowStore &list, const QString &path, QString *error = nullptr);
