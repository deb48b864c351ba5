#include "quillon/menus/m_edit_bill_ysyf.h"

#include "platform/ui/events.h"
#include "platform/ui/window.h"
#include "sordin/menus/menu_table.h"

m_edit_bill_ysyf::m_edit_bill_ysyf() : Menu("m_edit_bill_ysyf", "m_edit_bill_ysyf")
{
    look = menuLook;
    onClicked.replace([this] { events::trigger(window(), "ue_recomputer"); });
    addItems(
        *this,
        {
            {.name = "m_add", .text = "增加记录", .action = raising("ue_rowappend"), .toolbar = {"new!"}},
            {"m_modify", "修改记录", raising("ue_modify")},
            {"m_01", "-"},
            {"m_del", "删除记录", raising("ue_rowdelete")},
            {"m_02", "-"},
            {"m_find", "查找...", raising("ue_find")},
            {"m_03", "-"},
            {"m_sh", "单张审核", raising("ue_sh_single")},
            {"m_unsh", "单张取消审核", raising("ue_unsh_single")},
            {"m_04", "-"},
            {.name = "m_sh_all", .text = "全部审核", .action = raising("ue_sh"), .toolbar = {"custom038!"}},
            {.name = "m_unsh_all",
             .text = "全部撤审",
             .action = raising("ue_unsh"),
             .toolbar = {"regenerate5!"}},
            {"m_1", "-"},
            {.name = "m_rec",
             .text = "重新计算",
             .action = raising("ue_recomputer"),
             .toolbar = {"compute!"}},
            {"m_取消核销", "取消往来核销", raising("ue_unhx")},
            {"m_0", "-"},
            {"m_setcol", "设置列格式", raising("ue_setcolumn")},
            {"m_savecol", "保存列格式", raising("ue_savecolumn")},
        });
}
