/*
 * Opens the editor of a kind's default texts, and lets fill() copy the stored ones into a head
 * row.
 */
#include "quillon/sheets/document/w_column_set_default.h"

#include "context/context.h"
#include "platform/data/row_store.h"

REGISTER_WINDOW(w_column_set_default);

w_column_set_default::w_column_set_default()
    : w_column_set("表头默认值", "d_column_set_default", Order::Fixed)
{}

void w_column_set_default::fill(RowStore &head, int kind)
{
    RowStore defaults("d_column_set_default", &sqlca());
    defaults.retrieve({kind});
    for (int row = 1; row <= defaults.rowCount(); ++row) {
        // A null default leaves the head's column untouched; col_en names the column that takes
        // the value.
        if (const Value value = defaults.item(row, "default_value"); !value.isNull())
            head.setItem(head.currentRow(), defaults.text(row, "col_en"), value);
    }
}

#include "moc_w_column_set_default.cpp"
