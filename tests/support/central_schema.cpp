/*
 * Builds a working installation on the test server and fills account sets in it. The constructor
 * points the settings at its schema, then lets the installer make the schema, the database user
 * and one account. addAccountSet() registers a set, creates its database and hands it to
 * fillAccountSet().
 */
#include "support/central_schema.h"
#include "support/outcomes.h"

#include "quillon/frame/set_release.h"
#include "tabrel/account_sets/f_generate_user.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"
#include "tabrel/install/installer.h"

CentralSchema::CentralSchema(const ConnectOptions &server) : TestDatabase(server), m_server(server)
{
    writeSettings();
    Installer installer(server);
    installer.installSchema();
    installer.installDatabaseUser();
    installer.addAccount(account, password);
}

CentralSchema::~CentralSchema()
{
    run("drop user if exists " + name() + "@localhost");
    // Finds the sets by their prefix, xn and the schema's name; the object keeps no list of them.
    for (const ValueList &set : rows("show databases like 'xn" + name() + "%'"))
        dropDatabase(set[0].toText());
}

QString CentralSchema::addAccountSet(const QString &title)
{
    const QString set = "xn" + f_generate_user();
    run("insert into user_database_tbl values (?, ?, ?, '')", {account, set, title});
    Transaction user;
    // One connection serves twice: it creates the database from the central schema, then
    // reconnects to the new one.
    requireSuccess(user, user.connect(installation::connectOptions(name())) &&
                             set_templates::createDatabase(user, set) &&
                             user.connect(installation::connectOptions(set)));
    fillAccountSet(user, name(), set_templates::tables());
    // Marked as finished after the filling, so a set that stopped halfway does not count as
    // complete.
    requireSuccess(user, set_release::mark(user) && set_templates::markFinished(user, set));
    return set;
}

void CentralSchema::writeSettings() const
{
    if (!installation::server.set(m_server.host) || !installation::centralSchema.set(name()) ||
        !installation::databaseUser.set(name()))
        throw std::runtime_error("cannot write the settings");
}

void fillAccountSet(Transaction &db, const QString &central, const QStringList &tables)
{
    for (const QString &table : tables)
        requireSuccess(db, set_templates::createTable(db, central, table));
    const auto routines = set_templates::routines(db, central);
    // An empty optional means that the routines could not be read.
    requireSuccess(db, routines.has_value());
    for (const QString &statement : *routines)
        requireSuccess(db, db.executeImmediate(statement));
    for (const QString &table : tables)
        requireSuccess(db, set_templates::copyRows(db, central, table));
    requireSuccess(db, isStored(db.commit()));
}
