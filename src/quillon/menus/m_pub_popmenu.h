#pragma once

#include "platform/ui/menu.h"
#include "platform/ui/window.h"

// The right-click menu of the function lists. The caller shows and enables the lines that apply and pops
// m_cygn up; a line calls the parent window's Q_INVOKABLE wf_cygn(QString) or wf_addbill().
class m_pub_popmenu : public Menu
{
public:
    m_pub_popmenu();

    void of_setparent(Window *aw_parent) { iw_parent = aw_parent; }

    Menu *m_cygn;
    Menu *m_add;
    Menu *m_addbill;
    Menu *m_del;

private:
    QPointer<Window> iw_parent;
};
