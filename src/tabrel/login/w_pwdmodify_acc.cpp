#include "tabrel/login/w_pwdmodify_acc.h"

#include "context/context.h"
#include "platform/data/row_store.h"
#include "quillon/util/string_functions.h"
#include "tabrel/install/installation.h"

REGISTER_WINDOW(w_pwdmodify_acc);

w_pwdmodify_acc::w_pwdmodify_acc() : PasswordDialog("d_pwdmodify_acc", context().gs_account) {}

std::optional<bool> w_pwdmodify_acc::isPresentPassword(const QString &typed) const
{
    const Value stored = installation::storedAccountPassword(typed);
    if (f_str_isnull(stored))
        return false;
    const int found = RowStore("d_user_check", &sqlca()).retrieve({context().gs_account, stored});
    if (found < 0)
        return std::nullopt;
    return found > 0;
}

bool w_pwdmodify_acc::writePassword(const QString &typed) const
{
    const Value stored = installation::storedAccountPassword(typed);
    return !f_str_isnull(stored) &&
           sqlca().execute("update user_tbl set pwd = ? where user_no = ?", {stored, context().gs_account});
}

#include "moc_w_pwdmodify_acc.cpp"
