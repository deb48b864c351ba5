/*
 * Shows two lists in a modal dialog and stores both in one saveTogether() call; the dialog closes
 * itself only when told() accepts the outcome, so a failed save keeps it open.
 */
#include "quillon/admin/w_menu_setvis.h"

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/geometry.h"

REGISTER_WINDOW(w_menu_setvis);

w_menu_setvis::w_menu_setvis() : CatalogueWindow(Kind::Modal, "票据筛选", {2250, 1736}, "d_menu_second")
{
    setResizable(false);
    units::place(dw_1, 14, 36, 1746, 632);
    units::place(dw_2, 14, 720, 1746, 980);
    makeButton(1815, 60, "保存", [this] { save(); });
    makeButton(1815, 184, "取消", [this] { close(); });
}

void w_menu_setvis::opened()
{
    CatalogueWindow::opened();
    // Set after the base class has opened; rows with moduleid 101 or lower stay out of the list.
    dw_1->setFilter("moduleid > 101");
}

void w_menu_setvis::save()
{
    if (!told(saveTogether({dw_1, dw_2})))
        return;
    dialogs::message("提示", "设置成功,下次启动生效!");
    close();
}

#include "moc_w_menu_setvis.cpp"
