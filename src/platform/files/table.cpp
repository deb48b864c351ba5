#include "platform/files/table.h"

namespace files {

FileError FileError::tooLarge(const QString &beyond)
{
    return {
        QString("文件的内容过大（%1），无法读取。请把数据分成几个行数较少的文件，再分别导入").arg(beyond)};
}

FileError FileError::workbookTooLarge(const QString &beyond)
{
    return {QString("文件的内容过大（%1），无法读取。请把数据分成几个行数较少的文件，或把它另存为 csv "
                    "文件，再导入")
                .arg(beyond)};
}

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
        throw FileError::tooLarge(QString("超过 %1 行或 %2 列").arg(maxRows).arg(maxColumns));

    if (row >= m_rows.size())
        m_rows.resize(row + 1);
    ValueList &cells = m_rows[row];
    const qint64 added = std::max<qint64>(0, column + 1 - cells.size());
    m_cells += added;
    m_textBytes += text ? text->size() * sizeof(QChar) : 0;
    if (m_cells > maxCells)
        throw FileError::tooLarge(QString("超过 %1 万个单元格").arg(maxCells / 10'000));
    if (m_textBytes > maxBytes)
        throw FileError::tooLarge(QString("文字超过 %1 MB").arg(maxBytes >> 20));
    cells.resize(cells.size() + added);
    cells[column] = std::move(value);
}

} // namespace files
