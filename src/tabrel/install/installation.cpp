#include "tabrel/install/installation.h"

#include "platform/core/secrets.h"
#include "quillon/util/string_functions.h"

namespace installation {

ConnectOptions connectOptions(const QString &database)
{
    // A socket's path may have only 107 bytes. This one fits however long the program folder's name is.
    constexpr auto privateServer = "/proc/self/cwd/database/mysql.sock";
    const QString configured = server.value();
    return {.host = configured.isEmpty() ? privateServer : configured,
            .port = port.value().toInt(),
            .user = databaseUser.value(),
            .password = databasePassword.value(),
            .database = database};
}

std::optional<QString> storedAccountPassword(const QString &typed)
{
    return secrets::encipher(trimSpaces(typed), accountKey.value());
}

} // namespace installation
