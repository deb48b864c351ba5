#pragma once

#include "support/test_database.h"

// An installation of its own on the test server: a central schema and a database user with unique names,
// and one online account. The program folder's settings are pointed at it, so create the temporary program
// folder first. The schema, its account sets and the user go with the object.
class CentralSchema : public TestDatabase
{
public:
    static constexpr const char *account = "admin";
    static constexpr const char *password = "683";

    explicit CentralSchema(const ConnectOptions &server = testServerOptions());
    ~CentralSchema();

    // Makes a complete account set for the account, and gives the name of its database.
    QString addAccountSet(const QString &title = "测试账套");
    // Points the settings of the current program folder at this installation.
    void writeSettings() const;

private:
    ConnectOptions m_server;
};

// Creates those tables in the current database, then all triggers and procedures, then the tables' first
// rows.
void fillAccountSet(Transaction &db, const QString &central, const QStringList &tables);
