// Adding, changing and deleting the categories of a category window.

#include "context/context.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/query/where_clause.h"
#include "quillon/sheets/category/category_row.h"
#include "quillon/sheets/category/w_lb_base.h"

namespace {

const QString reservedCode = "00";

void tell(const QString &text)
{
    dialogs::message("提示", text);
}

std::optional<bool> anyRetrieved(int rows)
{
    return rows < 0 ? std::nullopt : std::optional(rows > 0);
}

} // namespace

void w_lb_base::ue_insert()
{
    if (is_id.isEmpty())
        ue_insert_child();
    else
        editNewCategory(is_p_id, 0);
}

void w_lb_base::ue_insert_child()
{
    if (is_id != "0" && is_id != reservedCode && isFreeOfItems(is_id, "，不能增加下级"))
        editNewCategory(is_id, 1);
}

void w_lb_base::editNewCategory(const QString &parentCode, int childFlag)
{
    dw_lb->clear();
    dw_lb->startCategory(parentCode, childFlag, il_level + childFlag);
    dw_lb->modify("lb_bm").protect = false;
    ue_openedit();
}

void w_lb_base::ue_modify()
{
    if (is_id == reservedCode) {
        tell("系统保留，不能修改");
        return;
    }
    if (dw_lb->retrieve({is_id}) < 1)
        return;
    const std::optional<bool> used = wf_isuse(is_id);
    const std::optional<bool> hasChildren = used ? wf_existchild(is_id) : std::nullopt;
    if (!hasChildren)
        return;
    dw_lb->modify("lb_bm").protect = *used || *hasChildren;
    ue_openedit();
}

void w_lb_base::ue_openedit()
{
    if (!windows::open(is_w_name, Parcel::of(dw_lb), this).known)
        tell("无法打开窗口 " + is_w_name);
}

void w_lb_base::wf_insert_item(int ai_child_flag, const QString &as_id, const QString &as_name)
{
    tv_browse->of_insertitem(ai_child_flag, as_id, as_name);
    if (ai_child_flag == 1)
        tv_browse->expandItem(il_hdl_cur);
}

void w_lb_base::wf_delete_item()
{
    const int handle = il_hdl_cur;
    const QString code = is_id;
    const QString parentCode = is_p_id;
    if (code.isEmpty())
        return;
    if (code == reservedCode) {
        tell("系统保留，不能删除");
        return;
    }
    if (!isFreeOfItems(code, "，不能删除"))
        return;
    const std::optional<TreeItem> doomed = tv_browse->item(handle);
    if (!doomed) {
        tell("读取id失败");
        return;
    }
    if (!dialogs::confirm("提示", "确定要删除" + doomed->label + "吗", 2) || !isChildless(handle))
        return;
    // Once found out, a deletion whose answer was lost leaves the tree as one that was answered.
    sqlca().takesPart(this, [window = QPointer(this), handle, code] {
        return [=](bool stored) {
            if (stored && window && window->codeOf(handle) == code)
                window->tv_browse->of_deleteitem(handle);
            return true;
        };
    });
    if (!commitOnCategory("delete from %1", code, "删除失败"))
        return;

    tv_browse->of_deleteitem(handle);
    if (wf_existchild(parentCode) == false)
        commitOnCategory("update %1 set endflag = 'Y'", parentCode, "更新失败");
}

bool w_lb_base::isFreeOfItems(const QString &code, const QString &refusal)
{
    const std::optional<bool> used = wf_isuse(code);
    if (used == true)
        tell("该类别下有" + is_msg_name + refusal);
    return used == false;
}

// The table is asked as well, since someone else may have added a child that the tree does not know.
bool w_lb_base::isChildless(int handle)
{
    tv_browse->expandItem(handle);
    const std::optional<bool> hasChildren =
        tv_browse->of_havechild(handle) ? std::optional(true) : wf_existchild(codeOf(handle));
    if (hasChildren == true)
        tell("存在下级类别，不能删除");
    return hasChildren == false;
}

// The statement has %1 for the table, and no WHERE.
bool w_lb_base::commitOnCategory(const QString &statement, const QString &code, const QString &failure)
{
    const std::optional<QString> table = sql::quotedName(is_lb_max_tbl);
    if (statement.startsWith("delete"))
        sqlca().describeWrite("删除");
    if (!table || !sqlca().execute(statement.arg(*table) + " where lb_bm = ?", {code})) {
        sqlca().rollback();
        tell(failure);
        return false;
    }
    return sqlca().commit().match([] { return true; },
                                  [&] {
                                      sqlca().rollback();
                                      tell(failure);
                                      return false;
                                  },
                                  [] {
                                      unanswered_commit::tellNotKnown(sqlca());
                                      return false;
                                  });
}

std::optional<bool> w_lb_base::wf_isuse(const QString &as_lb)
{
    return anyRetrieved(as_lb.isEmpty() ? 0 : dw_rela->retrieve({as_lb}));
}

std::optional<bool> w_lb_base::wf_existchild(const QString &as_p_id)
{
    return anyRetrieved(retrieveWhere(*dw_lb_cx, "p_bm = " + sql::literal(as_p_id)));
}
