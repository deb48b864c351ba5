#pragma once

#include "platform/ui/window.h"

class DataView;

// Asks for the name of a new account set and creates it. It then closes with 1, sqlca being on the new set;
// so does a creation whose registration was not known, once the next action has found out that it was stored.
class w_zt_edit : public Window
{
    Q_OBJECT

public:
    w_zt_edit();

    DataView *dw_zt;

protected:
    void opened() override;

private:
    void createSet();

    bool m_made = false;
};
