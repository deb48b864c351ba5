/*
 * Puts the icon list on the sheet with its font and two pictures, and adds no items itself.
 */
#include "quillon/sheets/list/w_listview_base.h"

#include "platform/report/fonts.h"
#include "platform/ui/controls/list_view.h"

REGISTER_WINDOW(w_listview_base);

w_listview_base::w_listview_base() : lv_1(units::make<ListView>({64, 184, 1934, 1116}, this))
{
    lv_1->setFont(fonts::font("Arial", -12, 400));
    lv_1->pictures = {"xjzp.jpg", "zzzp.jpg"};
}

#include "moc_w_listview_base.cpp"
