#include "quillon/menus/m_edit_bill.h"

#include "sordin/menus/menu_table.h"

m_edit_bill::m_edit_bill() : Menu("m_edit_bill", "m_edit")
{
    look = menuLook;
    addItems(*this, {
                        {.name = "m_sh",
                         .text = "单张审核",
                         .action = raising("ue_sh_single"),
                         .toolbar = {.downPicture = "FormatDollar!"}},
                        {"m_unsh", "单张取消审核", raising("ue_unsh_single")},
                        {"m_sh_all", "全部审核", raising("ue_sh")},
                        {"m_unsh_all", "全部取消撤审", raising("ue_unsh")},
                        {"m_0", "-"},
                        {"m_重新核销", "取消往来核销", raising("ue_unhx")},
                        {"m_3", "-"},
                        {.name = "m_pzh_reset",
                         .text = "凭证号整理",
                         .action = raising("ue_pzxh_reset"),
                         .toolbar = {.text = "凭证号整理"}},
                        {"m_4", "-"},
                        {"m_sys", "系统参数", opening("aaaa")},
                    });
}
