#pragma once

#include "platform/core/settings.h"
#include "platform/db/transaction.h"

#include <optional>

// The settings that the installer and the login windows share.
namespace installation {

inline constexpr Setting server{"database", "server"};
inline constexpr Setting port{"database", "port", "3306", 1, 65535};
inline constexpr Setting centralSchema{"database", "central_schema", "vrn"};
inline constexpr Setting databaseUser{"database", "user", "dba"};
inline constexpr Setting databasePassword{"database", "password", "qmt@7341kzp"};

inline constexpr Setting accountKey{"login", "account_key", "韩青岚@江陵@6158"};
inline constexpr Setting rememberedPasswordKey{"login", "remembered_password_key", "柳远舟@白鹭@4713"};
inline constexpr Setting initialOperatorPassword{"login", "initial_operator_password", "683"};

// To that database as the database user: on the configured server, or else on the private one that
// scripts/run keeps in the program folder. Commits carry tokens in an account set, and in the central schema
// once it is known to have its table commit_token.
ConnectOptions connectOptions(const QString &database);

// The central schema of that name has its table commit_token, as the sign-in has found.
void noteCentralTokens(const QString &central);

// The tables of the central schema that installations made before them lack, made where they are missing,
// in the current database, by the statements of their files in db/. A schema that has them all is not
// changed, so that a user who may not create tables there goes on.
[[nodiscard]] bool addLaterCentralTables(Transaction &db);

// What user_tbl.pwd holds for a typed password. Blanks around the password do not count.
std::optional<QString> storedAccountPassword(const QString &typed);

} // namespace installation
