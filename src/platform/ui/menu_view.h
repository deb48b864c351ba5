#pragma once

#include "platform/ui/menu.h"

#include <QMenu>
#include <QPointer>

// The items of a Menu on the screen, read afresh each time they are shown.
class MenuView : public QMenu
{
public:
    using Chosen = std::function<void(Menu &)>;

    MenuView(Menu &menu, Chosen chosen, QWidget *parent);

    // The action for an item: it opens the item's own items, or reports the item as chosen.
    static QAction *makeAction(Menu &item, const Chosen &chosen, QWidget *owner);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();

    QPointer<Menu> m_menu;
    Chosen m_chosen;
};
