/*
 * Compares writing a table of 100,000 rows and 12 columns as xls with libxlsxwriter writing the
 * same values as xlsx. deliveries() builds the table, the benchmark turns it into a flat list of
 * ready cells for the reference, and both are done before the timing starts.
 */
#include "ratio.h"

#include "platform/files/table_file.h"

#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

constexpr int rowCount = 100'000;
constexpr int columnCount = 12;

// A third each of distinct texts, recurring texts and amounts.
files::Table deliveries()
{
    files::Table table{QList<files::Field>(columnCount)};
    for (int row = 0; row < rowCount; ++row) {
        ValueList &values = table.rows.emplace_back();
        // Each pass adds three values, so columnCount must stay a multiple of 3. Row 2 at column 3
        // gives "SH2-3", "客户5" and 17 units with two decimals.
        for (int column = 0; column < columnCount; column += 3)
            values << QString("SH%1-%2").arg(row).arg(column) << QString("客户%1").arg((row + column) % 500)
                   << Decimal::fromUnits(row * 7 + column, 2);
    }
    return table;
}

// The reference gets its cells ready-made, so that it pays for no conversion.
using PlainCell = std::variant<QByteArray, double>;

void writeXlsx(const QString &path, const std::vector<PlainCell> &cells)
{
    lxw_workbook *book = workbook_new(qPrintable(path));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    // The cells lie row after row: cell 25 goes to row 2, column 1, both counted from 0.
    for (size_t i = 0; i < cells.size(); ++i) {
        if (const auto *text = std::get_if<QByteArray>(&cells[i]))
            worksheet_write_string(sheet, i / columnCount, i % columnCount, text->constData(), nullptr);
        else
            worksheet_write_number(sheet, i / columnCount, i % columnCount, std::get<double>(cells[i]),
                                   nullptr);
    }
    // Closing is what assembles and writes the file, and it frees the book too, so it belongs to
    // the timed work.
    bench::require(workbook_close(book) == LXW_NO_ERROR, "the xlsx file is written");
}

} // namespace

BENCH_RATIO(export, 1.0)
{
    const QTemporaryDir folder;
    const files::Table table = deliveries();
    std::vector<PlainCell> cells;
    for (const ValueList &row : table.rows) {
        for (const Value &value : row)
            cells.push_back(value.isText() ? PlainCell(value.toText().toUtf8())
                                           : PlainCell(value.toDouble()));
    }
    const auto writeXls = [&] {
        // Without headings, as the reference writes none either.
        bench::require(
            files::writeTable(folder.filePath("a.xls"), table, files::Format::Xls, {.headings = false}),
            "the xls file is written");
    };
    return bench::times({.run = writeXls}, {.run = [&] { writeXlsx(folder.filePath("a.xlsx"), cells); }}, 3);
}
