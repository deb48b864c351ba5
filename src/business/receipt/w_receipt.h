#pragma once

#include "business/editable_list.h"

class GridLookup;
class RowStore;

// 收款: the payments received from customers, one row each. A receipt gets its number when it is saved.
class w_receipt : public EditableList
{
    Q_OBJECT

public:
    w_receipt();

    GridLookup *customers;

private:
    RowStore *m_records = nullptr; // the customers that the list offers

protected:
    void activated() override;
    void reload() override;
    bool completeRows() override;

private:
    void takeCustomer();
    bool identifyCustomer(int row);
    bool holdCustomers(const QList<int> &rows);
    bool drawNumber(int row);
    void dropUnsavedNumbers();
};
