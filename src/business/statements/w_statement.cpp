#include "business/statements/w_statement.h"

#include "business/list_support.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/dialogs.h"
#include "quillon/sheets/conditions/condition_text.h"
#include "quillon/sheets/conditions/list_queries.h"

REGISTER_WINDOW(w_statement);

namespace {

QString periodText(const Value &first, const Value &last)
{
    if (first.isNull())
        return last.isNull() ? QString() : QString("（截至 %1）").arg(last.toText());
    return last.isNull() ? QString("（%1 起）").arg(first.toText())
                         : QString("（%1 至 %2）").arg(first.toText(), last.toText());
}

} // namespace

w_statement::w_statement()
{
    business::setUpList(*this);
    cb_1->onClicked.replace([this] { queryAsShown(); });
}

void w_statement::ue_preopen()
{
    il_bill_xh = is_funcid.toInt();
    setWindowTitle(is_funcname);
    // The classic frame adds the function's id to the parameter: "d_statement_sales,202115".
    const QString definition = is_para.section(',', 0, 0).trimmed();
    if (!dw_browse->setDefinition(definition)) {
        qWarning().noquote() << "w_statement: function" << is_funcid << "names no definition:" << definition;
        dialogs::message(
            "错误",
            QString("找不到“%1”的列表定义“%2”，请检查该功能的运行参数。").arg(is_funcname, definition),
            dialogs::Icon::Stop);
    }
    dw_browse->tag = is_funcname;
    // Subtotals and a running balance hold only in the order of the SELECT.
    dw_browse->ib_sort = dw_browse->definition().groups.empty();
}

void w_statement::wf_initial_cx()
{
    w_cx_base::wf_initial_cx();
    const QString preset = "本月";
    dw_date->setItem(periodRow(), "ymd", preset);
    date_presets::apply(*dw_date, periodRow(), preset);
}

void w_statement::ue_initial_cx()
{
    queryAsShown();
    dw_more->setFocus();
}

// Conditions on amounts are seen only in the query dialog, so they count only there.
void w_statement::queryAsShown()
{
    if (!acceptConditions())
        return;
    const conditions::Where where = conditions::whereOf({.dw_date = dw_date, .dw_more = dw_more});
    if (where.refused()) {
        // What the list showed was found under the conditions before, which the strip no longer shows.
        dw_browse->clear();
        wf_setbuttons();
        list_queries::showRefusal(where, {dw_date, dw_more});
    } else
        query(where.text);
}

void w_statement::ue_query()
{
    if (!acceptConditions())
        return;
    if (const QString where = askConditions(); !where.isEmpty())
        query(where);
}

void w_statement::query(const QString &where)
{
    m_period = {dw_date->item(periodRow(), "value1").toDate(), dw_date->item(periodRow(), "value2").toDate()};
    is_current_where = where;
    wf_retrieve(where);
}

void w_statement::ue_preprint()
{
    const ValueList &period = dw_browse->lastArguments();
    business::fillPrintCopy(*this, is_funcname + periodText(period.value(0), period.value(1)));
}

void w_statement::ue_printpreview()
{
    business::previewPrintCopy(*this);
}

#include "moc_w_statement.cpp"
