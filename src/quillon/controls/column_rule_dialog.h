#pragma once

#include "platform/ui/window.h"

class Button;
class DataView;
class RowStore;

// A dialog that lists the shown columns of a list from left to right, for the user to give each a rule. It is
// opened with Parcel::of<RowStore *>(list).
class ColumnRuleDialog : public Window
{
    Q_OBJECT

public:
    DataView *dw_condition;
    Button *cb_1;

    void wf_insertrows();

protected:
    // The definition has the columns colid, xpos and coltext.
    ColumnRuleDialog(const QString &definitionName, const QString &applyText);

    void opened() override;

    RowStore *idw_parm = nullptr;
};
