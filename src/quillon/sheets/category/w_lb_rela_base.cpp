#include "quillon/sheets/category/w_lb_rela_base.h"

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "quillon/query/where_clause.h"
#include "quillon/sheets/conditions/condition_text.h"
#include "quillon/sheets/conditions/list_queries.h"
#include "quillon/sheets/list/split_bar.h"
#include "quillon/util/memory_code.h"
#include "quillon/util/string_functions.h"
#include "quillon/util/window_functions.h"

REGISTER_WINDOW(w_lb_rela_base);

w_lb_rela_base::w_lb_rela_base() : dw_cx(units::make<DataView>({1097, 192, 2309, 112}, this, "d_cx_base"))
{
    setOuterSize(3694, 2272);
    units::move(st_splitbar, 1248, 1248);
    st_splitbar->show();
    dw_browse->show();
    dw_browse->tag.clear();
    dw_browse->ue_rowappend.replace([this] { return appendRow(); });
    filterListByTree();

    dw_cx->setBordered(false);
    dw_cx->setScrollBars(false, false);
    dw_cx->setTransaction(&sqlca());
    dw_cx->insertRow();
    dw_cx->onButtonClicked.replace([this](const Hit &) { runQuickQuery(); });
    dw_cx->onItemChanged.replace([this](int, const QString &column, const QString &) {
        if (column == "col_cx") {
            dw_cx->setItem(1, "col_key", "");
            dw_cx->setCurrentColumn("col_key");
        }
        return DataView::ItemAnswer::Accept;
    });
}

void w_lb_rela_base::ue_preopen()
{
    dw_prn->modifyDefinition().readOnly = true;
    if (const Window *main = f_getparentwindow(); main && kind() != Kind::Document)
        setOuterSize(units::geometry(main).width() - 500, units::geometry(main).height() - 300);
    openCategories();
}

void w_lb_rela_base::ue_postopen()
{
    w_lb_base::ue_postopen();
    wf_cxdw_retrieve(list_queries::queryColumnsOf(il_bill_xh));
    wf_initial_cx();
    is_cx_base = m_conditions.record(il_bill_xh, ii_pop_edit);
    ue_initial_cx();
}

void w_lb_rela_base::ue_postresize()
{
    constexpr int margin = 16;
    const QSize room = units::geometry(this).size();
    const QRect bar = units::geometry(st_splitbar);
    const int top = ii_starty + 12;
    const int bottom = room.height() - margin;
    const int listX = bar.x() + bar.width();
    const int listY = top + units::geometry(dw_cx).height() + 18;
    const int listWidth = room.width() - margin - listX;
    units::place(tv_browse, margin, top, bar.x() - margin, bottom - top);
    units::place(st_splitbar, bar.x(), top, bar.width(), bottom - top);
    units::place(dw_cx, listX, top, listWidth, units::geometry(dw_cx).height());
    units::place(dw_browse, listX, listY, listWidth, bottom - listY);
}

void w_lb_rela_base::ue_setcolumn()
{
    w_lb_base::ue_setcolumn();
    wf_cxdw_retrieve(list_queries::queryColumnsOf(il_bill_xh));
    wf_initial_cx();
}

void w_lb_rela_base::wf_cxdw_retrieve(const QString &as_where)
{
    RowStore *idwc_cx = dw_cx->dropDownList("col_cx");
    idwc_cx->setTransaction(&sqlca());
    retrieveWhere(*idwc_cx, as_where, {}, gf_add_where_dwchild);
}

void w_lb_rela_base::ue_query()
{
    is_current_where = windows::open("w_query_base", Parcel::of(is_cx_base), this).result.text();
    wf_retrieve(is_current_where);
}

void w_lb_rela_base::wf_retrieve(const QString &as_where)
{
    const bool wantsAll = as_where == " ";
    if (as_where.isEmpty() || (wantsAll && !list_queries::confirmAll()))
        return;
    retrieveWhere(*dw_browse, wantsAll ? QString() : as_where);
    wf_setbuttons();
}

namespace {

// Codes are searched as they are kept, whatever width or case is typed; a text of which nothing is kept,
// such as a sign, is searched as it stands and so finds no code.
QString searchedAs(const Column &column, const QString &keyword)
{
    if (column.name.compare("memory_code", Qt::CaseInsensitive) != 0)
        return keyword;
    const QString folded = memory_code::foldedPattern(keyword);
    return folded.isEmpty() ? keyword : folded;
}

} // namespace

void w_lb_rela_base::runQuickQuery()
{
    if (!dw_cx->acceptText())
        return;
    const Column *column = dw_browse->column(dw_cx->text(1, "col_cx"));
    const QString keyword = trimSpaces(dw_cx->text(1, "col_key"));
    if (keyword.isEmpty())
        dialogs::message("提示", "请输入一个值");
    else if (!column)
        dialogs::message("提示", "请选择查询列");
    else
        retrieveWhere(*dw_browse, conditions::contains(column->dbName, searchedAs(*column, keyword)));
}

int w_lb_rela_base::appendRow()
{
    const int row = dw_browse->insertRow();
    dw_browse->scrollToRow(row);
    dw_browse->highlightOnly(row);
    dw_browse->ue_edit();
    return row;
}

#include "moc_w_lb_rela_base.cpp"
