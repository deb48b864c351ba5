#include "quillon/print/stored_paper.h"

#include "platform/data/row_store.h"

#include <algorithm>

bool stored_paper::isChosen(const RowStore &rows, int row)
{
    static const char *const fields[] = {"page_size", "page_in",     "page_left", "page_right",
                                         "page_up",   "page_bottom", "page_w",    "page_h"};
    return row >= 1 &&
           std::ranges::any_of(fields, [&](const char *field) { return !rows.item(row, field).isNull(); });
}
