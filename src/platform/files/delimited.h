#pragma once

#include "platform/files/table.h"

// Tab-separated text, which has no quoting, and comma-separated values. A text that a spreadsheet would
// take for a formula gets an apostrophe in front where it is guarded, and reading such a file takes it
// off again.
namespace files {

enum class Formulas { Guarded, Exact };

QString toTabbedText(const Table &table, bool headings, Formulas formulas);
Rows fromTabbedText(QStringView text, Formulas formulas);

// Always guarded.
QString toCsv(const Table &table, bool headings);
Rows fromCsv(QStringView text);

} // namespace files
