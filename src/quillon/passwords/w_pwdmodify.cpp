#include "quillon/passwords/w_pwdmodify.h"

#include "context/context.h"
#include "quillon/passwords/operator_password.h"
#include "quillon/util/string_functions.h"

REGISTER_WINDOW(w_pwdmodify);

w_pwdmodify::w_pwdmodify() : PasswordDialog("d_pwdmodify", context().gs_userid) {}

std::optional<bool> w_pwdmodify::isPresentPassword(const QString &typed) const
{
    if (f_str_isnull(typed))
        return false;
    const SingleRow stored =
        sqlca().selectRow("select pwd from bas_operators where code_operator = ?", {context().gs_userid});
    if (stored.failed())
        return std::nullopt;
    if (stored.noRow())
        return false;
    const bool hasNoPassword = stored[0].isNull();
    return hasNoPassword || isOperatorPassword(typed, stored[0].toText());
}

bool w_pwdmodify::writePassword(const QString &typed) const
{
    return sqlca().execute("update bas_operators set pwd = ? where code_operator = ?",
                           {secrets::hashPassword(typed), context().gs_userid});
}

#include "moc_w_pwdmodify.cpp"
