#include "quillon/util/memory_code.h"

#include "platform/data/row_store.h"
#include "quillon/util/string_functions.h"
#include "quillon/util/uo_py.h"

QString memory_code::of(const QString &name, int limit)
{
    const std::u32string initials = uo_py::uf_set_firstpy(trimSpaces(name)).toStdU32String();
    return QString::fromStdU32String(limit > 0 ? initials.substr(0, size_t(limit)) : initials);
}

QString memory_code::of(const QString &name, const RowStore &rows)
{
    const Column *column = rows.column("memory_code");
    return of(name, column ? column->size : 0);
}
