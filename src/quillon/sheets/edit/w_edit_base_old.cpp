#include "quillon/sheets/edit/w_edit_base_old.h"

#include "platform/ui/dialogs.h"
#include "quillon/sheets/numbering/numbering_rule.h"

REGISTER_WINDOW(w_edit_base_old);

// Without a rule the window still opens, keeping what the descendant may have set.
void w_edit_base_old::opened()
{
    w_edit_base1::opened();
    const std::optional<NumberingRule> rule = NumberingRule::read(is_max_tbl);
    if (!rule) {
        dialogs::message("提示", "编号规则异常");
        return;
    }
    is_bmgz = rule->bmgz_en;
    is_first_char = rule->qzui;
    il_no_len = rule->xh_len;
}

#include "moc_w_edit_base_old.cpp"
