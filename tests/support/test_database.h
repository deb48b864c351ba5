#pragma once

#include "platform/db/transaction.h"

// How root reaches the server that the tests share, with no database chosen. Throws when none is named.
ConnectOptions testServerOptions();

// An empty database with a unique name and a connection to it. It is dropped at the end.
class TestDatabase
{
public:
    // Throws, and so fails the test, when the server cannot be reached.
    explicit TestDatabase(const ConnectOptions &server = testServerOptions());
    ~TestDatabase();

    Transaction &db() { return m_db; }
    const QString &name() const { return m_options.database; }
    ConnectOptions options() const { return m_options; } // for a further connection

    // Runs one statement on db() and commits. An error fails the test.
    void run(const QString &sql, const ValueList &values = {});
    // The first column of a select's only row, null for no row. An error fails the test.
    Value value(const QString &sql, const ValueList &values = {});

private:
    ConnectOptions m_options;
    Transaction m_db;
};
