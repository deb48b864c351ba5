// Adding, changing and deleting the categories of a category window.

#include "context/context.h"
#include "platform/db/server_action.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/query/where_clause.h"
#include "quillon/sheets/category/category_kind.h"
#include "quillon/sheets/category/category_row.h"
#include "quillon/sheets/category/w_lb_base.h"

namespace {

const QString reservedCode = "00";

// Reserved as well, and also the root under which records are filed by default; either may hold children.
bool isKept(const QString &code)
{
    return code == reservedCode || code == defaultCategory;
}

void tell(const QString &text)
{
    dialogs::message("提示", text);
}

std::optional<bool> anyRetrieved(Retrieved read)
{
    return read.failed() ? std::nullopt : std::optional(read.any());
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
    if (!dw_lb->retrieve({is_id}).any())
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
    if (isKept(code)) {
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
    commitOnCategory(handle, code, parentCode);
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

// The category goes with its parent's leaf flag, where it was the last child, in one transaction; the tree
// follows once the deletion is known to be stored, however late that is. Whether it holds anything is asked
// again under a lock on its row, which every record filed under it takes too: a record filed meanwhile
// stops the deletion, and one being filed waits for it and then finds the category gone.
bool w_lb_base::commitOnCategory(int handle, const QString &code, const QString &parentCode)
{
    const std::optional<QString> table = sql::quotedName(is_lb_max_tbl);
    sqlca().describeWrite("删除");
    // One box: where the server was lost, another session held the rows, or the commit was found not stored,
    // the database's words say why.
    const auto refused = [] {
        const DbError error = sqlca().error();
        sqlca().rollback();
        const bool withCause = (error.unanswered || error.isLostServer() || error.isHeldByAnother()) &&
                               server_action::toBeTold(error);
        tell(withCause ? "删除失败\n" + error.text : QString("删除失败"));
        return false;
    };
    if (!table ||
        sqlca().selectRow("select lb_bm from " + *table + " where lb_bm = ? for update", {code}).failed())
        return refused();
    const std::optional<bool> used = wf_isuse(code);
    const std::optional<bool> hasChildren = used == false ? wf_existchild(code) : std::nullopt;
    if (used == true || hasChildren == true) {
        sqlca().rollback();
        tell(used == true ? "该类别下有" + is_msg_name + "，不能删除" : QString("存在下级类别，不能删除"));
        return false;
    }
    if (!hasChildren || !sqlca().execute("delete from " + *table + " where lb_bm = ?", {code}))
        return refused();
    const std::optional<bool> othersLeft = wf_existchild(parentCode);
    if (!othersLeft ||
        (!*othersLeft &&
         !sqlca().execute("update " + *table + " set endflag = 'Y' where lb_bm = ?", {parentCode})))
        return refused();
    const auto settle = [window = QPointer(this), handle, code](bool stored) {
        if (stored && window && window->codeOf(handle) == code)
            window->tv_browse->of_deleteitem(handle);
    };
    return unanswered_commit::commit(sqlca(), *this, settle)
        .match([] { return true; }, refused,
               [] {
                   unanswered_commit::tellNotKnown(sqlca());
                   return false;
               });
}

std::optional<bool> w_lb_base::wf_isuse(const QString &as_lb)
{
    return anyRetrieved(as_lb.isEmpty() ? Retrieved(0) : dw_rela->retrieve({as_lb}));
}

std::optional<bool> w_lb_base::wf_existchild(const QString &as_p_id)
{
    return anyRetrieved(retrieveWhere(*dw_lb_cx, "p_bm = " + sql::literal(as_p_id)));
}
