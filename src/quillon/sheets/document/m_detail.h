#pragma once

#include "platform/ui/menu.h"

// The popup menu of a document's lines: the layout commands, for which the toolbar has no buttons.
class m_detail : public Menu
{
public:
    m_detail();
};

// What has to be added to a point of a docked window for a popup menu to open there. Menus open relative to
// the window itself, so that is nothing.
constexpr int pf_getmainheight()
{
    return 0;
}
