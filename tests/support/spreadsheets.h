#pragma once

#include <QStringList>

// Spreadsheet readers and writers that are not ours: Python's xlrd, xlwt and openpyxl.
namespace spreadsheets {

// Runs a script in which `path` is set and those three are imported. Gives the lines that it prints;
// a failing script fails the test.
QStringList python(const QString &script, const QString &path);

// The rows of every sheet of an xls or xlsx file, with "|" between the cells. A text is in quotes, and a
// number, date or time is bare: '007'|12.5|2024-01-05 00:00:00
QStringList rowsOf(const QString &path);

} // namespace spreadsheets
