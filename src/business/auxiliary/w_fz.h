#pragma once

#include "business/editable_list.h"

// 辅助资料: the values that the documents and forms offer for a column, such as the units.
class w_fz : public EditableList
{
    Q_OBJECT

public:
    w_fz();

    void ue_rowappend() override;
    void ue_afterimport() override;

protected:
    bool completeRows() override;
};
