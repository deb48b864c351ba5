/*
 * Holds the shared SQL condition on queryable columns, the question before an unrestricted query,
 * and the report of a refused condition.
 */
#include "quillon/sheets/conditions/list_queries.h"

#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "quillon/sheets/conditions/condition_text.h"

QString list_queries::queryColumnsOf(int kind)
{
    return QString("bill_xh=%1 and cx_flag=1 and col_cn is not null  and   col_cn<>'!'").arg(kind);
}

bool list_queries::confirmAll()
{
    return dialogs::confirm("提示", "确定要查询全部吗？数据量大可能会影响性能！");
}

void list_queries::showRefusal(const conditions::Where &where, std::initializer_list<DataView *> lists)
{
    dialogs::message("提示", where.refusal);
    for (DataView *list : lists) {
        // The refusal names its list as a RowStore, so the view is compared as one; a list not
        // passed in gets no focus.
        if (static_cast<const RowStore *>(list) == where.list) {
            list->setFocus();
            list->setCurrentRow(where.row);
            list->setCurrentColumn("value1");
        }
    }
}
