#pragma once

#include "platform/ui/menu.h"

// The menu of windows that show and edit records: files, records, display and help. Its items only raise
// events on the window that holds the menu, which does the work; most also make a toolbar button.
class m_data_operate : public Menu
{
public:
    m_data_operate();
};
