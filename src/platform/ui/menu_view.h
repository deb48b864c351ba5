#pragma once

#include "platform/ui/menu.h"

#include <QMenu>
#include <QPointer>

class QStyleOption;
class QStyleOptionMenuItem;

// The items of a Menu on the screen, read afresh each time they are shown. A menu with a look shows its
// colours and font, a title band with the name of its item above a drop-down, and a picture column.
class MenuView : public QMenu
{
public:
    using Chosen = std::function<void(Menu &)>;

    MenuView(Menu &menu, Chosen chosen, QWidget *parent);

    // The action for an item: it opens the item's own items, or reports the item as chosen.
    static QAction *makeAction(Menu &item, const Chosen &chosen, QWidget *owner);

    const std::optional<Menu::Look> &look() const { return m_look; }
    // The name of the item whose drop-down this is; empty for a menu popped up on its own.
    QString title() const;

    // What the look adds to the application's style, for the style to call. The panel is drawn whole, with
    // its frame, and true is returned; an item's background and picture column go under the style's own
    // drawing of the item. Both do nothing where the widget is no menu with a look.
    static bool paintPanel(const QStyleOption &option, QPainter &painter, const QWidget *widget);
    static void paintItemBackground(const QStyleOptionMenuItem &item, QPainter &painter,
                                    const QWidget *widget);
    // The picture column's width as the style lays out an item: its pictures, or check marks, sit in it.
    static int pictureColumnWidth(const QStyleOptionMenuItem &item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();
    int titleBandHeight() const;

    QPointer<Menu> m_menu;
    Chosen m_chosen;
    std::optional<Menu::Look> m_look;
};
