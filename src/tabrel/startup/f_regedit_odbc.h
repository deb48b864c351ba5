#pragma once

#include <QList>
#include <QString>

// The data sources of the central schema and the account sets, each named as its database.

using SourceValues = QList<std::pair<QString, QString>>;

SourceValues mysqlSourceValues(const QString &database);
void f_regedit_odbc(const QString &as_db_name);

// Both register the source and move sqlca to it. After a failure sqlca is not connected, unless the server
// was lost or silent: then it is on that database, and its next statement connects. The central schema's
// commits carry tokens once it is known to have their table.
bool connectToDatabase(const QString &database);
bool connectToCentralSchema();
