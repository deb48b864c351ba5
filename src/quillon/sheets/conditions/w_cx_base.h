#pragma once

#include "quillon/sheets/category/w_lb_base.h"
#include "quillon/sheets/conditions/condition_lists.h"

class Button;
class ConditionLookup;

// The base of the query functions: the text and date conditions of a document kind above the result list.
// A descendant gives dw_browse its definition and sets il_bill_xh in ue_preopen.
class w_cx_base : public w_lb_base
{
    Q_OBJECT

    ConditionLists m_conditions;

public:
    w_cx_base();

    dw_keysearch *const dw_more;
    dw_keysearch *const dw_date;
    Button *const cb_1; // accepts what has been typed; the query itself is ue_query
    ConditionLookup *lookup;

    RowStore *idwc_cx = nullptr; // a descendant's drop-down over columnset_tbl, for the columns to query
    s_cx_base is_cx_base;
    QString is_last_column; // Tab and Enter do not leave this column of dw_more

    void ue_preopen() override {}
    void ue_postopen() override;
    Q_INVOKABLE virtual void ue_initial_cx() {}
    virtual void wf_initial_cx();
    void wf_cxdw_retrieve(const QString &as_where);

    // --- Commands
    void ue_query() override;
    void ue_refresh() override
    {
        dw_browse->retrieveListsAgain();
        wf_retrieve(is_current_where);
    }
    void ue_setcolumn() override;
    void ue_savecolumn() override { wf_savecolumn(); }
    void ue_edit() override { dw_browse->ue_edit(); }
    void ue_print() override {}
    // Without a condition, it asks first.
    void wf_retrieve(const QString &as_where);

    // --- Filling in conditions
    Q_INVOKABLE virtual void ue_showcx_detail();
    Q_INVOKABLE virtual int ue_retrieve();
    // A value was taken from the lookup list or a picker.
    virtual void ue_itemchanged(const QString & /*as_col*/, const QString & /*data*/) {}
    virtual void ue_itemchanged2(int row, const QString &as_col, const QString &data);
    virtual void wf_set_tip(const QString & /*dwoname*/, const QString & /*as_tbl*/,
                            const QString & /*as_data*/, int /*row*/)
    {}

protected:
    void resized(int width, int height) override;

    // False, with the focus there, when a typed value is refused.
    bool acceptConditions();
    // The query dialog's answer; empty when it was cancelled.
    QString askConditions();
    virtual ValueList listArguments() const { return {}; }

private:
    void connectConditionGrid();
    void connectDateStrip();
    void arrange();
};
