#include "quillon/sheets/conditions/condition_lists.h"

#include "context/context.h"
#include "quillon/lists/dw_keysearch.h"

namespace {

dw_keysearch *hiddenList(QWidget *window, const QString &definition)
{
    auto *list = new dw_keysearch(window, definition);
    list->setTransaction(&sqlca());
    list->hide();
    return list;
}

} // namespace

ConditionLists::ConditionLists(QWidget *window)
    : dw_date(hiddenList(window, "d_cx_base_date")), dw_item(hiddenList(window, "d_cx_base_dropitem")),
      dw_more(hiddenList(window, "d_cx_base_more")), dw_yesno(hiddenList(window, "d_cx_base_yesno")),
      dw_num(hiddenList(window, "d_cx_base_num"))
{}

void ConditionLists::retrieve(int kind)
{
    for (dw_keysearch *list : {dw_date, dw_item, dw_more, dw_num})
        list->retrieve({kind});
}

s_cx_base ConditionLists::record(int kind, int popEditFlag) const
{
    return {kind, dw_date, dw_item, dw_more, dw_yesno, dw_num, popEditFlag};
}
