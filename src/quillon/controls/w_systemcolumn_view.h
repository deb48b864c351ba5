#pragma once

#include "quillon/controls/column_rule_dialog.h"

// Hides the columns of a list that the user unticks.
class w_systemcolumn_view : public ColumnRuleDialog
{
    Q_OBJECT

public:
    w_systemcolumn_view();

    void wf_setvisible();
};
