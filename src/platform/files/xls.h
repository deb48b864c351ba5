#pragma once

#include "platform/files/table.h"

// Binary Excel workbooks.
namespace files {

// Rows beyond the 65,536 of a sheet continue on a further one, under the same headings.
QByteArray toXls(const Table &table, bool headings);
// The active sheet of the file with this path and content, and where it is the first and full, the sheets
// that go on from it under its headings. It trusts the file: see readIsolated().
Rows fromXls(const QString &path, const QByteArray &bytes);

} // namespace files
