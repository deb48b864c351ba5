#pragma once

#include "platform/ui/controls/panel.h"
#include "platform/ui/menu.h"
#include "platform/ui/tip_window.h"

#include <QPointer>

class u_space;
class u_menuseperator;
class u_toolbutton;

// The toolbar of the classic frame, built from the toolbar items of its window's menu: one flat button
// for each item that names a picture, in the items' toolbar order, with a gap before each item that asks
// for one. The buttons and gaps lie on the window over the toolbar's area, and follow their items'
// enabled, visible and checked state. Buttons count from 1.
class u_toolbar : public Panel
{
    Q_OBJECT

public:
    explicit u_toolbar(QWidget *window);
    ~u_toolbar() override;

    QWidget *iwindow;
    u_menuseperator *uo_topline;
    u_menuseperator *uo_bottomline;
    int ii_buttontotal = 0;
    int ii_spacetotal = 0;

    // The first call opens the buttons; later ones sort, restate and place the same buttons again.
    void of_readfrommenu();
    // Each changes the item and has its button follow.
    void of_menusetenabled(Menu &amenu, bool ab_flag);
    void of_menusetvisible(Menu &amenu, bool ab_flag);
    void of_menusetchecked(Menu &amenu, bool ab_flag);
    // Hands a button's mouse event on to the tips.
    void of_setbuttonover(u_toolbutton *atoolbutton, const QEvent &event);
    // The position of the last occurrence, overlapping ones counted; 0 for none.
    static int pf_lastpos(const QString &as_string, const QString &as_value);

    // The look of the window's menu, whose toolbar settings dress the toolbar; null without one.
    const Menu::Look *look() const;
    // The toolbar's fill as it lies under a widget of the window: where the look asks for a gradient, the
    // shade runs down the toolbar's whole height, under its buttons too.
    QBrush fillUnder(const QWidget *widget) const;

    u_toolbutton *button(int index) const;
    u_space *space(int index) const;
    TipWindow &tips() { return m_tips; }

    void pf_buttonsort(int low, int high);
    void pf_buttonsort();
    void pf_copymenuproperties();
    void pf_positionbuttons();
    // 1 when the tip was registered, else -1.
    int pf_settooltips(int v_buttonidx);
    void pf_setbuttontext(int v_buttonidx);
    void pf_makebuttonchecked(int ai_buttonindex, bool ab_flag);
    void pf_makebuttonvisible(int ai_buttonindex, bool ab_flag);
    void pf_makebuttonenabled(int ai_buttonindex, bool ab_flag);

    // The caption and the tip that a toolbar text gives: "退出,退出本软件".
    static QString captionOf(const QString &text);
    static QString tipOf(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void pf_addtotoolbar(Menu *amenu);
    bool isShown(const u_toolbutton *button) const;
    int key(int index) const;
    void swap(int first, int second);
    void follow(const Menu *item);
    void setState(Menu &amenu, bool Menu::*property, bool ab_flag, void (u_toolbar::*setter)(int, bool));

    // They lie on the window, which may take them down first.
    QList<QPointer<u_toolbutton>> itbn_toolbutton;
    QList<QPointer<u_space>> isp_space;
    TipWindow m_tips;
};
