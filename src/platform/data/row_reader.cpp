/*
 * Builds a RowSet from a SELECT or from the rows kept in a definition. For a SELECT, openCursor()
 * binds the arguments, one ColumnReader for each declared column appends its cells, and the filled
 * columns go to the RowSet together. Each row has to add one cell to every column, since the
 * RowSet uses the same slot number in all of them.
 */
#include "platform/data/row_reader.h"

#include "platform/data/column_values.h"
#include "platform/db/sql_text.h"

namespace {

// Moves the cells of one result column into their CellColumn, the common cases without conversion.
class ColumnReader
{
public:
    // A Decimal column of size 2 skips the conversion only if the result has scale 2 as well; with
    // scale 4 it goes through convert(). So does a column with a codec.
    ColumnReader(const Column &column, const ResultColumn &result, int index)
        : m_column(column), m_index(index), m_type(result.type),
          m_asDeclared(column.codec.isEmpty() && result.type == column.valueType() &&
                       (column.type != ColumnType::Decimal || result.scale == column.size))
    {}

    // False means that the value could not be converted and nothing was appended. The columns are
    // then of uneven length, so the caller has to drop them.
    bool read(const Cursor &cursor, CellColumn &cells) const
    {
        if (cursor.isNull(m_index))
            cells.appendNull();
        else if (!m_asDeclared)
            return convert(cursor.value(m_index), cells);
        else if (m_type == Value::Type::Text)
            cells.appendText(cursor.raw(m_index));
        else if (m_type == Value::Type::DateTime)
            cells.appendDateTime(cursor.date(m_index), cursor.time(m_index));
        else
            cells.append(cursor.value(m_index));
        return true;
    }

private:
    bool convert(const Value &stored, CellColumn &cells) const
    {
        const std::optional<Value> value = column_values::fromDatabase(m_column, stored);
        if (value)
            cells.append(*value);
        return value.has_value();
    }

    const Column &m_column;
    int m_index;
    Value::Type m_type;
    bool m_asDeclared;
};

std::unique_ptr<Cursor> openCursor(Transaction &db, const Definition &definition, const ValueList &arguments)
{
    const sql::Positional statement = sql::toPositional(definition.select);
    // The statement takes its values by position, so they follow the order of the names in it, not
    // that of the declared arguments.
    ValueList values;
    for (const QString &name : statement.names)
        values << arguments.value(definition.arguments.indexOf(name));
    return db.openCursor(statement.text, values);
}

} // namespace

std::optional<RowSet> readRows(Transaction &db, const Definition &definition, const ValueList &arguments,
                               DbError &error)
{
    const auto fail = [&error](DbError reason) {
        error = std::move(reason);
        return std::nullopt;
    };
    const std::unique_ptr<Cursor> cursor = openCursor(db, definition, arguments);
    if (!cursor)
        return fail(db.error());
    const std::vector<Column> &columns = definition.columns;
    // Further result columns are ignored, but a missing one would leave a reader without its
    // column.
    if (size_t(cursor->columns().size()) < columns.size())
        return fail({DbError::general, QString("查询结果的列数少于 %1 所需的列数").arg(definition.name)});

    std::vector<ColumnReader> readers;
    for (int index = 0; index < int(columns.size()); ++index)
        readers.emplace_back(columns[size_t(index)], cursor->columns()[index], index);

    std::vector<CellColumn> cells(columns.size());
    int count = 0;
    for (; cursor->next(); ++count) {
        for (size_t column = 0; column < readers.size(); ++column) {
            if (!readers[column].read(*cursor, cells[column])) {
                return fail({DbError::general,
                             QString("第 %1 行 %2 列的值无法读取").arg(count + 1).arg(columns[column].name)});
            }
        }
    }
    // The loop also ends when fetching fails, so without this test a result that was cut off would
    // pass as complete.
    if (cursor->failed())
        return fail(db.error());
    return RowSet(std::move(cells), count);
}

RowSet storedRows(const Definition &definition)
{
    std::vector<CellColumn> cells(definition.columns.size());
    for (size_t column = 0; column < cells.size(); ++column) {
        for (const ValueList &row : definition.storedRows) {
            const auto value =
                column_values::accepted(definition.columns[column], row.value(qsizetype(column)));
            // A refused value becomes an empty Value. Skipping it would move the later rows of
            // this column up by one.
            cells[column].append(value.value_or(Value()));
        }
    }
    return {std::move(cells), int(definition.storedRows.size())};
}
