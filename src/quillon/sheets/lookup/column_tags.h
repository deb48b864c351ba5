#pragma once

#include "platform/data/row_store.h"

// What a column's tag says about its lookup.
namespace column_tags {

inline QString of(const RowStore &grid, const QString &column)
{
    const Element *element = grid.object(column);
    return element ? element->tag : QString();
}

// "?" is what a definition written elsewhere may hold for no tag.
inline bool isUntagged(const QString &tag)
{
    return tag.isEmpty() || tag == "?";
}

inline bool hasAuxiliaryValues(const RowStore &grid, const QString &column)
{
    const QString tag = of(grid, column);
    return tag == "1" || tag == "2";
}

inline bool hasConfiguredList(const RowStore &grid, const QString &column)
{
    return of(grid, column) == "5";
}

} // namespace column_tags
