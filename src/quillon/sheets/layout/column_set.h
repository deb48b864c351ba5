#pragma once

#include "platform/data/row_store.h"

// The stored layout of one document kind: its rows of columnset_tbl, in reading order.
class ColumnSet : public RowStore
{
public:
    ColumnSet();

    [[nodiscard]] bool read(qint64 kind);
    // How a column of the detail band without a caption object is stored: with the caption "!", as the
    // layouts of the document and record windows have it, or with none.
    enum class MissingCaption { Marked, Null };

    // Writes what every stored column has into its row, which is added if need be: place, caption, font,
    // type and visibility. Gives the row.
    int describe(const RowStore &grid, const Element &column,
                 MissingCaption missing = MissingCaption::Marked);
    // Saves and commits, and tells the user how that went. It fails when the last read() did.
    bool store();

private:
    qint64 m_kind = 0;
    bool m_read = false;
};
