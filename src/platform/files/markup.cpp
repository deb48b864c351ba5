/*
 * Writes tables as XML or HTML, recognises both by how a text starts, and reads XML back. Reading
 * goes by position: a child of the root is a row and its children are the columns, whatever their
 * names. The stream reader stops at an error without throwing, so checkWellFormed() has to be
 * asked before a stop is taken for the end.
 */
#include "platform/files/markup.h"

#include "platform/files/sheet_cell.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace files {
namespace {

QString escaped(const Value &value)
{
    // XML 1.0 cannot hold these characters, not even as references. Tab, LF and CR stay.
    static const QRegularExpression forbidden(R"([\x00-\x08\x0B\x0C\x0E-\x1F\x{FFFE}\x{FFFF}])");
    return value.toText().remove(forbidden).toHtmlEscaped();
}

QString elementName(QString name)
{
    static const QRegularExpression unfit(R"([^A-Za-z0-9_\x{4E00}-\x{9FA5}])");
    name.replace(unfit, "_");
    // An element's name may not be empty or start with a digit: "2024 total" becomes _2024_total.
    // Two fields can end up with the same name, which makes no difference to fromXml().
    return name.isEmpty() || name[0].isDigit() ? '_' + name : name;
}

// How a spreadsheet that opens the table is to take the cell, first for Excel, then for LibreOffice:
// "007", "=1+1" and an 18-digit number as the texts they are, a date as a date.
QString cellType(const Value &value)
{
    using Kind = SheetCell::Kind;
    const SheetCell cell = SheetCell::of(value);
    switch (cell.kind) {
    case Kind::Blank:
    case Kind::Text:
        return value.isNull() ? QString() : R"( style="mso-number-format:'\@'" sdnum="1033;0;@")";
    case Kind::Number:
        return {};
    default:
        break;
    }
    const QString mask = cell.kind == Kind::Date   ? "yyyy-mm-dd"
                         : cell.kind == Kind::Time ? "hh:mm:ss"
                                                   : "yyyy-mm-dd hh:mm:ss";
    // LibreOffice counts no 29 February 1900.
    constexpr double falseLeapDay = 60;
    // Without that day LibreOffice's numbers before 1 March 1900 are one higher: day 1 is written
    // as 2, while 61 stays. A time alone has no day to shift.
    const double days = cell.number + (cell.kind != Kind::Time && cell.number < falseLeapDay ? 1 : 0);
    return QString(R"( style="mso-number-format:'%1'" sdval="%2" sdnum="1033;0;%3")")
        .arg(QString(mask).replace('-', "\\-"), QString::number(days, 'g', 15), mask.toUpper());
}

QString htmlRow(const ValueList &values, const QString &tag)
{
    QString html = "<tr>";
    for (const Value &value : values) {
        // The breaks go in after the escaping, which would otherwise turn them into visible text.
        const QString content = escaped(value).remove('\r').replace('\n', "<br>");
        html += '<' + tag + cellType(value) + '>' + content + "</" + tag + '>';
    }
    return html + "</tr>\n";
}

void checkWellFormed(const QXmlStreamReader &xml)
{
    if (xml.isDTD())
        throw FileError{"不能读取带有文档类型声明的 XML"};
    // Wrong encoding is told from other errors by Qt's message, looked up in the same translation.
    // It has to be asked before the general test, which is true for it as well.
    if (xml.hasError() && xml.errorString() == QCoreApplication::translate(
                                                   "QXmlStream", "Encountered incorrectly encoded content."))
        throw FileError::misencoded();
    if (xml.hasError())
        throw FileError::damaged();
}

} // namespace

QString toXml(const Table &table, const QString &charset)
{
    QStringList names;
    for (const Field &field : table.fields)
        names << elementName(field.name);
    QString xml = "<?xml version=\"1.0\" encoding=\"" + charset + "\"?>\n<rows>\n";
    for (const ValueList &row : table.rows) {
        xml += "  <row>";
        // XML parsers turn a bare CR into LF, so it is written as a reference. This follows the
        // escaping, which would spoil its ampersand.
        for (qsizetype i = 0; i < row.size(); ++i)
            xml += '<' + names[i] + '>' + escaped(row[i]).replace('\r', "&#13;") + "</" + names[i] + '>';
        xml += "</row>\n";
    }
    return xml + "</rows>\n";
}

QString toHtml(const Table &table, bool headings, const QString &charset)
{
    QString html =
        "<!DOCTYPE html>\n<html>\n<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
        charset + "\"></head>\n<body>\n<table border=\"1\" cellspacing=\"0\">\n";
    if (headings)
        html += htmlRow(table.titles(), "th");
    for (const ValueList &row : table.rows)
        html += htmlRow(row, "td");
    return html + "</table>\n</body>\n</html>\n";
}

bool isXml(const QString &text)
{
    // Without a declaration, the first tag has to be followed directly by another. An HTML
    // document type matches too, so whoever wants to tell the two apart has to ask isHtml() first.
    static const QRegularExpression start(R"(^\s*<(\?xml|!|[^<>]+>\s*<))");
    return start.match(text.left(1024)).hasMatch();
}

bool isHtml(const QString &text)
{
    static const QRegularExpression start(R"(^\s*<(!doctype\s+html|html|table)\b)",
                                          QRegularExpression::CaseInsensitiveOption);
    return start.match(text.left(1024)).hasMatch();
}

Rows fromXml(const QString &text)
{
    RowCollector rows;
    QXmlStreamReader xml(text);
    // Enters the root element, and throws when a document type stands before it.
    nextElement(xml);
    for (qint64 row = 0; xml.readNextStartElement(); ++row) {
        // This loop ends at the end tag of the row. An element inside a field makes
        // readElementText() raise an error, which ends both loops and is thrown by the check
        // below.
        for (qint64 column = 0; xml.readNextStartElement(); ++column)
            rows.set(row, column, xml.readElementText());
    }
    checkWellFormed(xml);
    return rows.take();
}

bool nextElement(QXmlStreamReader &xml)
{
    do {
        // Looks at the token that the last step left, so that an error throws before atEnd() makes
        // it look like a normal end.
        checkWellFormed(xml);
        if (xml.atEnd())
            return false;
    } while (xml.readNext() != QXmlStreamReader::StartElement);
    return true;
}

} // namespace files
