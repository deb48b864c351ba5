#pragma once

#include "platform/files/table_file.h"

// Office Open XML workbooks.
namespace files {

QByteArray toXlsx(const Table &table, bool headings);
QByteArray toXlsxReport(const Table &table, const ReportTitle &title);
// The active sheet.
Rows fromXlsx(const QByteArray &bytes);

} // namespace files
