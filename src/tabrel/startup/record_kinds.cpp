/*
 * Gives Transaction a lookup from table name to the clerk's word for its records; several tables
 * may share one word.
 */
#include "tabrel/startup/record_kinds.h"

#include "platform/db/transaction.h"

#include <QHash>

void record_kinds::install()
{
    // Static, because the lookup installed below reads it after install() has returned.
    static const QHash<QString, QString> kinds = {
        {"vrn_main_tbl", "送货单"},  {"sh_detail_tbl", "送货单"},
        {"bill_tbl", "收款单"},      {"max_tbl", "单据编号"},
        {"xh_tbl", "编号"},          {"bmgz_tbl", "编码规则"},
        {"cp_tbl", "货品"},          {"cp_lb_tbl", "货品类别"},
        {"contacts_tbl", "客户"},    {"kh_lb_tbl", "客户类别"},
        {"person_tbl", "职员"},      {"dept_tbl", "部门"},
        {"fz_tbl", "辅助资料"},      {"msg_tbl", "短信模板"},
        {"bas_operators", "操作员"}, {"pub_t_groupfunc", "菜单"},
        {"pub_t_func", "菜单"},      {"pub_t_funcmeth", "工具栏"},
        {"pub_t_userfunc", "权限"},  {"pub_t_userfuncmeth", "权限"},
    };
    // A table that is not listed gives an empty string.
    Transaction::setRecordKind([](const QString &table) { return kinds.value(table); });
}
