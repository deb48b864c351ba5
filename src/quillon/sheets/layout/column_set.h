#pragma once

#include "platform/data/row_store.h"

// The stored layout of one document kind: its rows of columnset_tbl, in reading order.
class ColumnSet : public RowStore
{
public:
    ColumnSet();

    [[nodiscard]] bool read(qint64 kind);
    // Writes what every stored column has into its row, which is added if need be: place, caption, font,
    // type and visibility. Gives the row.
    int describe(const RowStore &grid, const Element &column);
    // Saves and commits, and tells the user how that went. It fails when the last read() did.
    bool store();

private:
    qint64 m_kind = 0;
    bool m_read = false;
};
