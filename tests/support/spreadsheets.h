#pragma once

#include <QByteArray>
#include <QStringList>

// Spreadsheet readers and writers that are not ours: Python's xlrd, xlwt and openpyxl.
namespace spreadsheets {

// Runs a script in which `path` is set and those three are imported. Gives the lines that it prints;
// a failing script fails the test.
QStringList python(const QString &script, const QString &path);

// The rows of every sheet of an xls or xlsx file, with "|" between the cells. A text is in quotes, and a
// number, date or time is bare: '007'|12.5|2024-01-05 00:00:00
QStringList rowsOf(const QString &path);

// Workbooks of Excel 5, which no writer that we have makes, from their records. Their texts are in code
// page 936.
namespace excel5 {

QByteArray record(quint16 type, const QByteArray &body);
// One sheet of these cell records. Style 0 is the general format; style n is the n-th of `formats`.
QByteArray book(const QByteArray &cells, const QStringList &formats = {});

QByteArray label(quint16 row, quint16 column, const QString &text);
// A text with runs of fonts, which FreeXL gives as nothing.
QByteArray richText(quint16 row, quint16 column, const QString &text);
QByteArray number(quint16 row, quint16 column, double value, quint16 style = 0);
// The two bytes of a boolean or an error record.
QByteArray flagOrError(quint16 row, quint16 column, const char (&value)[3]);
// A formula with its cached number, or with a text, which follows it in a record of its own.
QByteArray formula(quint16 row, quint16 column, double result, quint16 style = 0);
QByteArray formula(quint16 row, quint16 column, const QString &result);

} // namespace excel5
} // namespace spreadsheets
