#pragma once

#include "platform/data/row_store.h"

// A list with one row and a column of each kind that files must deal with: data only, text, money, date,
// coded, computed, hidden and password.
inline Definition goodsList()
{
    return Definition::fromJson(R"json({
        "columns": [
            {"name": "id", "type": "long"},
            {"name": "code", "type": "char(6)", "title": "编号", "width": 350},
            {"name": "name", "type": "char(20)", "title": " 名称 ", "width": 700},
            {"name": "price", "type": "decimal(2)", "title": "单价", "width": 350, "initial": 1},
            {"name": "day", "type": "date", "title": "日期", "width": 420},
            {"name": "unit", "type": "char(1)", "title": "单位", "width": 210, "codes": [["盒", "b"]]},
            {"name": "twice", "expression": "\"it's \" + string(price * 2, '0')", "title": "两倍", "width": 350},
            {"name": "note", "title": "备注", "width": 350, "visible": false},
            {"name": "pin", "title": "口令", "width": 350, "password": true}
        ],
        "rows": [[1, "007", "螺丝", 12.5, "2024-01-05", "b", "内部", "secret"]]
    })json",
                                "goods", nullptr)
        .value();
}

// The stored values with "|" between them.
inline QString storedRow(const RowStore &store, int row)
{
    QStringList texts;
    for (int column = 1; column <= store.columnCount(); ++column)
        texts << store.text(row, column);
    return texts.join('|');
}
