#pragma once

#include "platform/files/table.h"

// dBASE III tables, with their texts in GB18030.
namespace files {

// The format cuts field names at 10 bytes and texts at 254.
QByteArray toDbf(const Table &table);

bool isDbf(const QByteArray &bytes);
Rows fromDbf(const QByteArray &bytes);

} // namespace files
