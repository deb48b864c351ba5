#pragma once

#include <QString>

#include <optional>

// The online account's password that the sign-in fills in when 记住密码 was ticked, kept enciphered in
// config.ini with the account that it belongs to.
namespace remembered_password {

// The account is written either way; without a password, one that was remembered is forgotten.
void keep(const QString &account, const std::optional<QString> &password);
// Nothing when none is remembered, or when it cannot be read.
std::optional<QString> of(const QString &account);
void forget();

} // namespace remembered_password
