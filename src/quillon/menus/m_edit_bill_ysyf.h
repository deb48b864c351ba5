#pragma once

#include "platform/ui/menu.h"

// The menu of a window for receivables and payables. Its items raise events on that window.
class m_edit_bill_ysyf : public Menu
{
public:
    m_edit_bill_ysyf();
};
