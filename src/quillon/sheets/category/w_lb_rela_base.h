#pragma once

#include "quillon/sheets/category/w_lb_base.h"
#include "quillon/sheets/conditions/condition_lists.h"

// The category tree beside the list of what is filed under the categories, with a quick query bar and the
// query dialog. Each narrows the list for one retrieval. A descendant gives the list a definition with a
// column lb_bm, and sets il_bill_xh after this class's ue_preopen.
class w_lb_rela_base : public w_lb_base
{
    Q_OBJECT

public:
    w_lb_rela_base();

    DataView *dw_cx; // the quick query bar: col_cx and col_key

    void ue_preopen() override;
    void ue_postopen() override;
    void ue_postresize() override;
    void ue_setcolumn() override;
    void ue_savecolumn() override { wf_savecolumn(); }
    void ue_query() override;
    void ue_edit() override { dw_browse->ue_edit(); }
    void ue_refresh() override
    {
        dw_browse->retrieveListsAgain();
        wf_retrieve(is_current_where);
    }
    Q_INVOKABLE virtual void ue_initial_cx() {} // ends ue_postopen

    // An empty condition does nothing; " " retrieves all rows once the user has agreed.
    void wf_retrieve(const QString &as_where);
    void wf_cxdw_retrieve(const QString &as_where);
    void wf_initial_cx() { m_conditions.retrieve(il_bill_xh); }

protected:
    void runQuickQuery();

    s_cx_base is_cx_base; // the condition lists, in which ue_initial_cx may preset values

private:
    int appendRow();

    ConditionLists m_conditions{this};
};
