#include "quillon/menus/m_edit.h"

#include "sordin/menus/menu_table.h"

m_edit::m_edit() : Menu("m_edit", "m_edit")
{
    look = menuLook;
    addItems(
        *this,
        {
            {.name = "m_add", .text = "增加记录", .action = raising("ue_rowappend"), .toolbar = {"new!"}},
            {.name = "m_modify", .text = "修改记录", .action = raising("ue_modify"), .toolbar = {"clear!"}},
            {"m_01", "-"},
            {.name = "m_del",
             .text = "删除记录",
             .action = raising("ue_rowdelete"),
             .toolbar = {"notfound!"}},
            {"m_02", "-"},
            {"m_find", "查找...", raising("ue_init")},
            {"m_03", "-"},
            {.name = "m_setcol",
             .text = "设置列格式",
             .action = raising("ue_setcolumn"),
             .toolbar = {"placecolumn5!"}},
            {"m_savecol", "保存列格式", raising("ue_savecolumn")},
        });
}
