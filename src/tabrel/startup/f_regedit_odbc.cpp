#include "tabrel/startup/f_regedit_odbc.h"

#include "context/context.h"
#include "platform/core/data_sources.h"
#include "platform/core/paths.h"
#include "tabrel/install/installation.h"

SourceValues mysqlSourceValues(const QString &database)
{
    return {{"Database", database}, {"Driver", paths::programFolder() + "/myodbc8a.dll"}, {"port", "3306"}};
}

void f_regedit_odbc(const QString &as_db_name)
{
    data_sources::set(as_db_name, mysqlSourceValues(as_db_name));
}

bool connectToDatabase(const QString &database)
{
    f_regedit_odbc(database);
    const ConnectOptions options = installation::connectOptions(database);
    // A read-only folder or a damaged store takes no source, but the settings say all that is needed.
    return data_sources::exists(database) ? sqlca().connectSource(database, options)
                                          : sqlca().connect(options);
}

// The first connection of a run finds out whether the schema keeps commit tokens, and makes their table where
// the database user may: an installation made before them lacks it until its next install. Without it the
// commits there carry none, and a lost answer stays not known.
bool connectToCentralSchema()
{
    const QString central = installation::centralSchema.value();
    const bool withTokens = installation::connectOptions(central).commitTokens;
    if (!connectToDatabase(central))
        return false;
    if (withTokens || !installation::addLaterCentralTables(sqlca()))
        return true;
    installation::noteCentralTokens(central);
    return connectToDatabase(central);
}
