#include "platform/files/xls.h"

#include "platform/core/encodings.h"
#include "platform/files/biff.h"
#include "platform/files/bytes.h"
#include "platform/files/compound_file.h"
#include "platform/files/sheet_cell.h"

#include <QFile>
#include <QScopeGuard>

#include <freexl.h>

// FreeXL reads the cells. It tells neither the active sheet nor the results of formulas, so those two are
// taken from the workbook's records here.
namespace files {
namespace {

// Visits the records from a position up to the end of that part, passing over embedded charts.
void visitRecords(const QByteArray &stream, qint64 at, const std::function<void(Biff, QByteArrayView)> &visit)
{
    int depth = 0;
    do {
        const Biff type = Biff(get<quint16>(stream, at));
        const QByteArrayView body = slice(stream, at + 4, get<quint16>(stream, at + 2));
        at += 4 + body.size();
        depth += (type == Biff::Bof) - (type == Biff::Eof);
        if (depth == 1)
            visit(type, body);
    } while (depth > 0);
}

struct Sheet {
    int index = 0;
    std::optional<qint64> position;
};

Sheet activeSheet(const QByteArray &stream)
{
    int active = 0;
    QList<qint64> positions;
    if (!stream.isEmpty()) {
        visitRecords(stream, 0, [&](Biff type, QByteArrayView body) {
            if (type == Biff::Window1)
                active = get<quint16>(body, 10);
            else if (type == Biff::BoundSheet)
                positions << get<quint32>(body, 0);
        });
    }
    return active < positions.size() ? Sheet{active, positions[active]} : Sheet{};
}

QString textOf(QByteArrayView body)
{
    const bool wide = get<quint8>(body, 2) & 1;
    const QByteArrayView characters = body.sliced(3);
    return wide ? encodings::decode(characters, encodings::Encoding::Utf16Le).value_or(QString())
                : QString::fromLatin1(characters);
}

void collectFormulaResults(const QByteArray &stream, qint64 position, RowCollector &rows)
{
    int row = 0, column = 0;
    visitRecords(stream, position, [&](Biff type, QByteArrayView body) {
        if (type == Biff::FormulaText) {
            rows.set(row, column, textOf(body));
        } else if (type == Biff::Formula) {
            row = get<quint16>(body, 0);
            column = get<quint16>(body, 2);
            // Any other kind of result is stored as a NaN, and so reads as null.
            rows.set(row, column, fromSheetNumber(get<double>(body, 6)));
        }
    });
}

Value valueOf(const FreeXL_CellValue &cell)
{
    const auto converted = [&](Value::Type type) {
        return Value(cell.value.text_value).convertedTo(type).value_or(cell.value.text_value);
    };
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return cell.value.int_value;
    case FREEXL_CELL_DOUBLE:
        return fromSheetNumber(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return cell.value.text_value;
    case FREEXL_CELL_DATE:
        return converted(Value::Type::Date);
    case FREEXL_CELL_DATETIME:
        return converted(Value::Type::DateTime);
    case FREEXL_CELL_TIME:
        return converted(Value::Type::Time);
    default:
        return {};
    }
}

void check(int result)
{
    if (result != FREEXL_OK)
        throw result == FREEXL_INSUFFICIENT_MEMORY ? FileError::tooLarge() : FileError::damaged();
}

void collectCells(const QString &path, int sheet, RowCollector &rows)
{
    const void *book = nullptr;
    const auto close = qScopeGuard([&] { freexl_close(book); });
    check(freexl_open(QFile::encodeName(path).constData(), &book));
    unsigned protection = 0;
    check(freexl_get_info(book, FREEXL_BIFF_PASSWORD, &protection));
    if (protection == FREEXL_BIFF_OBFUSCATED)
        throw FileError{"文件有密码保护"};

    unsigned rowCount = 0;
    unsigned short columnCount = 0;
    check(freexl_select_active_worksheet(book, sheet));
    check(freexl_worksheet_dimensions(book, &rowCount, &columnCount));
    for (unsigned row = 0; row < rowCount; ++row) {
        for (unsigned short column = 0; column < columnCount; ++column) {
            FreeXL_CellValue cell;
            check(freexl_get_cell_value(book, row, column, &cell));
            rows.set(row, column, valueOf(cell));
        }
    }
}

} // namespace

Rows fromXls(const QString &path, const QByteArray &bytes)
{
    // Workbooks before Excel 97 have no stream of this name; of those, the first sheet is read.
    const QByteArray stream = compoundStream(bytes, "Workbook");
    const Sheet sheet = activeSheet(stream);
    RowCollector rows;
    collectCells(path, sheet.index, rows);
    if (sheet.position)
        collectFormulaResults(stream, *sheet.position, rows);
    return rows.take();
}

} // namespace files
