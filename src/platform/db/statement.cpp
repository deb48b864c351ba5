#include "platform/db/statement.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

using Type = Value::Type;

constexpr unsigned binaryCharacterSet = 63;
constexpr unsigned bytesPerCharacter = 4;

// Holds one value in the client library's form while the statement runs.
class Parameter
{
public:
    MYSQL_BIND bind(const Value &value)
    {
        switch (value.type()) {
        case Type::Null:
            break;
        case Type::Integer:
            m_integer = value.toInteger();
            return binding(MYSQL_TYPE_LONGLONG, &m_integer);
        case Type::Double:
            m_real = value.toDouble();
            return binding(MYSQL_TYPE_DOUBLE, &m_real);
        case Type::Decimal:
            return bindBytes(MYSQL_TYPE_NEWDECIMAL, value);
        case Type::Text:
            return bindBytes(MYSQL_TYPE_STRING, value);
        case Type::Bytes:
            return bindBytes(MYSQL_TYPE_BLOB, value);
        case Type::Date:
            return bindMoment(MYSQL_TYPE_DATE, value);
        case Type::Time:
            return bindMoment(MYSQL_TYPE_TIME, value);
        case Type::DateTime:
            return bindMoment(MYSQL_TYPE_DATETIME, value);
        }
        return binding(MYSQL_TYPE_NULL, nullptr);
    }

private:
    static MYSQL_BIND binding(enum_field_types type, void *buffer, qsizetype length = 0)
    {
        MYSQL_BIND result{};
        result.buffer_type = type;
        result.buffer = buffer;
        result.buffer_length = length;
        return result;
    }

    MYSQL_BIND bindBytes(enum_field_types type, const Value &value)
    {
        m_bytes = value.toBytes();
        // The library only reads a parameter, and data() would copy a shared array.
        return binding(type, const_cast<char *>(m_bytes.constData()), m_bytes.size());
    }

    // Without the fraction of a second: the column drops it, and the row would no longer match the value.
    MYSQL_BIND bindMoment(enum_field_types type, const Value &value)
    {
        const QDate date = value.toDate();
        const QTime time = value.toTime();
        m_moment.year = date.year();
        m_moment.month = date.month();
        m_moment.day = date.day();
        m_moment.hour = time.hour();
        m_moment.minute = time.minute();
        m_moment.second = time.second();
        return binding(type, &m_moment);
    }

    qint64 m_integer = 0;
    double m_real = 0;
    MYSQL_TIME m_moment{};
    QByteArray m_bytes;
};

bool isStorable(const Value &value)
{
    const auto *real = value.getIf<double>();
    return !real || std::isfinite(*real);
}

ResultColumn describe(const MYSQL_FIELD &field)
{
    const Type type = valueTypeOf(field);
    const unsigned long length = type == Type::Text ? field.length / bytesPerCharacter : field.length;
    return {.name = QString::fromUtf8(field.name),
            .table = QString::fromUtf8(field.org_table),
            .original = QString::fromUtf8(field.org_name),
            .type = type,
            .length = int(std::min<unsigned long>(length, INT_MAX)),
            .scale = type == Type::Decimal ? int(field.decimals) : 0};
}

} // namespace

Statement::Statement(MYSQL *connection) : m_connection(connection), m_handle(mysql_stmt_init(connection))
{
    if (!m_handle)
        throw std::bad_alloc();
}

Statement::~Statement()
{
    mysql_stmt_close(m_handle);
}

bool Statement::prepare(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    return mysql_stmt_prepare(m_handle, text.constData(), text.size()) == 0;
}

bool Statement::execute(const ValueList &values)
{
    m_refusal.clear();
    if (const qsizetype marks = mysql_stmt_param_count(m_handle); marks != values.size())
        m_refusal = QString("语句需要 %1 个参数，实际给出 %2 个").arg(marks).arg(values.size());
    else if (!std::all_of(values.begin(), values.end(), isStorable))
        m_refusal = "数值超出范围";
    if (!m_refusal.isEmpty())
        return false;

    QVarLengthArray<Parameter, 32> parameters(values.size());
    QVarLengthArray<MYSQL_BIND, 32> bindings(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        bindings[i] = parameters[i].bind(values[i]);
    return mysql_stmt_bind_param(m_handle, bindings.data()) == 0 && mysql_stmt_execute(m_handle) == 0;
}

bool Statement::discardResults()
{
    // Stored rather than flushed, since flushing would pass over an error among the rows.
    if (mysql_stmt_field_count(m_handle) > 0 &&
        (mysql_stmt_store_result(m_handle) != 0 || mysql_stmt_free_result(m_handle) != 0))
        return false;
    return discardLaterResults();
}

bool Statement::discardLaterResults()
{
    if (!mysql_stmt_more_results(m_handle))
        return true;
    return mysql_stmt_next_result(m_handle) == 0 && discardResults();
}

QList<ResultColumn> Statement::columns() const
{
    QList<ResultColumn> result;
    for (const MYSQL_FIELD &field : fieldsOf(*this))
        result << describe(field);
    return result;
}

DbError Statement::error() const
{
    if (!m_refusal.isEmpty())
        return {DbError::general, m_refusal};
    // The library leaves an error that arrives among the rows on the connection.
    if (mysql_stmt_errno(m_handle) == 0)
        return DbError::reported(int(mysql_errno(m_connection)),
                                 QString::fromUtf8(mysql_error(m_connection)));
    return DbError::reported(int(mysql_stmt_errno(m_handle)), QString::fromUtf8(mysql_stmt_error(m_handle)));
}

std::span<const MYSQL_FIELD> fieldsOf(const Statement &statement)
{
    return {mariadb_stmt_fetch_fields(statement.handle()), mysql_stmt_field_count(statement.handle())};
}

Value::Type valueTypeOf(const MYSQL_FIELD &field)
{
    switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        return Type::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return Type::Decimal;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return Type::Double;
    case MYSQL_TYPE_DATE:
        return Type::Date;
    case MYSQL_TYPE_TIME:
        return Type::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return Type::DateTime;
    case MYSQL_TYPE_NULL:
    case MYSQL_TYPE_JSON:
        return Type::Text;
    default:
        return field.charsetnr == binaryCharacterSet ? Type::Bytes : Type::Text;
    }
}
