#pragma once

#include "quillon/sheets/conditions/date_presets.h"
#include "quillon/sheets/conditions/w_cx_base.h"

// The statements: 送货单列表, 收款单列表, 销售对账单 and 应收明细表. The first comma field of the function's
// parameter names the definition of the list, which is retrieved with the first and the last day of the
// period; the function's id is its document kind. A statement opens on the current month.
class w_statement : public w_cx_base
{
    Q_OBJECT

public:
    w_statement();

    void ue_preopen() override;
    void wf_initial_cx() override;
    void ue_initial_cx() override;

    void ue_query() override;
    void ue_preprint() override;
    void ue_print() override { w_onedw_parent::ue_print(); }
    void ue_printpreview() override;

protected:
    ValueList listArguments() const override { return {m_period.first, m_period.last}; }

private:
    int periodRow() const { return dw_date->findValue("col_en", "bill_date"); }
    void queryAsShown();
    void query(const QString &where);

    date_presets::Range m_period; // of is_current_where
};
