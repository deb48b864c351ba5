/*
 * Walks through the rows of an executed statement, with one reusable cell bound for each column. A
 * call of next() has the library write a row into the cells, and the readers convert from there,
 * so what they give belongs to the current row. When the rows end or fail, the cursor lets go of
 * the statement and reports the outcome once through its callback. Until then the statement has to
 * stay alive.
 */
#include "platform/db/statement_cursor.h"

#include "platform/core/clock.h"

#include <QVarLengthArray>

#include <utility>

namespace {

using Type = Value::Type;

// A start for cells of unknown length; fetchLongCells() enlarges those that prove too short.
constexpr size_t initialCellSize = 256;

bool comesAsBytes(Type type)
{
    return type == Type::Text || type == Type::Bytes || type == Type::Decimal;
}

Value decimalValue(std::string_view digits)
{
    const QVarLengthArray<char16_t, 80> text(digits.begin(), digits.end());
    const QStringView view(text.data(), text.size());
    // Digits that Decimal cannot take become a double, which may lose precision but keeps the size
    // of the number.
    const auto number = Decimal::parse(view);
    return number ? Value(*number) : Value(view.toDouble());
}

} // namespace

StatementCursor::StatementCursor(Statement &statement, std::function<void(bool)> finished)
    : m_statement(&statement), m_finished(std::move(finished)), m_columns(statement.columns())
{
    for (const MYSQL_FIELD &field : fieldsOf(statement)) {
        Cell &cell = m_cells.emplace_back();
        cell.type = valueTypeOf(field);
        cell.isUnsigned = field.flags & UNSIGNED_FLAG;
        if (comesAsBytes(cell.type))
            cell.bytes.resize(initialCellSize);
    }
    // Bound after the loop, when the cells have their final addresses. A statement without columns
    // binds nothing, and its first next() ends it as a success.
    m_failed = !m_cells.empty() && !bindCells();
}

StatementCursor::~StatementCursor()
{
    interrupt();
}

void StatementCursor::interrupt()
{
    // The remaining rows are read, because an error among them may have undone the transaction.
    while (next()) {
    }
    // Set after the loop, because finish() sets the flag anew when the rows run out.
    m_failed = true;
}

bool StatementCursor::next()
{
    if (!m_statement)
        return false;
    const int status = m_failed          ? 1
                       : m_cells.empty() ? MYSQL_NO_DATA
                                         : mysql_stmt_fetch(m_statement->handle());
    if (status == 0 || (status == MYSQL_DATA_TRUNCATED && fetchLongCells()))
        return true;
    // Success needs both the regular end of the rows and the later results of a CALL read without
    // an error.
    finish(status == MYSQL_NO_DATA && m_statement->discardLaterResults());
    return false;
}

bool StatementCursor::isNull(int column) const
{
    const Cell &cell = m_cells.at(column);
    if (cell.null)
        return true;
    // The server can hold a zero date, and a time that is no time of day.
    if (cell.type == Type::Date || cell.type == Type::DateTime)
        return !date(column).isValid();
    return cell.type == Type::Time && !time(column).isValid();
}

Value StatementCursor::value(int column) const
{
    if (isNull(column))
        return {};
    const Cell &cell = m_cells[column];
    switch (cell.type) {
    case Type::Null:
        break;
    case Type::Integer:
        // An unsigned number above the signed range arrives with its top bit set:
        // 18446744073709551615 reads as -1 here. It becomes a decimal, since the integer of a
        // Value is signed.
        return cell.isUnsigned && cell.integer < 0 ? Value(Decimal::fromUnits(quint64(cell.integer), 0))
                                                   : Value(cell.integer);
    case Type::Decimal:
        return decimalValue(raw(column));
    case Type::Double:
        return cell.real;
    case Type::Text:
        return QString::fromUtf8(cell.bytes.data(), qsizetype(cell.length));
    case Type::Date:
        return date(column);
    case Type::Time:
        return time(column);
    case Type::DateTime:
        return wallclock::moment(date(column), time(column));
    case Type::Bytes:
        return QByteArray(cell.bytes.data(), qsizetype(cell.length));
    }
    return {};
}

// The view points into the cell and holds until the next row is fetched. Null cells and columns
// that do not come as bytes both give an empty view.
std::string_view StatementCursor::raw(int column) const
{
    const Cell &cell = m_cells.at(column);
    return cell.null || cell.bytes.empty() ? std::string_view()
                                           : std::string_view(cell.bytes.data(), cell.length);
}

QDate StatementCursor::date(int column) const
{
    const Cell &cell = m_cells.at(column);
    return cell.null ? QDate() : QDate(int(cell.moment.year), int(cell.moment.month), int(cell.moment.day));
}

QTime StatementCursor::time(int column) const
{
    const Cell &cell = m_cells.at(column);
    const MYSQL_TIME &moment = cell.moment;
    if (cell.null || moment.neg)
        return {};
    // The library counts the fraction in microseconds and QTime in milliseconds, so 250000 becomes
    // 250.
    return QTime(int(moment.hour), int(moment.minute), int(moment.second), int(moment.second_part / 1000));
}

MYSQL_BIND StatementCursor::Cell::binding()
{
    MYSQL_BIND result{};
    result.is_null = &null;
    // Receives the full length of the value even when the buffer is shorter, which is how
    // fetchLongCells() finds what was cut.
    result.length = &length;
    result.is_unsigned = isUnsigned;
    if (comesAsBytes(type)) {
        result.buffer_type = MYSQL_TYPE_STRING;
        result.buffer = bytes.data();
        result.buffer_length = bytes.size();
    } else if (type == Type::Integer) {
        result.buffer_type = MYSQL_TYPE_LONGLONG;
        result.buffer = &integer;
    } else if (type == Type::Double) {
        result.buffer_type = MYSQL_TYPE_DOUBLE;
        result.buffer = &real;
    } else {
        result.buffer_type = type == Type::Time ? MYSQL_TYPE_TIME : MYSQL_TYPE_DATETIME;
        result.buffer = &moment;
    }
    return result;
}

bool StatementCursor::bindCells()
{
    // The library copies the bindings, so the array may be local; the cells they point to must not
    // move.
    QVarLengthArray<MYSQL_BIND, 32> bindings;
    for (Cell &cell : m_cells)
        bindings.append(cell.binding());
    return mysql_stmt_bind_result(m_statement->handle(), bindings.data()) == 0;
}

// Grows the cells that were too short for this row and reads them again.
bool StatementCursor::fetchLongCells()
{
    bool ok = true;
    for (unsigned column = 0; column < m_cells.size(); ++column) {
        Cell &cell = m_cells[column];
        if (cell.null || !comesAsBytes(cell.type) || cell.length <= cell.bytes.size())
            continue;
        // A quarter is added, so that slightly longer values in later rows need no second read:
        // 1,000 bytes make room for 1,250.
        cell.bytes.resize(cell.length + cell.length / 4);
        MYSQL_BIND binding = cell.binding();
        ok = ok && mysql_stmt_fetch_column(m_statement->handle(), &binding, column, 0) == 0;
    }
    // Binding comes first, so that it happens even after a failed read: the resized cells have
    // moved, and the old bindings would have the next fetch write to freed memory.
    return bindCells() && ok;
}

void StatementCursor::finish(bool ok)
{
    // Cleared before the callback runs, so that a later next() or the destructor neither touches
    // the statement nor reports again.
    m_statement = nullptr;
    m_failed = !ok;
    m_finished(ok);
}
