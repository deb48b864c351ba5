#pragma once

#include "platform/ui/window.h"

class DataView;

// Asks for the name of a new account set and creates it. It then closes with 1, sqlca being on the new set;
// so does a creation whose registration was not known, once the next action has found out that it was stored.
// A name typed and then left by Esc or the title bar's close is asked about first.
class w_zt_edit : public Window
{
    Q_OBJECT

public:
    w_zt_edit();

    DataView *dw_zt;

protected:
    void opened() override;
    bool closeQuery() override;

private:
    bool createSet(); // true once the set is made

    bool m_made = false;
    bool m_dropping = false; // 取消 was pressed
};
