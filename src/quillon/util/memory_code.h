#pragma once

#include <QString>

class RowStore;

// Memory codes: the pinyin initials by which a name is found.
namespace memory_code {

// At most `limit` characters (0: any number). Capitals can be longer than the name that they stand for.
QString of(const QString &name, int limit);
// The code that fits the store's column memory_code.
QString of(const QString &name, const RowStore &rows);

} // namespace memory_code
