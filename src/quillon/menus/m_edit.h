#pragma once

#include "platform/ui/menu.h"

// The menu of a window that edits a list of records. Its items raise events on that window.
class m_edit : public Menu
{
public:
    m_edit();
};
