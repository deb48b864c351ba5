#pragma once

#include "quillon/passwords/password_dialog.h"

// Changes the password of the operator who is signed in.
class w_pwdmodify : public PasswordDialog
{
    Q_OBJECT

public:
    w_pwdmodify();

protected:
    std::optional<bool> isPresentPassword(const QString &typed) const override;
    bool writePassword(const QString &typed) const override;
};
