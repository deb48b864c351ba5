#include "platform/files/table.h"

namespace files {

ValueList Table::titles() const
{
    ValueList titles;
    for (const Field &field : fields)
        titles << field.title;
    return titles;
}

void RowCollector::set(qint64 row, qint64 column, Value value)
{
    const QString *text = value.getIf<QString>();
    if (value.isNull() || (text && text->isEmpty()))
        return;
    if (row < 0 || column < 0)
        throw FileError::damaged();
    if (row >= maxRows || column >= maxColumns)
        throw FileError::tooLarge();

    if (row >= m_rows.size())
        m_rows.resize(row + 1);
    ValueList &cells = m_rows[row];
    const qint64 added = std::max<qint64>(0, column + 1 - cells.size());
    m_cells += added;
    m_textBytes += text ? text->size() * sizeof(QChar) : 0;
    if (m_cells > maxCells || m_textBytes > maxBytes)
        throw FileError::tooLarge();
    cells.resize(cells.size() + added);
    cells[column] = std::move(value);
}

} // namespace files
