#pragma once

#include "quillon/sheets/list/w_onedw_parent.h"

// A list sheet with an editable list beside a tree. A descendant calls wf_createtv() and builds the levels
// under the root in wf_createtv_otherlevel().
class w_tree_dw_base : public w_onedw_parent
{
    Q_OBJECT

public:
    w_tree_dw_base();

    RowStore ds_2, ds_3, ds_4;
    Event<int()> ue_rowinsertbefore{[] { return 1; }}; // any other answer stops an append

    virtual void wf_createtv();
    virtual int wf_createtv_root(); // gives its handle
    virtual int wf_createtv_otherlevel();
    // Retrieves store 1 (ds_tvitem) to 4 with `as_where` appended to the definition's SELECT as it stands.
    // Gives the row count; -1 on failure and for any other number. The key column is taken and not used.
    int wf_get_dsdata(int ai_ds_xh, const QString &as_dataobject, const QString &as_where,
                      const QString &as_keycol = {});
    virtual bool wf_settitle() { return true; }
    void wf_setbuttons() override;
    void ue_restoreformat() override; // offers to save the rows that it is about to drop

protected:
    bool closeQuery() override;

private:
    void appendRow();
};
