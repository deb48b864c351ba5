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
    for (const auto &[key, value] : mysqlSourceValues(as_db_name))
        data_sources::set(as_db_name, key, value);
}

bool connectToDatabase(const QString &database)
{
    f_regedit_odbc(database);
    const ConnectOptions options = installation::connectOptions(database);
    // A read-only folder or a damaged store takes no source, but the settings say all that is needed.
    return data_sources::exists(database) ? sqlca().connectSource(database, options)
                                          : sqlca().connect(options);
}

bool connectToCentralSchema()
{
    return connectToDatabase(installation::centralSchema.value());
}
