#include "quillon/admin/w_menu_setvis.h"

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/geometry.h"
#include "platform/ui/unanswered_commit.h"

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
    dw_1->setFilter("moduleid > 101");
}

void w_menu_setvis::save()
{
    bool written = false;
    saveTogether({dw_1, dw_2}, [&] { return written = true; })
        .match(
            [&] {
                dialogs::message("提示", "设置成功,下次启动生效!");
                close();
            },
            [&] {
                // A list that the database refused has shown why; a commit that failed has not.
                if (written)
                    dialogs::message("提示", "保存失败");
            },
            [] { unanswered_commit::tellNotKnown(sqlca()); });
}

#include "moc_w_menu_setvis.cpp"
