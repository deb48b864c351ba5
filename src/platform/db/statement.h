#pragma once

#include "platform/db/parameters.h"
#include "platform/db/transaction.h"

#include <mysql.h>

#include <span>
#include <string>
#include <vector>

// One statement prepared on the server. It does not outlive its connection.
class Statement
{
public:
    explicit Statement(MYSQL *connection);
    ~Statement();
    Q_DISABLE_COPY_MOVE(Statement)

    [[nodiscard]] bool prepare(const QString &sql);
    [[nodiscard]] bool execute(const Parameters &parameters);
    // These read and drop what the server has to send, so that the connection is free again: everything,
    // or the further results that a CALL has behind the rows that were fetched.
    [[nodiscard]] bool discardResults();
    [[nodiscard]] bool discardLaterResults();

    QList<ResultColumn> columns() const;
    DbError error() const;
    MYSQL_STMT *handle() const { return m_handle; }

private:
    MYSQL *m_connection;
    MYSQL_STMT *m_handle;
    QString m_refusal; // why execute() did not reach the server
    // What the parameters of the last execute() were sent from.
    union Number {
        qint64 integer;
        double real;
        MYSQL_TIME moment;
    };
    std::vector<Number> m_numbers;
    std::vector<MYSQL_BIND> m_bindings;
    std::vector<char> m_buffer;
    // What the columns were last described from.
    struct Described {
        enum_field_types type;
        unsigned characterSet;
        unsigned long length;
        unsigned decimals;
        std::string name, table, original;
    };
    mutable std::vector<Described> m_described;
    mutable QList<ResultColumn> m_columns;
};

// The fields of a statement's result, as the client library describes them.
std::span<const MYSQL_FIELD> fieldsOf(const Statement &statement);
Value::Type valueTypeOf(const MYSQL_FIELD &field);
