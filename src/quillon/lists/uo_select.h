#pragma once

#include "platform/ui/controls/panel.h"

class dw_keysearch;
class u_cst_toolbarstrip;
class RowStore;

// A pick list for a window to show beside an input grid. It keeps at most one row highlighted and reports
// what the user does; the window fills and sizes dw_1, and decides what a choice means.
class uo_select : public Panel
{
    Q_OBJECT

public:
    explicit uo_select(QWidget *parent = nullptr);

    Event<void(int)> ue_doubleclicked; // the row, or 0
    Event<void()> ue_enter;
    Event<void()> ue_add, ue_copy, ue_edit, ue_delete, ue_refresh, ue_filter;

    // Copies from the highlighted row of the source into the current row of the target. 1, or -1 when
    // there is no such row or the target refuses the value.
    static int wf_get_enterdata(const RowStore &source_dw, const QString &source_col, RowStore &target_dw,
                                const QString &target_col);

    u_cst_toolbarstrip *uo_tool; // hidden, below the list
    dw_keysearch *dw_1;

private:
    void addButtons();
    void showAllRows();
};
