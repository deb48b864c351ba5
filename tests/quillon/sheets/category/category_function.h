#pragma once

#include "support/shop.h"

// The product categories as a function of their own, with the buttons of a category window, and codes of two
// digits under which come three more at each level.
inline void addCategoryFunction(Shop &shop)
{
    shop.addFunction({9001,
                      "类别",
                      "w_lb_base",
                      {{"O", "确定", "ue_select"},
                       {"X", "取消", "ue_close"},
                       {"A", "同级", "ue_insert"},
                       {"B", "下级", "ue_insert_child"},
                       {"M", "修改", "ue_modify"},
                       {"D", "删除", "ue_dele_lb"}}});
    shop.run("delete from bmgz_tbl");
    shop.run("insert into bmgz_tbl (pj_lb, bmgz_cn) values ('cp_lb_tbl', '2-3')");
}
