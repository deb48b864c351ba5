/*
 * Creates the menu, the two bars and the two buttons in the constructor, and finishes the bars in
 * opened(), where dw_toolbar reads the window's menu. After that the click handlers change the
 * bars: cb_2 adds a button to dw_1, and cb_1 disables positions in both.
 */
#include "sordin/menus/w_test1.h"

#include "platform/report/fonts.h"
#include "platform/ui/controls/button.h"
#include "sordin/menus/m_data_operate.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

REGISTER_WINDOW(w_test1);

w_test1::w_test1()
{
    setWindowTitle("Untitled");
    setIcon("AppIcon!");
    setOuterSize(4357, 1952);
    setMenu(std::make_unique<m_data_operate>());

    const QFont tahoma = fonts::font("Tahoma", -12);
    cb_2 = units::make<Button>({1669, 684, 457, 132}, this, "none");
    dw_1 = units::make<qvx_vo_toolbar>({64, 368, 4091, 168}, this);
    cb_1 = units::make<Button>({933, 848, 457, 132}, this, "none");
    dw_toolbar = units::make<qvx_vo_toolbar>({46, 96, 3054, 168}, this);
    dw_toolbar->ib_autosize = false;
    for (Button *button : {cb_2, cb_1})
        button->setFont(tahoma);
    setTabSequence({cb_2, cb_1});

    cb_2->onClicked.replace([this] { dw_1->of_add("save!", "保存", "saveee", "ddddd"); });
    cb_1->onClicked.replace([this] {
        dw_toolbar->of_setenabled(2, false);
        dw_toolbar->of_setenabled(5, false);
        dw_1->of_setenabled(1, false);
        dw_1->of_setenabled(19, false);
    });
}

void w_test1::opened()
{
    // The cast is unchecked and relies on the constructor having set an m_data_operate; with
    // another menu class there, this line must change too.
    im_acton = static_cast<m_data_operate *>(menu());
    // The bar takes its buttons from the menu, so the menu has to be complete by now; its
    // constructor has seen to that.
    dw_toolbar->of_readmenu(*im_acton);
    dw_toolbar->of_settextmode(qvx_vo_toolbar::CaptionBelow);
    dw_toolbar->of_setcache(true);
    dw_toolbar->ib_alwaysshowtooltip = true;
    dw_1->of_settextmode(qvx_vo_toolbar::CaptionBeside);
    dw_1->of_setcache(true);
    dw_1->ib_alwaysshowtooltip = true;
}

#include "moc_w_test1.cpp"
