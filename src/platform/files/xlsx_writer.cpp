/*
 * Writes a table as an xlsx workbook with one sheet, through libxlsxwriter and a temporary file
 * that is read back into memory. The constructor opens the book and sets the columns, then come
 * the title and headings if wanted, and finishWithRows adds the data and closes the book, after
 * which the object is used up. One row counter serves all these steps, so the order of the calls
 * is the order of the rows.
 */
#include "platform/files/xlsx.h"

#include "platform/core/paths.h"
#include "platform/files/sheet_cell.h"

#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <map>

namespace files {
namespace {

// Report centres and borders every format made for the book, and makes the columns bold by
// default.
enum class Look { Plain, Report };

// One sheet, filled from top to bottom. The library writes only to a file, so it gets a folder of its own.
class Workbook
{
public:
    Workbook(const Table &table, Look look) : m_table(table), m_look(look)
    {
        // Without a folder the book stays null, so both failures end in the one error below.
        if (m_folder.isValid())
            m_book.reset(workbook_new(QFile::encodeName(path()).constData()));
        if (!m_book)
            throw FileError{"无法创建临时文件"};
        m_sheet = workbook_add_worksheet(m_book.get(), nullptr);
        m_bold = newFormat();
        format_set_bold(m_bold);
        for (int column = 0; column < table.fields.size(); ++column)
            check(worksheet_set_column(m_sheet, column, column, columnWidth(table, column),
                                       look == Look::Report ? m_bold : nullptr));
    }

    // The merged title goes where title.range says, while the height and the row counter follow
    // m_row, so the two must agree.
    void addTitle(const ReportTitle &title)
    {
        constexpr double fontSize = 24, rowHeight = 36;
        lxw_format *format = newFormat();
        format_set_bold(format);
        format_set_font_size(format, fontSize);
        const QByteArray text = title.text.toUtf8();
        check(worksheet_set_row(m_sheet, m_row, rowHeight, nullptr));
        // The library refuses to merge a single cell, so a table of one column gets its title
        // written plainly.
        if (m_table.fields.size() > 1)
            check(worksheet_merge_range(m_sheet, RANGE(qPrintable(title.range)), text.constData(), format));
        else
            check(worksheet_write_string(m_sheet, m_row, 0, text.constData(), format));
        ++m_row;
    }

    void addHeadings() { addRow(m_table.titles(), m_bold); }

    QByteArray finishWithRows()
    {
        for (const ValueList &row : m_table.rows)
            addRow(row, nullptr);
        // Closing writes the file and frees the book even when it fails, so ownership is given up
        // first or the book would be freed twice. The sheet and format pointers are dead from here
        // on.
        check(workbook_close(m_book.release()));
        const auto bytes = paths::readFile(path());
        if (!bytes)
            throw FileError{"无法读取临时文件"};
        return *bytes;
    }

private:
    static void check(lxw_error result)
    {
        if (result != LXW_NO_ERROR)
            throw FileError{QString("无法生成工作簿: ") + lxw_strerror(result)};
    }

    QString path() const { return m_folder.filePath("book.xlsx"); }

    // The book owns its formats and frees them with itself.
    lxw_format *newFormat()
    {
        lxw_format *format = workbook_add_format(m_book.get());
        if (m_look == Look::Report) {
            format_set_align(format, LXW_ALIGN_CENTER);
            format_set_border(format, LXW_BORDER_THIN);
        }
        return format;
    }

    lxw_format *formatOf(int column, SheetCell::Kind kind)
    {
        // A new pair starts as null, and the reference puts the format made below into the map, so
        // each column and kind makes one format only.
        lxw_format *&format = m_formats[{column, kind}];
        if (!format) {
            format = newFormat();
            if (kind != SheetCell::Kind::Blank)
                format_set_num_format(format, qUtf8Printable(numberFormat(m_table.fields[column], kind)));
        }
        return format;
    }

    void addRow(const ValueList &values, lxw_format *ownFormat)
    {
        for (int column = 0; column < values.size(); ++column) {
            const SheetCell cell = SheetCell::of(values[column]);
            lxw_format *format = ownFormat ? ownFormat : formatOf(column, cell.kind);
            // An empty text with a format becomes a formatted blank cell, which keeps the borders
            // of a report unbroken.
            if (cell.kind == SheetCell::Kind::Blank || cell.kind == SheetCell::Kind::Text)
                check(worksheet_write_string(m_sheet, m_row, column, qUtf8Printable(cell.text), format));
            else
                check(worksheet_write_number(m_sheet, m_row, column, cell.number, format));
        }
        ++m_row;
    }

    const Table &m_table;
    Look m_look;
    QTemporaryDir m_folder;
    // Declared after the folder, so that on an early failure the book is freed before its folder
    // is removed.
    std::unique_ptr<lxw_workbook, void (*)(lxw_workbook *)> m_book{nullptr, lxw_workbook_free};
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    std::map<std::pair<int, SheetCell::Kind>, lxw_format *> m_formats;
    lxw_row_t m_row = 0;
};

} // namespace

QByteArray toXlsx(const Table &table, bool headings)
{
    Workbook book(table, Look::Plain);
    if (headings)
        book.addHeadings();
    return book.finishWithRows();
}

QByteArray toXlsxReport(const Table &table, const ReportTitle &title)
{
    // The title takes row 0, the headings row 1, and the data starts at row 2.
    Workbook book(table, Look::Report);
    book.addTitle(title);
    book.addHeadings();
    return book.finishWithRows();
}

} // namespace files
