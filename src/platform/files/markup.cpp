#include "platform/files/markup.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace files {
namespace {

QString escaped(const Value &value)
{
    static const QRegularExpression forbidden(R"([\x00-\x08\x0B\x0C\x0E-\x1F\x{FFFE}\x{FFFF}])");
    return value.toText().remove(forbidden).toHtmlEscaped();
}

QString elementName(QString name)
{
    static const QRegularExpression unfit(R"([^A-Za-z0-9_\x{4E00}-\x{9FA5}])");
    name.replace(unfit, "_");
    return name.isEmpty() || name[0].isDigit() ? '_' + name : name;
}

QString htmlRow(const ValueList &values, const QString &tag)
{
    // These tell Excel and LibreOffice to leave "007" and "=1+1" as the texts they are.
    const QString asText = R"( style="mso-number-format:'\@'" sdnum="1033;0;@")";
    QString html = "<tr>";
    for (const Value &value : values) {
        const QString content = escaped(value).remove('\r').replace('\n', "<br>");
        html += '<' + tag + (value.isText() ? asText : QString()) + '>' + content + "</" + tag + '>';
    }
    return html + "</tr>\n";
}

void checkWellFormed(const QXmlStreamReader &xml)
{
    if (xml.isDTD())
        throw FileError{"不能读取带有文档类型声明的 XML"};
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
    nextElement(xml);
    for (qint64 row = 0; xml.readNextStartElement(); ++row) {
        for (qint64 column = 0; xml.readNextStartElement(); ++column)
            rows.set(row, column, xml.readElementText());
    }
    checkWellFormed(xml);
    return rows.take();
}

bool nextElement(QXmlStreamReader &xml)
{
    do {
        checkWellFormed(xml);
        if (xml.atEnd())
            return false;
    } while (xml.readNext() != QXmlStreamReader::StartElement);
    return true;
}

} // namespace files
