#pragma once

#include "platform/data/row_store.h"

// Makes the store a grid whose row n shows "货品n" and the amount n, with "页/页数" and the page's total in
// its footer. On upright A4 a page takes 42 rows.
inline void fillNumberedList(RowStore &store, int rows)
{
    store.setDefinition(Definition::fromJson(R"json({
        "columns": [
            {"name": "name", "type": "char(20)", "title": "名称", "width": 1200, "color": "#0000ff"},
            {"name": "amount", "type": "long", "title": "金额", "width": 600}
        ],
        "objects": [
            {"name": "page_no", "band": "footer", "width": 500, "expression": "page() + '/' + pagecount()"},
            {"name": "page_sum", "band": "footer", "x": 600, "width": 600,
             "expression": "'小计' + string(sum(amount for page))"}
        ],
        "print": {"documentName": "货品清单"}
    })json",
                                             "numbered", nullptr)
                            .value());
    for (int row = 1; row <= rows; ++row) {
        store.insertRow();
        store.setItem(row, "name", QString("货品%1").arg(row));
        store.setItem(row, "amount", row);
    }
}
