#pragma once

#include "platform/db/transaction.h"

// How root reaches the server that the tests share, with no database chosen. Throws when none is named.
ConnectOptions testServerOptions();
// The same, in that database: for a second session beside the program's, as another clerk's.
ConnectOptions testServerOptions(const QString &database);

// A connection to a database, for a test to prepare and inspect it.
class TestConnection
{
public:
    // Throws, and so fails the test, when the server cannot be reached.
    explicit TestConnection(const ConnectOptions &options);

    Transaction &db() { return m_db; }
    const QString &name() const { return m_options.database; }
    ConnectOptions options() const { return m_options; } // for a further connection

    // Runs one statement on db() and commits. An error fails the test, here and in the two below.
    void run(const QString &sql, const ValueList &values = {});
    // The first column of a select's only row, null for no row.
    Value value(const QString &sql, const ValueList &values = {});
    QList<ValueList> rows(const QString &sql, const ValueList &values = {});
    // Runs a script, such as a backup, in that database with the database's own client, as a restore does.
    void load(const QByteArray &script);

protected:
    // Ends the other connections to that database first: one left in a transaction would hold the drop up.
    void dropDatabase(const QString &database);

private:
    ConnectOptions m_options;
    Transaction m_db;
};

// An empty database with a unique name and a connection to it. It is dropped at the end.
class TestDatabase : public TestConnection
{
public:
    explicit TestDatabase(const ConnectOptions &server = testServerOptions());
    ~TestDatabase();
};

// Throws the connection's error unless the step succeeded.
void requireSuccess(const Transaction &db, bool succeeded);
