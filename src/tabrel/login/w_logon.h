#pragma once

#include "quillon/lists/dw_keysearch.h"
#include "tabrel/login/login_window.h"
#include "tabrel/startup/connection_routines.h"

// Signs an operator of the chosen account set in, and fixes the run's scale factors. It closes with "Y"
// or "N".
class w_logon : public LoginWindow, public ConnectionRoutines
{
    Q_OBJECT

public:
    w_logon();

    // These two write the source of a local SQL Anywhere engine.
    void of_regpublic() const;
    void of_reglocal(const QString &as_dbfile) const;

protected:
    void opened() override;
    bool ue_logon() override;
    QString successResult() const override { return "Y"; }

private:
    void addKeyButtons();
    void setScaleFactors();
    const RowStore &idwc_user() const { return *dw_logon->dropDownList("userid"); }
    int operatorRow(const QString &code) const;
    DataView::ItemAnswer checkEntry(const QString &column, const QString &text);
    bool refuse(const QString &reason);
    static void hashClearPassword(const QString &code, const QString &stored, const QString &typed);
    void admit(int row);
};
