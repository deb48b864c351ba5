#pragma once

#include "platform/data/row_store.h"

#include <optional>

// The columns of a list as columnset_tbl keeps them for a document kind: place, width, caption and whether
// they are shown. All operators share them. A column without a heading, or tagged "n", is not stored.
class ListLayout
{
public:
    enum class Loaded { Applied, NothingStored, Failed };

    explicit ListLayout(RowStore &list);

    Loaded load(int kind);
    const RowStore &rows() const { return m_rows; } // as load() read them
    // Stores the present layout and commits; tells the user of a failure. Stored captions stay.
    bool capture(int kind);
    // Whether the user has rearranged the columns since load(), judged by the rightmost shown one.
    bool wasRearranged() const;
    // Deletes the kind's rows and tells the user the outcome.
    static bool remove(int kind);

private:
    void applyRow(int row);

    RowStore &m_list;
    RowStore m_rows;
    QString is_last_col;
    int il_last_x = 0;
    std::optional<qint64> il_last_w;
};
