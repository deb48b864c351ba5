#pragma once

#include "tabrel/login/login_window.h"

class Label;

// The first window of a run. It connects to the central schema, checks the program's version and signs
// the online account in. It closes with that account, or with "N".
class w_testuser_longin : public LoginWindow
{
    Q_OBJECT

public:
    w_testuser_longin();

    Label *st_1;

    Q_INVOKABLE virtual void ue_postopen();

protected:
    bool ue_logon() override;
    QString successResult() const override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fillForm();

    bool m_painted = false;
    std::optional<QString> m_remembered; // while the field may still hold it
};
