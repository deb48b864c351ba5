#pragma once

#include "business/editable_list.h"

class GridLookup;

// 收款: the payments received from customers, one row each. A receipt gets its number when it is saved.
class w_receipt : public EditableList
{
    Q_OBJECT

public:
    w_receipt();

    GridLookup *customers;

protected:
    void activated() override;
    void reload() override;
    bool completeRows() override;

private:
    void takeCustomer();
    bool identifyCustomer(int row);
    bool drawNumber(int row);
    void dropUnsavedNumbers();
};
