#pragma once

#include "platform/files/table.h"

// Binary Excel workbooks.
namespace files {

// Rows beyond the 65,536 of a sheet continue on a further one, under the same headings.
QByteArray toXls(const Table &table, bool headings);
// The active sheet of the file with this path and content. It trusts the file: see readIsolated().
Rows fromXls(const QString &path, const QByteArray &bytes);

} // namespace files
