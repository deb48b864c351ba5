#include "platform/files/xlsx.h"

#include "platform/core/encodings.h"
#include "platform/files/markup.h"
#include "platform/files/sheet_cell.h"
#include "platform/files/sheet_formula.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>

namespace files {
namespace {

class Archive
{
public:
    explicit Archive(const QByteArray &bytes)
    {
        zip_source_t *source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, nullptr);
        m_zip.reset(source ? zip_open_from_source(source, ZIP_RDONLY, nullptr) : nullptr);
        if (!m_zip) {
            zip_source_free(source);
            throw FileError::damaged();
        }
    }

    // What counts is the size that comes out, not the one that the archive declares.
    QByteArray part(const QString &name) const
    {
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(
            zip_fopen(m_zip.get(), qUtf8Printable(name), ZIP_FL_NOCASE), zip_fclose);
        if (!file)
            throw FileError{"文件不是完整的 Excel 工作簿"};
        QByteArray content;
        char buffer[1 << 16];
        while (const zip_int64_t count = zip_fread(file.get(), buffer, sizeof buffer)) {
            if (count < 0)
                throw FileError::damaged();
            if (content.size() + count > RowCollector::maxBytes)
                throw FileError::workbookTooLarge(
                    QString("工作表解压后超过 %1 MB").arg(RowCollector::maxBytes >> 20));
            content.append(buffer, count);
        }
        return content;
    }

    // The first part of XML that is no UTF-8, by its name and the place of its first bad byte.
    QString misencodedPart() const
    {
        const zip_int64_t count = zip_get_num_entries(m_zip.get(), 0);
        for (zip_int64_t entry = 0; entry < count; ++entry) {
            const QString name = QString::fromUtf8(zip_get_name(m_zip.get(), entry, 0));
            if (!name.endsWith(".xml", Qt::CaseInsensitive) && !name.endsWith(".rels", Qt::CaseInsensitive))
                continue;
            const QByteArray content = part(name);
            if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF"))
                continue; // UTF-16, which the XML reader has read by its mark
            const auto decoded = encodings::decodeStrictly(content, encodings::Encoding::Utf8);
            if (!decoded.text)
                return QString("%1 的第 %2 个字节 0x%3 不是 UTF-8 编码的文字")
                    .arg(name)
                    .arg(decoded.failure.offset + 1)
                    .arg(QString::number(decoded.failure.byte, 16).toUpper().rightJustified(2, '0'));
        }
        return {};
    }

private:
    std::unique_ptr<zip_t, void (*)(zip_t *)> m_zip{nullptr, zip_discard};
};

// By its local name, whatever its namespace.
QString attribute(const QXmlStreamReader &xml, QStringView name)
{
    for (const QXmlStreamAttribute &candidate : xml.attributes()) {
        if (candidate.name() == name)
            return candidate.value().toString();
    }
    return {};
}

// Control characters are written as "_x000D_".
QString unescaped(QString text)
{
    static const QRegularExpression escape("_x([0-9A-Fa-f]{4})_");
    for (auto found = escape.match(text); found.hasMatch();
         found = escape.match(text, found.capturedStart() + 1))
        text.replace(found.capturedStart(), found.capturedLength(),
                     QChar(found.captured(1).toInt(nullptr, 16)));
    return text;
}

// The runs of a string, without its phonetic hints.
QString richText(QXmlStreamReader &xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t")
            text += unescaped(xml.readElementText());
        else if (xml.name() == u"r")
            text += richText(xml);
        else
            xml.skipCurrentElement();
    }
    return text;
}

// "AB12" gives 27.
qint64 columnOf(QStringView reference)
{
    qint64 number = 0;
    for (const QChar letter : reference.left(4)) {
        if (letter >= 'A' && letter <= 'Z')
            number = number * 26 + letter.unicode() - 'A' + 1;
    }
    return number - 1;
}

class Workbook
{
public:
    explicit Workbook(const QByteArray &bytes) : m_archive(bytes)
    {
        const QString activeSheet = readOutline();
        QXmlStreamReader xml(m_archive.part("xl/_rels/workbook.xml.rels"));
        while (nextElement(xml)) {
            const QString type = attribute(xml, u"Type");
            const QString part = QDir::cleanPath(QDir("/xl").filePath(attribute(xml, u"Target"))).mid(1);
            if (type.endsWith("/sharedStrings"))
                readStrings(part);
            else if (type.endsWith("/styles"))
                readStyles(part);
            else if (attribute(xml, u"Id") == activeSheet)
                m_sheetPart = part;
        }
    }

    Rows rows() const
    {
        RowCollector rows;
        PendingFormulas pending;
        QXmlStreamReader xml(m_archive.part(m_sheetPart));
        for (qint64 row = -1, column = -1; nextElement(xml);) {
            const QString reference = attribute(xml, u"r");
            if (xml.name() == u"row") {
                row = reference.isEmpty() ? row + 1 : reference.toInt() - 1LL;
                column = -1;
            } else if (xml.name() == u"c") {
                column = reference.isEmpty() ? column + 1 : columnOf(reference);
                place(xml, rows, pending, row, column);
            }
        }
        pending.place(rows, m_from1904);
        return rows.take();
    }

private:
    // Gives the id of the active sheet.
    QString readOutline()
    {
        QStringList sheets;
        int active = 0;
        QXmlStreamReader xml(m_archive.part("xl/workbook.xml"));
        while (nextElement(xml)) {
            if (xml.name() == u"sheet")
                sheets << attribute(xml, u"id");
            else if (xml.name() == u"workbookView")
                active = attribute(xml, u"activeTab").toInt();
            else if (const QString full = attribute(xml, u"fullCalcOnLoad");
                     xml.name() == u"calcPr" && (full == "1" || full == "true"))
                m_resultsStale = true;
            else if (const QString flag = attribute(xml, u"date1904"); flag == "1" || flag == "true")
                m_from1904 = true;
        }
        return sheets.value(active, sheets.value(0));
    }

    void readStrings(const QString &part)
    {
        QXmlStreamReader xml(m_archive.part(part));
        while (nextElement(xml)) {
            if (xml.name() == u"si")
                m_strings << richText(xml);
        }
    }

    void readStyles(const QString &part)
    {
        QHash<int, CellFormat> ownFormats;
        QXmlStreamReader xml(m_archive.part(part));
        while (nextElement(xml)) {
            const int format = attribute(xml, u"numFmtId").toInt();
            if (xml.name() == u"numFmt")
                ownFormats[format] = cellFormatOf(attribute(xml, u"formatCode"));
            else if (xml.name() == u"cellStyleXfs")
                xml.skipCurrentElement();
            else if (xml.name() == u"xf")
                m_formats << ownFormats.value(format, cellFormatOf(format));
        }
    }

    // A cell as the sheet shows it, or refused with its place where it cannot be read so.
    void place(QXmlStreamReader &xml, RowCollector &rows, PendingFormulas &pending, qint64 row,
               qint64 column) const
    {
        const QString type = attribute(xml, u"t");
        const CellFormat format = m_formats.value(attribute(xml, u"s").toInt());
        QString text, formula;
        bool hasValue = false, hasFormula = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"f") {
                hasFormula = true;
                formula = xml.readElementText();
            } else if (xml.name() == u"v") {
                hasValue = true;
                text = xml.readElementText();
            } else if (xml.name() == u"is")
                text = richText(xml);
            else
                xml.skipCurrentElement();
        }
        const auto damaged = [&](const QString &what) {
            rows.refuse(row, column, what + "，" + FileError::damaged().text);
        };
        if (type == "e")
            rows.refuseError(row, column, text);
        // A writer that does not work formulas out leaves their result away, or empty where a number
        // belongs, or stores 0 and asks for all to be worked out on opening: the formula is worked out as a
        // spreadsheet program shows it, or the cell is refused. A cell of a shared formula gives no text of
        // its own, and is refused.
        const bool numeric = type.isEmpty() || type == "n";
        const bool noResult = !hasValue || m_resultsStale || (numeric && text.trimmed().isEmpty());
        if (hasFormula && noResult && type != "inlineStr" && type != "e") {
            const QString shown = formula.trimmed().isEmpty() ? QString("（共享公式）") : formula;
            pending.add(row, column, formula.trimmed().isEmpty() ? Formula{{}} : parseFormula(formula),
                        format, shown);
            return;
        }
        if (text.isEmpty())
            return;
        if (type == "s") {
            bool isIndex = false;
            const qint64 index = text.trimmed().toLongLong(&isIndex);
            if (!isIndex || index < 0 || index >= m_strings.size())
                damaged("引用的共享文字“" + text.left(20) + "”不存在");
            rows.set(row, column, m_strings[index]);
        } else if (type == "b") {
            const QString flag = text.trimmed().toLower();
            if (flag != "0" && flag != "1" && flag != "false" && flag != "true")
                damaged("是无法识别的逻辑值“" + text.left(20) + "”");
            rows.set(row, column, booleanText(flag == "1" || flag == "true"));
        } else if (type == "d") {
            const Value moment = isoMoment(text.trimmed());
            if (moment.isNull())
                rows.refuse(row, column, "是不存在的日期“" + text.left(40) + "”。请在表格中改正后再导入");
            rows.set(row, column, moment);
        } else if (type == "str" || type == "inlineStr") {
            rows.set(row, column, text);
        } else if (type.isEmpty() || type == "n") {
            // A program may write "NaN" or "INF" where a number belongs; a column refuses it as that text.
            bool isNumber = false;
            const double number = text.toDouble(&isNumber);
            if (!isNumber || !std::isfinite(number))
                rows.set(row, column, text);
            else
                placeNumber(rows, row, column, number, format, m_from1904);
        } else {
            rows.refuse(row, column,
                        "类型“" + type.left(20) +
                            "”无法识别。请用电子表格程序把文件另存为 xlsx 或 csv 文件后再导入");
        }
    }

    // A date of type "d": a date alone at midnight, a time alone on no day; null where there is no such day.
    static Value isoMoment(const QString &text)
    {
        if (!text.contains('-')) {
            const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
            return time.isValid() ? Value(time) : Value();
        }
        const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!moment.isValid())
            return {};
        return moment.time() == QTime(0, 0) ? Value(moment.date()) : Value(moment);
    }

    Archive m_archive;
    QString m_sheetPart;
    QStringList m_strings;
    QList<CellFormat> m_formats;
    bool m_from1904 = false;
    bool m_resultsStale = false; // the workbook asks for every formula to be worked out when it is opened
};

} // namespace

// Its parts are UTF-8, which the XML reader holds them to; a bad byte is then looked for, to be named.
Rows fromXlsx(const QByteArray &bytes)
{
    try {
        return Workbook(bytes).rows();
    } catch (const FileError &failure) {
        const QString part =
            failure.text == FileError::misencoded().text ? Archive(bytes).misencodedPart() : QString();
        if (part.isEmpty())
            throw;
        throw FileError{"文件中 " + part +
                        "，没有导入任何数据。请用电子表格程序打开它并另存为 xlsx 文件后再导入"};
    }
}

} // namespace files
