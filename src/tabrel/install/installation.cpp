#include "tabrel/install/installation.h"

#include "platform/core/secrets.h"
#include "quillon/util/string_functions.h"
#include "tabrel/install/private_server.h"

namespace installation {

ConnectOptions connectOptions(const QString &database)
{
    const QString configured = server.value();
    return {.host = configured.isEmpty() ? private_server::socket : configured,
            .port = port.value().toInt(),
            .user = databaseUser.value(),
            .password = databasePassword.value(),
            .database = database,
            // Only an account set keeps the table.
            .commitTokens = !database.isEmpty() && database != centralSchema.value()};
}

std::optional<QString> storedAccountPassword(const QString &typed)
{
    return secrets::encipher(trimSpaces(typed), accountKey.value());
}

} // namespace installation
