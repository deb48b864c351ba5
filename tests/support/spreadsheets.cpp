/*
 * Reads spreadsheets through Python and builds Excel 5 workbooks byte by byte. The reading half
 * runs a script in a child process and splits what it prints into lines. In the writing half,
 * fields() turns values into little-endian bytes, record() puts a type and a length before them,
 * and the cell functions return such records for book() to wrap into a sheet and a compound file.
 */
#include "support/spreadsheets.h"

#include "platform/core/encodings.h"
#include "platform/files/compound_file.h"

#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

namespace spreadsheets {

QStringList python(const QString &script, const QString &path)
{
    // With -c, sys.argv[0] is "-c" itself, so the path that follows the script is argv[1]. As an
    // argument it needs no quoting inside the script.
    const QString preamble = "import datetime, sys, zipfile, openpyxl, xlrd, xlwt\npath = sys.argv[1]\n";
    QProcess process;
    process.start("/usr/bin/python3", {"-X", "utf8", "-c", preamble + script, path});
    const bool finished = process.waitForFinished(-1);
    EXPECT_TRUE(finished && process.exitCode() == 0) << process.readAllStandardError().toStdString();
    // Empty lines are dropped, so a row whose single cell is empty gives no entry.
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QStringList rowsOf(const QString &path)
{
    // An xlsx is a zip file, which decides the reader. Whole floats lose their fraction, so 12.0
    // prints as 12, while repr puts texts in quotes and so keeps '007' apart from a number. In an
    // xls a date below 1 has no day and becomes a time: 0.5 gives 12:00:00.
    return python(R"py(
def shown(value):
    if value is None or value == '': return ''
    if isinstance(value, float) and value.is_integer(): return str(int(value))
    return repr(value) if isinstance(value, str) else str(value)

def old_value(cell):
    if cell.ctype != xlrd.XL_CELL_DATE: return cell.value
    moment = xlrd.xldate_as_datetime(cell.value, 0)
    return moment.time() if cell.value < 1 else moment

if zipfile.is_zipfile(path):
    rows = [['formula' if cell.data_type == 'f' else cell.value for cell in row]
            for sheet in openpyxl.load_workbook(open(path, 'rb')) for row in sheet.rows]
else:
    rows = [map(old_value, row) for sheet in xlrd.open_workbook(path).sheets() for row in sheet.get_rows()]
for row in rows: print('|'.join(map(shown, row)))
)py",
                  path);
}

namespace excel5 {
namespace {

// The argument types decide the widths: quint8(1) gives 01, quint16(1) gives 01 00, and a double
// eight bytes. Callers therefore cast, or name the type, where a plain int would take four. The
// fold appends from left to right.
template <class... T>
QByteArray fields(T... values)
{
    QByteArray bytes;
    const auto append = [&](auto value) {
        char raw[sizeof value];
        qToLittleEndian(value, raw);
        bytes.append(raw, sizeof raw);
    };
    (append(values), ...);
    return bytes;
}

QByteArray words(std::initializer_list<quint16> values)
{
    QByteArray bytes;
    for (const quint16 value : values)
        bytes += fields(value);
    return bytes;
}

QByteArray bytesOf(const QString &text)
{
    return encodings::encode(text, encodings::Encoding::Gbk);
}

QByteArray place(quint16 row, quint16 column, quint16 style)
{
    return fields(row, column, style);
}

} // namespace

QByteArray record(quint16 type, const QByteArray &body)
{
    // The length leaves out the four bytes of type and length, so an empty record of type 0x000A
    // is 0A 00 00 00. It has 16 bits, so a body must stay below 65536 bytes.
    return fields(type, quint16(body.size())) + body;
}

QByteArray book(const QByteArray &cells, const QStringList &formats)
{
    constexpr quint16 firstOwnFormat = 164;
    const auto beginning = [&](quint16 part) { return record(0x0809, words({0x0500, part, 0, 0})); };
    QByteArray head = beginning(0x0005) + record(0x0042, fields<quint16>(936));
    QByteArray styles = record(0x00E0, words({0, 0}) + QByteArray(12, 0));
    // Format n gets the number 164 + n and one style record. As the general style was put first,
    // formats[0] has number 164 and is style 1. The styles are gathered apart so that they follow
    // the last format.
    for (qsizetype n = 0; n < formats.size(); ++n) {
        const QByteArray code = bytesOf(formats[n]);
        head += record(0x041E, fields(quint16(firstOwnFormat + n), quint8(code.size())) + code);
        styles += record(0x00E0, words({0, quint16(firstOwnFormat + n)}) + QByteArray(12, 0));
    }
    head += styles;
    const QByteArray sheetName = QByteArray(1, 1) + "a";
    // Where the sheet will start, reckoned before the record that holds it is written: its header
    // of 4 bytes, the offset and a zero word of 6, the name of 2 with its length byte, and the
    // closing record of 4. The sheet thus starts 16 bytes after the head, and a record added
    // between them must be counted here.
    const QByteArray sheetAt = fields(quint32(head.size() + 4 + 6 + sheetName.size() + 4));
    const QByteArray globals =
        head + record(0x0085, sheetAt + fields<quint16>(0) + sheetName) + record(0x000A, {});
    const QByteArray sheet =
        beginning(0x0010) + record(0x0200, words({0, 4, 0, 4, 0})) + cells + record(0x000A, {});
    return files::toCompoundFile("Book", globals + sheet);
}

QByteArray label(quint16 row, quint16 column, const QString &text)
{
    // The length written below counts encoded bytes, not characters: two Chinese characters give
    // 4.
    const QByteArray bytes = bytesOf(text);
    return record(0x0204, place(row, column, 0) + fields(quint16(bytes.size())) + bytes);
}

// The run's explicit length of 3 keeps its zero bytes, at which a C string would end.
QByteArray richText(quint16 row, quint16 column, const QString &text)
{
    const QByteArray bytes = bytesOf(text);
    // One run: from the first character, in font 0.
    return record(0x00D6,
                  place(row, column, 0) + fields(quint16(bytes.size())) + bytes + QByteArray("\1\0\0", 3));
}

QByteArray number(quint16 row, quint16 column, double value, quint16 style)
{
    return record(0x0203, place(row, column, style) + fields(value));
}

QByteArray flagOrError(quint16 row, quint16 column, const char (&value)[3])
{
    // A literal such as "\1\0" has three chars with its terminator, of which two are written.
    return record(0x0205, place(row, column, 0) + QByteArray(value, 2));
}

namespace {

// The formula itself is the whole number 1.
QByteArray formulaRecord(quint16 row, quint16 column, quint16 style, const QByteArray &result)
{
    const QByteArray tokens = fields<quint8>(0x1E) + fields<quint16>(1);
    return record(0x0006, place(row, column, style) + result + fields<quint16>(0) + fields<quint32>(0) +
                              fields(quint16(tokens.size())) + tokens);
}

} // namespace

QByteArray formula(quint16 row, quint16 column, double result, quint16 style)
{
    return formulaRecord(row, column, style, fields(result));
}

QByteArray formula(quint16 row, quint16 column, const QString &result)
{
    const QByteArray bytes = bytesOf(result);
    // Six zero bytes and 0xFFFF fill the eight bytes where the other overload puts its double.
    return formulaRecord(row, column, 0, QByteArray(6, 0) + fields<quint16>(0xFFFF)) +
           record(0x0207, fields(quint16(bytes.size())) + bytes);
}

} // namespace excel5
} // namespace spreadsheets
