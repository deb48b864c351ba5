#pragma once

#include "platform/core/value.h"

#include <QHash>

// Rows of values on their way to or from a file.
namespace files {

// What a sheet shows of a number cell where that is not its value's text: the text of its number format,
// "000123" for 123, or why that cannot be told.
struct ShownText {
    QString text;
    QString unknown; // the cause, where the text cannot be told

    friend bool operator==(const ShownText &, const ShownText &) = default;
};

// Rows that were read may differ in length; a missing cell is null. A number of a spreadsheet whose
// format shows it otherwise than its value's text also has what it shows, for a column of texts.
class Rows : public QList<ValueList>
{
public:
    using QList<ValueList>::QList;
    Rows(QList<ValueList> rows) : QList<ValueList>(std::move(rows)) {}

    // Positions count from 0; nothing where the cell shows its value's text.
    const ShownText *shownAt(qint64 row, qint64 column) const;

    QHash<std::pair<qint64, qint64>, ShownText> shown;
};

struct Field {
    QString name;     // for formats that name their fields
    QString title;    // the heading
    double width = 0; // of a spreadsheet column, in characters; 0 for the default
    QString format;   // how a spreadsheet shows the column's numbers or dates; empty for the default
};

struct Table {
    QList<Field> fields;
    QList<ValueList> rows; // one value for each field

    ValueList titles() const;
};

// Thrown within the readers and writers, with a text for the user. It never leaves this folder.
struct FileError {
    QString text;

    static FileError damaged() { return {"文件已损坏或不完整"}; }
    // Of XML whose bytes are no text in its encoding, where the reader can name no place.
    static FileError misencoded() { return {"文件中有字节不是它的编码的文字，没有导入任何数据"}; }
    // Beyond a limit of reading, which `beyond` names ("文件超过 128 MB"), with what the user can do.
    static FileError tooLarge(const QString &beyond);
    // The same where a workbook is the cause, which takes more to read than its rows do in csv.
    static FileError workbookTooLarge(const QString &beyond);
};

// A sheet's column as a spreadsheet names it: "A" for the first column (0), "AA" for the 27th.
QString columnLetters(qint64 column);

// Gathers what a reader finds, and refuses to grow beyond what a list can sensibly hold.
class RowCollector
{
public:
    static constexpr qint64 maxRows = 1 << 20;
    static constexpr qint64 maxColumns = 1 << 14;
    static constexpr qint64 maxCells = 4'000'000;
    static constexpr qint64 maxBytes = 128 << 20; // of a file, of one part when unpacked, and of all texts

    // Positions count from 0. Null and empty text take no room, so the rows end with the last used cell.
    void set(qint64 row, qint64 column, Value value);
    // Of a cell that has been set.
    void setShown(qint64 row, qint64 column, ShownText shown);
    // A spreadsheet's error value, such as "#N/A", is never data: the reading stops at it, and names its
    // place with the title above it where the first row has one.
    [[noreturn]] void refuseError(qint64 row, qint64 column, const QString &error) const;
    // A cell that cannot be read as the sheet shows it is refused the same way: `what` follows its place
    // and "的单元格".
    [[noreturn]] void refuse(qint64 row, qint64 column, const QString &what) const;
    // Null where nothing has been set.
    Value valueAt(qint64 row, qint64 column) const;
    Rows take() { return std::move(m_rows); }

private:
    Rows m_rows;
    qint64 m_cells = 0;
    qint64 m_textBytes = 0;
};

} // namespace files
