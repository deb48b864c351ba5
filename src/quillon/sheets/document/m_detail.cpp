/*
 * Fills the popup menu with three commands, each raising its own event when the user picks it.
 */
#include "quillon/sheets/document/m_detail.h"

#include "sordin/menus/menu_table.h"

m_detail::m_detail() : Menu("m_detail")
{
    addItems(*this, {{"m_setcolumn", "栏目和公式(&C)...", raising("ue_setcolumn")},
                     {"m_saveformat", "保存列格式(&S)", raising("ue_saveformat")},
                     {"m_set_default", "表头默认值(&D)...", raising("ue_set_default")}});
}
