#include "tabrel/login/w_pwdmodify_acc.h"

#include "context/context.h"
#include "platform/data/row_store.h"
#include "platform/ui/dialogs.h"
#include "quillon/util/string_functions.h"
#include "tabrel/install/installation.h"
#include "tabrel/login/remembered_password.h"

REGISTER_WINDOW(w_pwdmodify_acc);

w_pwdmodify_acc::w_pwdmodify_acc() : PasswordDialog("d_pwdmodify_acc", context().gs_account) {}

std::optional<bool> w_pwdmodify_acc::isPresentPassword(const QString &typed) const
{
    const Value stored = installation::storedAccountPassword(typed);
    if (f_str_isnull(stored))
        return false;
    const Retrieved found = RowStore("d_user_check", &sqlca()).retrieve({context().gs_account, stored});
    if (found.failed())
        return std::nullopt;
    return found.any();
}

bool w_pwdmodify_acc::writePassword(const QString &typed) const
{
    const Value stored = installation::storedAccountPassword(typed);
    return !f_str_isnull(stored) &&
           sqlca().execute("update user_tbl set pwd = ? where user_no = ?", {stored, context().gs_account});
}

// A remembered password follows the account's, so that the next start does not sign in with the old one.
void w_pwdmodify_acc::passwordStored(const QString &typed)
{
    if (remembered_password::of(context().gs_account))
        remembered_password::keep(context().gs_account, trimSpaces(typed));
}

// Which of the two passwords now signs in is not known, and neither may be filled in at the next start.
void w_pwdmodify_acc::passwordNotKnown()
{
    if (!remembered_password::of(context().gs_account))
        return;
    remembered_password::forget();
    dialogs::message("提示:", "记住的密码已经清除，下次登录时请输入密码。");
}

#include "moc_w_pwdmodify_acc.cpp"
