#pragma once

#include "platform/ui/menu.h"

#include <QPointer>

// The popup of a data-driven tree, under the one item m_viewitem. Its editing commands go to the window and
// its view commands to the tree; only 刷新 is visible.
class m_tvdw : public Menu
{
public:
    m_tvdw();

    // A null argument leaves that target as it is.
    void of_setparent(QObject *atv_parent, QObject *aw_parent);

private:
    QPointer<QObject> itv_parent;
    QPointer<QObject> iw_parent;
};
