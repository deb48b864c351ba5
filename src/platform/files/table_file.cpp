/*
 * Writes a table in the requested format and reads a file back after telling its format from its
 * bytes. Writing goes through write(), which makes the whole content before the file is opened.
 * Reading goes through rowsOf(), which tries the binary signatures first and decodes the rest as
 * text. textReading() repeats those tests to report how a text file is read, so the two must
 * change together. Failures travel as FileError and are caught in the functions that face the
 * caller.
 */
#include "platform/files/table_file.h"

#include "platform/core/paths.h"
#include "platform/core/waiting.h"
#include "platform/files/compound_file.h"
#include "platform/files/dbf.h"
#include "platform/files/delimited.h"
#include "platform/files/isolation.h"
#include "platform/files/markup.h"
#include "platform/files/xls.h"
#include "platform/files/xlsx.h"

#include <QFileInfo>

namespace files {
namespace {

QByteArray content(const Table &table, Format format, const WriteOptions &options)
{
    // Any encoding but Utf8 is declared as UTF-16, so options may name only those two kinds.
    const QString charset = options.encoding == encodings::Encoding::Utf8 ? "UTF-8" : "UTF-16";
    const auto encoded = [&](const QString &text) {
        // The mark is added as a character before encoding, so its bytes come out right for either
        // encoding. isTabbed() later knows text files by it.
        return encodings::encode(QString(QChar::ByteOrderMark + text), options.encoding);
    };
    switch (format) {
    case Format::Text:
        return encoded(toTabbedText(table, options.headings,
                                    options.guardFormulas ? Formulas::Guarded : Formulas::Exact));
    case Format::Csv:
        return encoded(toCsv(table, options.headings));
    case Format::Xml:
        return encoded(toXml(table, charset));
    case Format::Html:
        return encoded(toHtml(table, options.headings, charset));
    case Format::Dbf:
        return toDbf(table);
    case Format::Xls:
        return toXls(table, options.headings);
    case Format::Xlsx:
        break;
    }
    return toXlsx(table, options.headings);
}

// The content is made and written in a thread of its own where this thread has something to do meanwhile.
bool write(const QString &path, const std::function<QByteArray()> &makeContent, QString *error)
{
    try {
        bool written = false;
        QString failure;
        // The work refers to local variables that are read right after the call, so it must have
        // ended by then. makeContent() runs before writeFile() is entered, so a failure in making
        // the content leaves the file alone.
        waiting::elsewhere([&] { written = paths::writeFile(path, makeContent(), &failure); });
        if (!written && error)
            *error = failure;
        return written;
    } catch (const FileError &failure) {
        if (error)
            *error = failure.text;
        return false;
    }
}

QByteArray bytesOf(const QFileInfo &file)
{
    // The size is tested before reading, so a file that is too large never gets into memory.
    // Exactly 128 MB still passes.
    if (file.size() > RowCollector::maxBytes)
        throw FileError::tooLarge(QString("文件超过 %1 MB").arg(RowCollector::maxBytes >> 20));
    // A folder is no file and ends in the same message as a file that cannot be read.
    const auto bytes = file.isFile() ? paths::readFile(file.filePath()) : std::nullopt;
    if (!bytes)
        throw FileError{"无法打开文件"};
    return *bytes;
}

// Without a tab, the content cannot tell one column of text from comma-separated values. Our own text
// files are known by their byte order mark and their name.
bool isTabbed(const QString &text, const QByteArray &bytes, const QFileInfo &file)
{
    const bool marked = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xEF\xBB\xBF");
    const bool namedCsv = file.suffix().compare("csv", Qt::CaseInsensitive) == 0;
    // Without a line break indexOf() gives -1, and left() then takes the whole text.
    const QStringView firstLine = QStringView(text).left(text.indexOf('\n'));
    // In a file named csv a tab may be part of a value, so it counts as the separator only if the
    // first line has no comma and does not start with a quote: "a⇥b" is tabbed, "a⇥b,c" is not.
    if (namedCsv)
        return firstLine.contains('\t') && !firstLine.contains(',') && !firstLine.startsWith('"');
    // The mark alone is enough here: a marked txt file whose first line is "a,b" is read as one
    // column and not split at the comma.
    return firstLine.contains('\t') || marked;
}

Rows rowsOf(const QFileInfo &file)
{
    const QByteArray bytes = bytesOf(file);
    // Workbooks and dBASE files are sorted out before decoding, since their bytes are no text.
    // "PK\3\4" is the signature of a zip archive, which an xlsx file is.
    if (isCompoundFile(bytes))
        return readIsolated([&] { return fromXls(file.filePath(), bytes); });
    if (bytes.startsWith("PK\3\4"))
        return readIsolated([&] { return fromXlsx(bytes); });
    if (isDbf(bytes))
        return fromDbf(bytes);

    const encodings::Decoded decoded = encodings::decodeStrictly(bytes);
    if (!decoded.text) {
        const encodings::Undecodable &bad = decoded.failure;
        throw FileError{"文件" + bad.lineAndColumn() + bad.cause() + "，没有导入任何数据。" + bad.remedy()};
    }
    const QString &text = *decoded.text;
    if (const qsizetype nul = text.indexOf(QChar::Null); nul >= 0) {
        const QStringView before = QStringView(text).first(nul);
        throw FileError{QString("文件第 %1 行第 %2 个字符是控制字符（U+0000），没有导入任何数据。")
                            .arg(before.count(u'\n') + 1)
                            .arg(nul - (before.lastIndexOf(u'\n') + 1) + 1)};
    }
    // Tested before XML, so that a web page gets advice the user can follow instead of an XML
    // error.
    if (isHtml(text))
        throw FileError{"这是网页格式的文件，请先用电子表格程序另存为 xls、xlsx 或 csv 文件"};
    if (isXml(text))
        return readIsolated([&] { return fromXml(text); });
    return isTabbed(text, bytes, file) ? fromTabbedText(text, Formulas::Guarded) : fromCsv(text);
}

} // namespace

std::optional<TextReading> textReading(const QString &path)
{
    try {
        const QFileInfo file(paths::asTyped(path));
        const QByteArray bytes = bytesOf(file);
        // The same tests in the same order as in rowsOf(); what is no delimited text has no
        // encoding or separator to report.
        if (isCompoundFile(bytes) || bytes.startsWith("PK\3\4") || isDbf(bytes))
            return std::nullopt;
        const encodings::Decoded decoded = encodings::decodeStrictly(bytes);
        if (!decoded.text || isHtml(*decoded.text) || isXml(*decoded.text))
            return std::nullopt;
        TextReading reading;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            reading.encoding = "UTF-8";
        else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
            reading.encoding = "UTF-16";
        else {
            reading.guessed = true;
            // Text that is valid UTF-8 is reported as such, plain ASCII included; only what fails
            // is called GB18030.
            reading.encoding = encodings::decode(bytes, encodings::Encoding::Utf8) ? "UTF-8" : "GB18030";
        }
        const QString &text = *decoded.text;
        reading.separator = isTabbed(text, bytes, file) ? '\t' : ',';
        const QStringView firstLine = QStringView(text).left(text.indexOf('\n'));
        // The first candidate found wins, and only when the chosen separator is absent from the
        // first line. For "a;b" in a csv file that is ';', while "a;b,c" reports none.
        for (const QChar other : {u';', u'\t', u'|'}) {
            if (other != reading.separator && firstLine.contains(other) &&
                !firstLine.contains(reading.separator)) {
                reading.otherSeparator = other;
                break;
            }
        }
        return reading;
    } catch (const FileError &) {
        return std::nullopt;
    }
}

bool writeTable(const QString &path, const Table &table, Format format, const WriteOptions &options,
                QString *error)
{
    return write(
        path, [&] { return content(table, format, options); }, error);
}

bool writeReport(const QString &path, const Table &table, const ReportTitle &title, QString *error)
{
    return write(
        path, [&] { return toXlsxReport(table, title); }, error);
}

std::optional<Rows> readTable(const QString &path, QString *error)
{
    try {
        Rows rows = rowsOf(QFileInfo(paths::asTyped(path)));
        // Thrown within the try, so that an empty file takes the same way to the caller as a
        // damaged one. On success `error` stays as it was.
        if (rows.isEmpty())
            throw FileError{"文件中没有数据"};
        return rows;
    } catch (const FileError &failure) {
        if (error)
            *error = failure.text;
        return std::nullopt;
    }
}

} // namespace files
