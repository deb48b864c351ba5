/*
 * Gives tests their connections to a database server and databases of their own. The environment
 * names the server; TestConnection runs statements on it and turns their errors into test
 * failures, while a failed connection throws. TestDatabase creates a randomly named database
 * before its base connects to it, and drops it in its destructor.
 */
#include "support/test_database.h"
#include "support/outcomes.h"

#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

ConnectOptions testServerOptions()
{
    // An unset variable and an empty one are treated alike: both throw.
    const QString socket = qEnvironmentVariable("TABREL_TEST_SOCKET");
    if (socket.isEmpty())
        throw std::runtime_error("TABREL_TEST_SOCKET names no database server; use scripts/test");
    return {.host = socket, .user = "root", .timeoutSeconds = 30};
}

ConnectOptions testServerOptions(const QString &database)
{
    ConnectOptions options = testServerOptions();
    options.database = database;
    return options;
}

void requireSuccess(const Transaction &db, bool succeeded)
{
    if (!succeeded)
        throw std::runtime_error("test database: " + db.error().text.toStdString());
}

TestConnection::TestConnection(const ConnectOptions &options) : m_options(options)
{
    requireSuccess(m_db, m_db.connect(options));
}

void TestConnection::run(const QString &sql, const ValueList &values)
{
    // The commit is reached only when the statement succeeded. Without values the statement goes
    // through executeImmediate().
    if (!(values.isEmpty() ? m_db.executeImmediate(sql) : m_db.execute(sql, values)) ||
        !isStored(m_db.commit()))
        ADD_FAILURE() << sql.toStdString() << "\n" << m_db.error().text.toStdString();
}

Value TestConnection::value(const QString &sql, const ValueList &values)
{
    const SingleRow row = m_db.selectRow(sql, values);
    if (row.failed())
        ADD_FAILURE() << sql.toStdString() << "\n" << m_db.error().text.toStdString();
    return row[0];
}

QList<ValueList> TestConnection::rows(const QString &sql, const ValueList &values)
{
    const auto found = m_db.selectAll(sql, values);
    if (!found)
        ADD_FAILURE() << sql.toStdString() << "\n" << m_db.error().text.toStdString();
    // After an error the test goes on with an empty list, the failure being recorded already.
    return found.value_or(QList<ValueList>());
}

void TestConnection::load(const QByteArray &script)
{
    QStringList login{"--no-defaults", "--user=" + m_options.user, "--database=" + m_options.database};
    // A host that starts with a slash is the path of a socket, as testServerOptions() gives it.
    login << (m_options.host.startsWith('/') ? "--socket=" + m_options.host : "--host=" + m_options.host);
    if (!m_options.password.isEmpty())
        login << "--password=" + m_options.password;
    QProcess client;
    client.start("mariadb", login);
    client.write(script);
    // Ends the client's input. Without this it would wait for more of the script until the minute
    // below had passed.
    client.closeWriteChannel();
    EXPECT_TRUE(client.waitForFinished(60000));
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
}

void TestConnection::dropDatabase(const QString &database)
{
    // An unreachable server is passed over without a failure, and the database stays.
    if (!m_db.connect(m_options))
        return;
    const auto others = m_db.selectAll(
        "select id from information_schema.processlist where db = ? and id <> connection_id()", {database});
    // The results are ignored, as a session may end by itself between the select and its kill.
    for (const ValueList &session : others.value_or(QList<ValueList>()))
        std::ignore = m_db.executeImmediate("kill " + session[0].toText());
    std::ignore = m_db.executeImmediate("drop database " + database);
}

static ConnectOptions newDatabaseOn(ConnectOptions server)
{
    // In base 36 the number has just digits and lower-case letters, so the name can stand unquoted
    // in the statements: 36 would give "t10".
    const QString name = "t" + QString::number(QRandomGenerator::system()->generate64(), 36);
    TestConnection{server}.run("create database " + name + " character set utf8mb4");
    server.database = name;
    return server;
}

// The argument is evaluated before the base is constructed, so the database exists when the base
// connects to it.
TestDatabase::TestDatabase(const ConnectOptions &server) : TestConnection(newDatabaseOn(server)) {}

TestDatabase::~TestDatabase()
{
    dropDatabase(name());
}
