#include "support/test_database.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

ConnectOptions testServerOptions()
{
    const QString socket = qEnvironmentVariable("TABREL_TEST_SOCKET");
    if (socket.isEmpty())
        throw std::runtime_error("TABREL_TEST_SOCKET names no database server; use scripts/test");
    return {.host = socket, .user = "root", .timeoutSeconds = 30};
}

TestDatabase::TestDatabase(const ConnectOptions &server) : m_options(server)
{
    m_options.database = "t" + QString::number(QRandomGenerator::system()->generate64(), 36);
    if (!m_db.connect(server) ||
        !m_db.executeImmediate("create database " + name() + " character set utf8mb4") ||
        !m_db.connect(m_options))
        throw std::runtime_error("no test database: " + m_db.error().text.toStdString());
}

TestDatabase::~TestDatabase()
{
    // A connection that the test left in a transaction would hold the drop up.
    if (!m_db.connect(m_options))
        return;
    const auto others = m_db.selectAll(
        "select id from information_schema.processlist where db = ? and id <> connection_id()", {name()});
    for (const ValueList &session : others.value_or(QList<ValueList>()))
        std::ignore = m_db.executeImmediate("kill " + session[0].toText());
    std::ignore = m_db.executeImmediate("drop database " + name());
}

void TestDatabase::run(const QString &sql, const ValueList &values)
{
    if (!(values.isEmpty() ? m_db.executeImmediate(sql) : m_db.execute(sql, values)) || !m_db.commit())
        ADD_FAILURE() << sql.toStdString() << "\n" << m_db.error().text.toStdString();
}

Value TestDatabase::value(const QString &sql, const ValueList &values)
{
    const SingleRow row = m_db.selectRow(sql, values);
    if (row.failed())
        ADD_FAILURE() << sql.toStdString() << "\n" << m_db.error().text.toStdString();
    return row[0];
}
