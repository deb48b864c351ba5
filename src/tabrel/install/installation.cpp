/*
 * Builds database logins from the settings, completes the central schema and enciphers account
 * passwords. Whether commits carry tokens is decided when connectOptions is called. For the
 * central schema that depends on the name last given to noteCentralTokens, so options built before
 * that call go without them.
 */
#include "tabrel/install/installation.h"

#include "platform/core/secrets.h"
#include "platform/db/sql_text.h"
#include "quillon/util/string_functions.h"
#include "tabrel/install/private_server.h"

#include <QFile>

namespace installation {
namespace {

QString &centralWithTokens()
{
    // One value for the whole program, empty until noteCentralTokens sets it.
    static QString central;
    return central;
}

struct LaterTable {
    const char *name;
    const char *file; // in db/
};

// commit_token is the template of the sets' table as well.
constexpr LaterTable laterCentralTables[] = {{"commit_token", "06_commit_token.sql"}};

bool runFile(Transaction &db, const QString &name)
{
    QFile file(":/db/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList statements = sql::statements(QString::fromUtf8(file.readAll()));
    // Stops at the first statement that fails; those before it have been run by then.
    return std::ranges::all_of(statements,
                               [&](const QString &statement) { return db.executeImmediate(statement); });
}

} // namespace

ConnectOptions connectOptions(const QString &database)
{
    const QString configured = server.value();
    const QString central = centralSchema.value();
    return {.host = configured.isEmpty() ? private_server::socket : configured,
            .port = port.value().toInt(),
            .user = databaseUser.value(),
            .password = databasePassword.value(),
            .database = database,
            .commitTokens = !database.isEmpty() && (database != central || database == centralWithTokens())};
}

void noteCentralTokens(const QString &central)
{
    centralWithTokens() = central;
}

bool addLaterCentralTables(Transaction &db)
{
    ValueList names;
    for (const LaterTable &table : laterCentralTables)
        names << QString(table.name);
    // The names are put in lower case because the comparison with the list below is exact.
    const auto present = db.selectAll("select lower(table_name) from information_schema.tables"
                                      " where table_schema = database() and table_name in (" +
                                          QStringList(names.size(), "?").join(", ") + ")",
                                      names);
    // A failed query is not taken for an empty list, which would run the files of tables that
    // exist.
    if (!present)
        return false;
    return std::ranges::all_of(laterCentralTables, [&](const LaterTable &table) {
        return present->contains(ValueList{QString(table.name)}) || runFile(db, table.file);
    });
}

std::optional<QString> storedAccountPassword(const QString &typed)
{
    // Without a value the enciphering has failed, and addAccount then stops before it writes a
    // row.
    return secrets::encipher(trimSpaces(typed), accountKey.value());
}

} // namespace installation
