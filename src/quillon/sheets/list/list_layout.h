#pragma once

#include "platform/data/row_store.h"

#include <optional>

// The columns of a list as columnset_tbl keeps them for a document kind: place, width, caption and whether
// they are shown. All operators share them. A column without a heading, or tagged "n", is not stored.
class ListLayout
{
public:
    enum class Loaded { Applied, NothingStored, Failed };

    // A stored width of 0, or none, stands for the default one. The widest is wider than a landscape A3 sheet
    // and a full-HD screen; a wider one, or one below 0, is taken as the default as well.
    static constexpr int defaultWidth = 500;
    static constexpr int widestColumn = 9999;
    static bool isSensibleWidth(const Value &width);
    static QString widthRange(); // in the user's words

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
    bool isShownColumn(int row) const;
    int storedWidth(int row) const;
    std::vector<std::optional<int>> columnPlaces() const;
    void applyRow(int row, std::optional<int> place);

    RowStore &m_list;
    RowStore m_rows;
    QString is_last_col;
    int il_last_x = 0;
    std::optional<qint64> il_last_w;
};
