/*
 * Keeps one account with its enciphered password in the boot settings, so that each keep replaces
 * the account before it.
 */
#include "tabrel/login/remembered_password.h"

#include "platform/core/secrets.h"
#include "tabrel/install/installation.h"
#include "tabrel/startup/boot_settings.h"

namespace remembered_password {

void keep(const QString &account, const std::optional<QString> &password)
{
    const std::optional<QString> stored =
        password ? secrets::encipher(*password, installation::rememberedPasswordKey.value()) : std::nullopt;
    // Enciphering that gives nothing is stored like no password at all.
    boot::write("memb_pwd", stored ? "1" : "0");
    boot::write("pwd", stored.value_or(""));
    boot::write("aly_acc", account);
}

std::optional<QString> of(const QString &account)
{
    // Another account's password is never handed out.
    if (boot::read("memb_pwd", "0") != "1" || boot::read("aly_acc") != account)
        return std::nullopt;
    return secrets::decipher(boot::read("pwd"), installation::rememberedPasswordKey.value());
}

void forget()
{
    // The account name stays.
    boot::write("memb_pwd", "0");
    boot::write("pwd", "");
}

} // namespace remembered_password
