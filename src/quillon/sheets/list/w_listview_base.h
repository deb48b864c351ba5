#pragma once

#include "quillon/frame/w_sheet.h"

class ListView;

// A sheet with an icon list, which its descendant fills.
class w_listview_base : public w_sheet
{
    Q_OBJECT

public:
    w_listview_base();

    ListView *lv_1;
};
