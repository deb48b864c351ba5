#pragma once

#include "platform/ui/window.h"

class Button;
class m_data_operate;
class qvx_vo_toolbar;

// Tries the toolbar with the data-operation menu: one bar is built from the window's menu, and two buttons
// add a button to a second, empty bar and disable buttons by their position.
class w_test1 : public Window
{
    Q_OBJECT

public:
    w_test1();

    Button *cb_2;
    qvx_vo_toolbar *dw_1;
    Button *cb_1;
    qvx_vo_toolbar *dw_toolbar;

protected:
    void opened() override;

private:
    m_data_operate *im_acton = nullptr;
};
