/*
 * Holds what the readers share: the collector that builds up rows cell by cell within fixed
 * limits, and the errors that name a place as a spreadsheet does. A reader calls set() for a cell
 * and only then setShown(), because set() drops the shown text of the cell it replaces.
 */
#include "platform/files/table.h"

namespace files {

// The letters have no zero, so 1 is taken off before each step. Column 27 gives left = 28: 27 % 26
// = 1 is "B", then left = 27 / 26 = 1 is "A", together "AB".
QString columnLetters(qint64 column)
{
    QString letters;
    for (qint64 left = column + 1; left > 0; left = (left - 1) / 26)
        letters.prepend(QChar(char16_t(u'A' + (left - 1) % 26)));
    return letters;
}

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

// The pointer leads into the hash and is good only until `shown` changes.
const ShownText *Rows::shownAt(qint64 row, qint64 column) const
{
    const auto found = shown.constFind({row, column});
    return found == shown.constEnd() ? nullptr : &*found;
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
    // Returns before anything is stored, so a null or empty text does not clear a value set
    // earlier.
    if (value.isNull() || (text && text->isEmpty()))
        return;
    if (row < 0 || column < 0)
        throw FileError::damaged();
    // The limits are tested before the resizing, so that a stray position in a file cannot claim a
    // huge block of memory.
    if (row >= maxRows || column >= maxColumns)
        throw FileError::tooLarge(QString("超过 %1 行或 %2 列").arg(maxRows).arg(maxColumns));

    if (row >= m_rows.size())
        m_rows.resize(row + 1);
    ValueList &cells = m_rows[row];
    // Cells that fill a gap count as well: setting column 4 in a row of 2 cells adds 3.
    const qint64 added = std::max<qint64>(0, column + 1 - cells.size());
    m_cells += added;
    // A replaced text is not subtracted, so this sums the texts taken in, not those still held.
    m_textBytes += text ? text->size() * sizeof(QChar) : 0;
    if (m_cells > maxCells)
        throw FileError::tooLarge(QString("超过 %1 万个单元格").arg(maxCells / 10'000));
    if (m_textBytes > maxBytes)
        throw FileError::tooLarge(QString("文字超过 %1 MB").arg(maxBytes >> 20));
    cells.resize(cells.size() + added);
    cells[column] = std::move(value);
    if (!m_rows.shown.isEmpty())
        m_rows.shown.remove({row, column});
}

void RowCollector::setShown(qint64 row, qint64 column, ShownText shown)
{
    // A cell beyond its row's end was never set and gets no entry.
    if (row < m_rows.size() && column < m_rows[row].size())
        m_rows.shown.insert({row, column}, std::move(shown));
}

Value RowCollector::valueAt(qint64 row, qint64 column) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].value(column) : Value();
}

void RowCollector::refuseError(qint64 row, qint64 column, const QString &error) const
{
    const QString shown = error.trimmed().isEmpty() ? QString() : " " + error.trimmed().left(40);
    refuse(row, column, "是错误值" + shown + "，不是数据。请在表格中改正后再导入");
}

void RowCollector::refuse(qint64 row, qint64 column, const QString &what) const
{
    if (row < 0 || column < 0)
        throw FileError::damaged();
    // The first row serves as titles, except for a cell of that row itself. Row 4, column 2 under
    // "金额" gives "第 5 行 C 列“金额”的单元格".
    const QString title =
        row > 0 && !m_rows.isEmpty() ? m_rows.first().value(column).toText().trimmed().left(40) : QString();
    const QString place = QString("第 %1 行 %2 列").arg(row + 1).arg(columnLetters(column)) +
                          (title.isEmpty() ? QString() : "“" + title + "”");
    throw FileError{place + "的单元格" + what};
}

} // namespace files
