#pragma once

#include "platform/files/table.h"

// Tab-separated text, which has no quoting, and comma-separated values.
namespace files {

QString toTabbedText(const Table &table, bool headings);
Rows fromTabbedText(QStringView text);

// A text that a spreadsheet would take for a formula gets an apostrophe in front; reading takes it off.
QString toCsv(const Table &table, bool headings);
Rows fromCsv(QStringView text);

} // namespace files
