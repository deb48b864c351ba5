#pragma once

#include "quillon/passwords/password_dialog.h"

// Changes the password of the online account, while sqlca is on the central schema.
class w_pwdmodify_acc : public PasswordDialog
{
    Q_OBJECT

public:
    w_pwdmodify_acc();

protected:
    std::optional<bool> isPresentPassword(const QString &typed) const override;
    bool writePassword(const QString &typed) const override;
    void passwordStored(const QString &typed) override;
    void passwordNotKnown() override;
};
