#pragma once

#include "platform/ui/menu.h"

// The menu of a window that audits documents. Its items raise events on that window.
class m_edit_bill : public Menu
{
public:
    m_edit_bill();
};
