/*
 * Runs a prepared statement through the MariaDB client library: it turns values into parameter
 * bindings, drops results that nobody fetches and describes the columns. A call goes from
 * prepare() to execute(), and then the results have to be read or discarded before the connection
 * can take another command. The bindings point into buffers of the statement and into the caller's
 * parameters, so these must stay in place until the library has sent them. Failures come back as
 * false, and error() then tells the cause.
 */
#include "platform/db/statement.h"

#include "platform/core/encodings.h"
#include "platform/db/sql_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Type = Value::Type;

constexpr unsigned binaryCharacterSet = 63;
constexpr unsigned bytesPerCharacter = 4;

// Room in the statement's buffer for what a value is sent as.
qsizetype roomFor(const Value &value)
{
    // A UTF-16 unit takes at most three bytes in UTF-8; a surrogate pair takes four for its two
    // units. The other kinds need no room here, being sent from m_numbers or from the values
    // themselves.
    if (const auto *text = value.getIf<QString>())
        return 3 * text->size();
    return value.type() == Type::Decimal ? sql::decimalRoom : 0;
}

// No length pointer is set, so the library takes buffer_length as the length of the data. The
// buffer is not copied and has to live until the execution is over.
MYSQL_BIND binding(enum_field_types type, const void *buffer = nullptr, qsizetype length = 0)
{
    MYSQL_BIND result{};
    result.buffer_type = type;
    // The library only reads a parameter.
    result.buffer = const_cast<void *>(buffer);
    result.buffer_length = length;
    return result;
}

// Without the fraction of a second: the column drops it, and the row would no longer match the value.
MYSQL_TIME momentOf(const Value &value)
{
    const QDate date = value.toDate();
    const QTime time = value.toTime();
    // Zeroed first, so the sign and the fraction of a second stay at zero.
    MYSQL_TIME moment{};
    moment.year = date.year();
    moment.month = date.month();
    moment.day = date.day();
    moment.hour = time.hour();
    moment.minute = time.minute();
    moment.second = time.second();
    return moment;
}

// Refuses infinities and NaN, which a DOUBLE column cannot hold. Values of other types pass.
bool isStorable(const Value &value)
{
    const auto *real = value.getIf<double>();
    return !real || std::isfinite(*real);
}

std::string_view textOf(const char *name)
{
    // A view made from a null pointer would be undefined behaviour.
    return name ? std::string_view(name) : std::string_view();
}

ResultColumn describe(const MYSQL_FIELD &field)
{
    const Type type = valueTypeOf(field);
    // The server counts a text's length in bytes, at four a character here: 80 bytes become 20
    // characters. A LONGBLOB's 4,294,967,295 bytes do not fit an int and are cut to INT_MAX below.
    const unsigned long length = type == Type::Text ? field.length / bytesPerCharacter : field.length;
    return {.name = QString::fromUtf8(field.name),
            .table = QString::fromUtf8(field.org_table),
            .original = QString::fromUtf8(field.org_name),
            .type = type,
            .length = int(std::min<unsigned long>(length, INT_MAX)),
            .scale = type == Type::Decimal ? int(field.decimals) : 0};
}

} // namespace

// The handle is null when memory runs out. The destructor does not run after the throw, so it
// meets no null handle.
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

// Checks the values, lays them out in the statement's buffers, binds them and runs the statement.
// A false result comes either from a refusal here, before anything is sent, or from the library.
bool Statement::execute(const Parameters &parameters)
{
    const ValueList &values = parameters.values();
    m_refusal.clear();
    // The library reads as many bindings as the statement has marks, so a shorter list would have
    // it read past the end of the array.
    if (const qsizetype marks = mysql_stmt_param_count(m_handle); marks != values.size())
        m_refusal = QString("语句需要 %1 个参数，实际给出 %2 个").arg(marks).arg(values.size());
    else if (!std::all_of(values.begin(), values.end(), isStorable))
        m_refusal = "数值超出范围";
    if (!m_refusal.isEmpty())
        return false;

    // Texts and decimals go side by side into one buffer, which the statement keeps for its next run, and
    // bytes are sent from the values themselves: a statement of many rows makes no string of each value.
    qsizetype room = 0;
    // The whole room is reserved before the first value is written, because a buffer that grew
    // later would move and leave the earlier bindings pointing at freed memory.
    for (const Value &value : values)
        room += roomFor(value);
    m_buffer.resize(size_t(room) + 1); // never a null pointer, which an empty text would not be
    // Sized before the loop for the same reason, as bindings hold the addresses of these numbers.
    m_numbers.resize(size_t(values.size()));
    m_bindings.resize(size_t(values.size()));
    char *free = m_buffer.data();
    auto text = parameters.texts().begin();
    for (qsizetype i = 0; i < values.size(); ++i) {
        const Value &value = values[i];
        Number &number = m_numbers[size_t(i)];
        MYSQL_BIND &bound = m_bindings[size_t(i)];
        // A text given as UTF-8 stands as a null among the values, so it has to be caught before
        // the switch would bind it as NULL. It is sent from the parameters' own storage and takes
        // no room in the buffer. One iterator is enough, since the texts come in the order of
        // their marks.
        if (text != parameters.texts().end() && text->at == i) {
            const std::string_view utf8 = parameters.utf8(*text++);
            bound = binding(MYSQL_TYPE_STRING, utf8.data(), qsizetype(utf8.size()));
            continue;
        }
        switch (value.type()) {
        case Type::Null:
            bound = binding(MYSQL_TYPE_NULL);
            break;
        case Type::Integer:
            number.integer = *value.getIf<qint64>();
            bound = binding(MYSQL_TYPE_LONGLONG, &number.integer);
            break;
        case Type::Double:
            number.real = *value.getIf<double>();
            bound = binding(MYSQL_TYPE_DOUBLE, &number.real);
            break;
        case Type::Decimal: {
            // The exchange moves `free` to the end of what was written and gives back the old
            // start, so the difference is the length: "-12.50" moves it by 6.
            char *const first = std::exchange(free, sql::writeDigits(free, *value.getIf<Decimal>()));
            bound = binding(MYSQL_TYPE_NEWDECIMAL, first, free - first);
            break;
        }
        case Type::Text: {
            char *const first = std::exchange(free, encodings::writeUtf8(free, *value.getIf<QString>()));
            bound = binding(MYSQL_TYPE_STRING, first, free - first);
            break;
        }
        case Type::Bytes: {
            const QByteArray &bytes = *value.getIf<QByteArray>();
            bound = binding(MYSQL_TYPE_BLOB, bytes.constData(), bytes.size());
            break;
        }
        case Type::Date:
        case Type::Time:
        case Type::DateTime:
            number.moment = momentOf(value);
            bound = binding(value.type() == Type::Date   ? MYSQL_TYPE_DATE
                            : value.type() == Type::Time ? MYSQL_TYPE_TIME
                                                         : MYSQL_TYPE_DATETIME,
                            &number.moment);
            break;
        }
    }
    // An empty vector may have a null pointer for its data, so a statement without marks gets this
    // unused binding instead.
    MYSQL_BIND none{};
    const bool ok = mysql_stmt_bind_param(m_handle, values.isEmpty() ? &none : m_bindings.data()) == 0 &&
                    mysql_stmt_execute(m_handle) == 0;
    // A statement that took a very long text does not hold its room until it ends.
    constexpr size_t keptRoom = size_t(1) << 20;
    if (m_buffer.capacity() > keptRoom)
        m_buffer = {};
    return ok;
}

bool Statement::discardResults()
{
    // Stored rather than flushed, since flushing would pass over an error among the rows.
    if (mysql_stmt_field_count(m_handle) > 0 &&
        (mysql_stmt_store_result(m_handle) != 0 || mysql_stmt_free_result(m_handle) != 0))
        return false;
    // This and discardLaterResults() call each other, one result deeper each time, until none is
    // left or one fails. A CALL with two selects passes through both sets of rows and then the
    // closing status, which has no columns.
    return discardLaterResults();
}

bool Statement::discardLaterResults()
{
    if (!mysql_stmt_more_results(m_handle))
        return true;
    // An error can come with any later result, so success means that all of them arrived.
    return mysql_stmt_next_result(m_handle) == 0 && discardResults();
}

// A statement that runs again mostly gives the same columns, which are then not described again.
QList<ResultColumn> Statement::columns() const
{
    const std::span<const MYSQL_FIELD> fields = fieldsOf(*this);
    const auto same = [](const MYSQL_FIELD &field, const Described &known) {
        return field.type == known.type && field.charsetnr == known.characterSet &&
               field.length == known.length && field.decimals == known.decimals &&
               known.name == textOf(field.name) && known.table == textOf(field.org_table) &&
               known.original == textOf(field.org_name);
    };
    // The sizes are compared first, since std::equal with one end would read past a shorter
    // m_described.
    if (fields.size() == m_described.size() &&
        std::equal(fields.begin(), fields.end(), m_described.begin(), same))
        return m_columns;
    m_columns.clear();
    m_described.clear();
    for (const MYSQL_FIELD &field : fields) {
        m_columns << describe(field);
        // The names are copied, because a MYSQL_FIELD merely points to text that the client
        // library owns.
        m_described.push_back({field.type, field.charsetnr, field.length, field.decimals,
                               std::string(textOf(field.name)), std::string(textOf(field.org_table)),
                               std::string(textOf(field.org_name))});
    }
    return m_columns;
}

DbError Statement::error() const
{
    // A refused execution never reached the library, whose error state then says nothing about it,
    // so the refusal goes first.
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
    // The span borrows the library's own array and does not outlive the statement's handle.
    return {mariadb_stmt_fetch_fields(statement.handle()), mysql_stmt_field_count(statement.handle())};
}

// Chooses the type in which a column's values are held. An integer's sign is not part of the
// answer; the cursor takes it from the field's flags.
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
    // A column of bare NULLs counts as text, so no column has the type Null. JSON has a case of
    // its own, as the default would judge it by its character set.
    case MYSQL_TYPE_NULL:
    case MYSQL_TYPE_JSON:
        return Type::Text;
    default:
        // The protocol has the same type codes for VARCHAR and VARBINARY, and for TEXT and BLOB;
        // the character set tells them apart.
        return field.charsetnr == binaryCharacterSet ? Type::Bytes : Type::Text;
    }
}
