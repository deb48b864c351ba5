#pragma once

#include "platform/core/settings.h"
#include "platform/db/transaction.h"

#include <optional>

// The settings that the installer and the login windows share.
namespace installation {

inline constexpr Setting server{"database", "server"};
inline constexpr Setting port{"database", "port", "3306"};
inline constexpr Setting centralSchema{"database", "central_schema", "vrn"};
inline constexpr Setting databaseUser{"database", "user", "dba"};
inline constexpr Setting databasePassword{"database", "password", "qmt@7341kzp"};

inline constexpr Setting accountKey{"login", "account_key", "韩青岚@江陵@6158"};
inline constexpr Setting rememberedPasswordKey{"login", "remembered_password_key", "柳远舟@白鹭@4713"};
inline constexpr Setting initialOperatorPassword{"login", "initial_operator_password", "683"};

// To that database as the database user: on the configured server, or else on the private one that
// scripts/run keeps in the program folder.
ConnectOptions connectOptions(const QString &database);

// What user_tbl.pwd holds for a typed password. Blanks around the password do not count.
std::optional<QString> storedAccountPassword(const QString &typed);

} // namespace installation
