#pragma once

#include "platform/ui/window.h"

class DataView;

// Takes the old password and a new one twice, checks them, and stores the new one through sqlca.
class PasswordDialog : public Window
{
    Q_OBJECT

public:
    DataView *dw_pwdmodify;

    Q_INVOKABLE virtual void ue_ok();

protected:
    PasswordDialog(const QString &form, const QString &user);

    // Null when the stored one cannot be read: sqlca().error() says why.
    virtual std::optional<bool> isPresentPassword(const QString &typed) const = 0;
    // Without committing.
    [[nodiscard]] virtual bool writePassword(const QString &typed) const = 0;

    // Where the new password is known to be stored, and where that is not known.
    virtual void passwordStored(const QString &) {}
    virtual void passwordNotKnown() {}

    bool closeQuery() override;

private:
    struct Objection {
        QString text;
        QString column; // the field to type again
    };

    bool holdsTyping() const;
    std::optional<Objection> objection() const;
    void offerAgain(const QString &column);
    void failed();

    bool m_foundStored = false; // after a lost answer
    bool m_settled = false;     // stored, or told that whether it was is not known
    bool m_leaving = false;     // by 取消
};
