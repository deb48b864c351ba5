// A role's rights on every road to a method: the list's toolbar and keys, the form that the list opens, the
// preview and a menu item.

#include "business/master_data/master_form.h"
#include "business/master_data/master_list.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/events.h"
#include "platform/ui/menu.h"
#include "quillon/passwords/w_pwdmodify.h"
#include "quillon/print/w_print_preview.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"
#include "support/main_window_test.h"
#include "support/scripted_printer.h"
#include "support/toolbar.h"
#include "support/views.h"

using widgets::press;
using widgets::type;

namespace {

// 客户资料 with 修改 only, 货品资料 with 预览 but without 打印, and no 修改口令.
class RoleRights : public MainWindowTest
{
protected:
    RoleRights()
    {
        run("delete from pub_t_userfuncmeth where usergh = '0000' and ((funcid = 206002 and methid <> 'M') "
            "or "
            "(funcid = 206003 and methid = 'P'))");
        run("delete from pub_t_userfunc where usergh = '0000' and funcid = 2070001");
        run("insert into contacts_tbl (kh_bm, kh_mc, lb_bm) values ('KH0001', '东方商行', '000')");
        run("insert into cp_tbl (cp_bm, cp_mc) values ('A', '螺丝')");
    }

    Value customers() { return value("select group_concat(kh_mc order by kh_bm) from contacts_tbl"); }

    ScriptedPrinter printer;
};

TEST_F(RoleRights, aMethodThatTheRoleLacksIsOnNoRoad)
{
    auto &list = launch<w_kh>(206002);
    EXPECT_FALSE(toolbar::captions(*list.dw_toolbar).contains("新增"));
    press(Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(windows::find("w_kh_edit"));

    // The form that the list opens: 修改 is held, so 保存 is there; nothing that needs 新增, 打印 or 导出.
    widgets::inNextModal<MasterForm>([this](MasterForm &form) {
        const QString captions = toolbar::captions(*form.dw_toolbar);
        for (const char *lacking : {"新增", "复制新增", "打印", "导出"})
            EXPECT_FALSE(captions.split('|').contains(lacking)) << lacking << " in " << qPrintable(captions);
        EXPECT_TRUE(captions.split('|').contains("保存"));
        widgets::screenshot(&form, "w_kh_edit_for_a_role_with_only_修改");
        const int rows = form.dw_browse->rowCount();
        press(Qt::Key_N, Qt::ControlModifier);
        widgets::settle();
        for (const char *event : {"ue_rowappend", "ue_copy", "ue_export", "ue_print"})
            events::trigger(&form, event);
        EXPECT_EQ(form.dw_browse->rowCount(), rows);
        EXPECT_TRUE(printer.jobs.isEmpty());
        EXPECT_TRUE(dialogs.fileRequests.isEmpty());

        views::click(*form.dw_browse, form.dw_browse->currentRow(), "kh_mc");
        press(Qt::Key_A, Qt::ControlModifier);
        type("东方商城");
        press(Qt::Key_S, Qt::ControlModifier);
        widgets::settle();
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
        toolbar::click(*form.dw_toolbar, "关闭");
    });
    views::doubleClick(*list.dw_browse, 1, "kh_mc");
    EXPECT_EQ(customers(), "东方商城");

    // The preview of a list whose role may preview and not print shows the pages only.
    auto &products = launch<w_cp>(206003);
    toolbar::click(*products.dw_toolbar, "预览");
    auto *preview = dynamic_cast<w_print_preview *>(windows::find("w_print_preview"));
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->cb_print->isVisible());
    for (const Label *label : preview->findChildren<Label *>())
        EXPECT_FALSE(label->isVisible() && label->text().contains("打印")) << qPrintable(label->text());
    widgets::screenshot(preview, "preview_for_a_role_without_打印");
    preview->cb_print->click();
    EXPECT_TRUE(printer.jobs.isEmpty());
    preview->close();

    // A menu item whose window is a function's asks for that function's grant.
    Menu &passwordItem = *mainWindow().mainMenu()->find("m_197");
    passwordItem.click();
    widgets::settle();
    EXPECT_FALSE(windows::find("w_pwdmodify"));
    run("insert into pub_t_userfunc (usergh, funcid) values ('0000', 2070001)");
    widgets::inNextModal<w_pwdmodify>([](w_pwdmodify &dialog) { dialog.close(); });
    passwordItem.click();
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
}

} // namespace
