#pragma once

#include "platform/ui/menu.h"
#include "platform/ui/window.h"

// The display commands of a panel window, under the one item m_option. The host assigns iw_parent.
class m_sheet_list : public Menu
{
public:
    m_sheet_list();

    QPointer<Window> iw_parent;
};

// The same in the application's look, and with another picture for its close command.
class m_sheet_list1 : public m_sheet_list
{
public:
    m_sheet_list1();
};
