#pragma once

#include "quillon/sheets/conditions/s_cx_base.h"

class QWidget;
class dw_keysearch;

// The condition lists that a window keeps for its query dialog. They start hidden.
struct ConditionLists {
    explicit ConditionLists(QWidget *window);

    // Reads the conditions of a document kind; dw_yesno keeps its rows.
    void retrieve(int kind);
    s_cx_base record(int kind, int popEditFlag) const;

    dw_keysearch *const dw_date;
    dw_keysearch *const dw_item;
    dw_keysearch *const dw_more;
    dw_keysearch *const dw_yesno;
    dw_keysearch *const dw_num;
};
