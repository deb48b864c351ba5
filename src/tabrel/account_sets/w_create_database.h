#pragma once

#include "platform/ui/window.h"

class DataView;

// An administrator's tool: a new online account with its first account set, and the single steps that
// make a set's tables and triggers in the database that sqlca is on.
class w_create_database : public Window
{
    Q_OBJECT

public:
    w_create_database();

    DataView *dw_account;
    DataView *dw_tbl;
    DataView *dw_1;
    DataView *dw_data;

protected:
    bool closeQuery() override;

private:
    void createAccount();
    void copyTables();
    void createTriggers();
};
