#pragma once

#include "platform/core/encodings.h"
#include "platform/files/table.h"

// Tables as files. A failure gives a text for the user, and a failed write leaves an existing file intact.
// Workbooks are read, and files made and written, elsewhere while this thread has something to do
// meanwhile (see waiting::Meanwhile), such as painting.
namespace files {

enum class Format { Text, Csv, Xml, Html, Dbf, Xls, Xlsx };

struct WriteOptions {
    bool headings = true; // xml and dBASE always name their fields, and never have a heading row
    // Of text, csv, xml and html, which start with a byte order mark: Utf8 or Utf16Le.
    encodings::Encoding encoding = encodings::Encoding::Utf8;
    // Of tab-separated text: false writes texts that look like formulas as they are, for files that only
    // this program reads back, through importText(). Csv always guards them.
    bool guardFormulas = true;
};

// Tab-separated text has no quoting: a tab or line break within a value becomes a blank. A text that a
// spreadsheet would take for a formula gets an apostrophe in front, as in csv; readTable() takes it off.
[[nodiscard]] bool writeTable(const QString &path, const Table &table, Format format,
                              const WriteOptions &options = {}, QString *error = nullptr);

struct ReportTitle {
    QString text;
    QString range; // the cells that it spans: "A1:F1"
};
// An xlsx workbook to look at: a large title, bold headings, centred and bordered columns.
[[nodiscard]] bool writeReport(const QString &path, const Table &table, const ReportTitle &title,
                               QString *error = nullptr);

// The format is told from the content; of a workbook, the active sheet is read. Spreadsheets and dBASE
// give typed values, the others texts. A file without any value is an error.
std::optional<Rows> readTable(const QString &path, QString *error = nullptr);

// How readTable() reads a file of text, so that a caller whose titles are not found can say why that may
// be: the encoding taken, whether the bytes hold no mark of it (so another encoding may be meant), and
// the separator that splits its lines with the one that its first line shows where that is another.
struct TextReading {
    QString encoding;                    // "UTF-8", "UTF-16" or "GB18030"
    bool guessed = false;                // no byte order mark said so
    QChar separator;                     // ',' or '\t'
    std::optional<QChar> otherSeparator; // such as ';', where the first line holds it and not the separator
};
// Nothing for a workbook, a dBASE file, XML or HTML, and for a file that cannot be read.
std::optional<TextReading> textReading(const QString &path);

} // namespace files
