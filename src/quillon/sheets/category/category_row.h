#pragma once

#include "quillon/lists/dw_keysearch.h"

// The hidden one-row list that a category window hands to its edit dialog, and through whose events the
// dialog tells what it has saved.
class CategoryRow : public dw_keysearch
{
public:
    using dw_keysearch::dw_keysearch;

    // Appends the row of a new leaf, and gives it. The flag is 1 below the selected category, 0 beside it.
    int startCategory(const QString &parentCode, int childFlag, int level)
    {
        const int row = insertRow();
        setItem(row, "p_bm", parentCode);
        setItem(row, "child_flag", childFlag);
        setItem(row, "levelid", level);
        setItem(row, "endflag", "Y");
        scrollToRow(row);
        return row;
    }

    Event<void(int, const QString &, const QString &)> ue_insert_item; // child flag, code, name
    Event<void(const QString &, const QString &)> ue_edit_item;        // code, name
    Event<void()> ue_refresh_bm;                                       // the code has changed
};
