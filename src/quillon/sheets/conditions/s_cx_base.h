#pragma once

class RowStore;

// What w_query_base and w_query are opened with, as Parcel::of(record): a window's condition lists, on the
// d_cx_base_* definitions. They stay the window's, and any of them may be null.
struct s_cx_base {
    int bill_xh = 0;
    RowStore *dw_date = nullptr;
    RowStore *dw_item = nullptr;
    RowStore *dw_more = nullptr;
    RowStore *dw_yesno = nullptr;
    RowStore *dw_num = nullptr;
    int pop_edit_flag = 0;
};
