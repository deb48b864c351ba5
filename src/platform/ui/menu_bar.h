#pragma once

#include "platform/ui/menu.h"

#include <QMenuBar>
#include <QPointer>

// A window's menu bar: it mirrors the top-level items of a Menu.
class MenuBar : public QMenuBar
{
public:
    MenuBar(Menu &menu, QWidget *parent);

private:
    struct Entry {
        QPointer<Menu> item;
        QAction *action;
    };

    bool mirrorsItems() const;
    void mirror();

    Menu &m_menu;
    QList<Entry> m_entries;
};
