#pragma once

#include "quillon/controls/column_rule_dialog.h"

// Sorts a list by the columns that the user marks ascending or descending, the leftmost first.
class w_systemsort : public ColumnRuleDialog
{
    Q_OBJECT

public:
    w_systemsort();

    QString ue_getconditions(); // the sort keys; empty when no column has a rule
    void wf_sort();
};
