/*
 * Builds the bytes of an xls workbook in memory as a run of records, each with a type, a length
 * and a body. The sheets are made first, because filling their cells gives the shared texts their
 * numbers and the formats their styles. The globals, which hold both, are made afterwards but
 * stand in front of the sheets. Rows that do not fit on one sheet go on in the next, and the
 * finished stream is wrapped in a compound file.
 */
#include "platform/files/xls.h"

#include "platform/files/biff.h"
#include "platform/files/bytes.h"
#include "platform/files/compound_file.h"
#include "platform/files/sheet_cell.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace files {
namespace {

// The limit for a record's body, not counting its type and length. Only the shared texts can
// outgrow it, and they go on in Continue records.
constexpr int maxRecordSize = 8224;
constexpr int maxRows = 65536;
constexpr int maxColumns = 256;
constexpr quint8 wideCharacters = 1;

// The length is the sum of the fields' sizes, so the type of each argument fixes the layout: a
// bare int would count four bytes where two are meant. The 0 in the sum lets a record have no
// fields at all, as Eof does.
template <class... T>
void putRecord(QByteArray &stream, Biff type, T... fields)
{
    put(stream, quint16(type), quint16((sizeof(T) + ... + 0)), fields...);
}

// A body is not split here, so the caller must keep it within maxRecordSize.
void putRecord(QByteArray &stream, Biff type, const QByteArray &body)
{
    put(stream, quint16(type), quint16(body.size()));
    stream.append(body);
}

void putCharacters(QByteArray &bytes, QStringView text)
{
    // The old size is taken before the buffer grows, as that is where the text begins. Each UTF-16
    // unit takes two bytes; no length and no end mark is written, so the caller must give the
    // length.
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size() * 2);
    qToLittleEndian<quint16>(text.utf16(), text.size(), bytes.data() + start);
}

// A record of fixed fields, the last of which is the length of the text that follows.
template <class... T>
void putTextRecord(QByteArray &stream, Biff type, QStringView text, T... fields)
{
    QByteArray body;
    put(body, fields..., wideCharacters);
    putCharacters(body, text);
    putRecord(stream, type, body);
}

enum class Part : quint16 { Globals = 0x05, Sheet = 0x10 };

void putStart(QByteArray &stream, Part part)
{
    putRecord(stream, Biff::Bof, quint16(0x0600), quint16(part), quint16(0x0DBB), quint16(1996), quint32(0),
              quint32(6));
}

// Each text is stored once, and cells refer to it by number.
class SharedStrings
{
public:
    // The map keeps each number plus one, so that the 0 it gives for a new text means "not yet
    // stored". The first text is kept as 1 and returned as 0; asked for again, it returns 0 once
    // more and only m_uses grows.
    quint32 numberOf(const QString &text)
    {
        ++m_uses;
        quint32 &fromOne = m_numbers[text];
        if (fromOne == 0) {
            m_texts << text;
            fromOne = m_texts.size();
        }
        return fromOne - 1;
    }

    void putTo(QByteArray &stream) const
    {
        Biff type = Biff::SharedStrings;
        QByteArray body;
        // The first flush writes a SharedStrings record and changes the type, so that each later
        // one writes a Continue record.
        const auto flush = [&] {
            putRecord(stream, std::exchange(type, Biff::Continue), body);
            body.resize(0);
        };
        put(body, m_uses, quint32(m_texts.size()));
        for (QStringView text : m_texts) {
            // A text that would not fit whole, with its 2 bytes of length and 1 of flag, starts a
            // new record. Straight after the 8 bytes of counts it starts at once, as a new record
            // would gain almost nothing.
            if (body.size() + 3 + text.size() * 2 > maxRecordSize && body.size() > 8)
                flush();
            put(body, quint16(text.size()));
            while (true) {
                // The 1 is the flag byte. A first text of 5000 units finds 10 bytes used, so (8224
                // - 10 - 1) / 2 = 4106 units go here and 894 into the next record.
                qsizetype count = std::min(text.size(), (maxRecordSize - body.size() - 1) / 2);
                // A surrogate pair is not torn apart: its first half moves to the next record with
                // the second.
                if (count < text.size() && text[count].isLowSurrogate())
                    --count;
                // Each piece of a split text repeats the flag but not the length. An empty text
                // passes here once and gets its flag alone.
                put(body, wideCharacters);
                putCharacters(body, text.first(count));
                text = text.sliced(count);
                if (text.isEmpty())
                    break;
                flush();
            }
        }
        flush();
    }

private:
    QHash<QString, quint32> m_numbers;
    QStringList m_texts;
    quint32 m_uses = 0;
};

// The cell styles: those that every workbook must start with, the heading's, and one for each format.
class Styles
{
public:
    // These are places in the order in which putTo writes the styles, so the two must change
    // together. The workbook's own formats follow from 17.
    static constexpr quint16 general = 15;
    static constexpr quint16 heading = 16;

    explicit Styles(const QList<Field> &fields) : m_fields(fields), m_known(fields.size()) {}

    quint16 of(int column, SheetCell::Kind kind)
    {
        // 0 can stand for "not yet looked up", since no style given to a cell is below 15.
        quint16 &style = m_known[column][int(kind)];
        if (style == 0)
            style = withFormat(numberFormat(m_fields[column], kind));
        return style;
    }

    // Call this only when all sheets are filled, as a format first met later would be missing
    // here.
    void putTo(QByteArray &stream) const
    {
        constexpr quint16 firstOwnFormat = 164, asParent = 0xFFF5, asCell = 0x0001;
        constexpr quint16 plainFont = 0, boldFont = 5; // no font has the number 4
        // These get the numbers 0, 1, 2, 3 and 5, so the last, with weight 700, is the one that
        // boldFont names.
        for (const quint16 weight : {400, 400, 400, 400, 700})
            putFont(stream, weight);
        // The second format gets the number 165 here and, through the same index, the style 18
        // below.
        for (int i = 0; i < m_formats.size(); ++i)
            putTextRecord(stream, Biff::NumberFormat, m_formats[i], quint16(firstOwnFormat + i),
                          quint16(m_formats[i].size()));
        for (int i = 0; i <= general; ++i)
            putStyle(stream, plainFont, 0, i < general ? asParent : asCell);
        putStyle(stream, boldFont, 0, asCell);
        for (int i = 0; i < m_formats.size(); ++i)
            putStyle(stream, plainFont, firstOwnFormat + i, asCell);
        putRecord(stream, Biff::Style, quint16(0x8000), quint8(0), quint8(0xFF)); // "Normal"
    }

private:
    // Columns with equal formats share one style, and an empty format needs none of its own. The
    // third distinct format gives 16 + 1 + 2 = 19.
    quint16 withFormat(const QString &format)
    {
        if (format.isEmpty())
            return general;
        if (!m_formats.contains(format))
            m_formats << format;
        return heading + 1 + m_formats.indexOf(format);
    }

    static void putFont(QByteArray &stream, quint16 weight)
    {
        // Font heights count twentieths of a point, hence 200.
        constexpr quint16 tenPoints = 200, automaticColor = 0x7FFF;
        constexpr quint8 chineseCharset = 134;
        const QString face = "宋体";
        putTextRecord(stream, Biff::Font, face, tenPoints, quint16(0), automaticColor, weight, quint32(0),
                      chineseCharset, quint8(0), quint8(face.size()));
    }

    static void putStyle(QByteArray &stream, quint16 font, quint16 format, quint16 role)
    {
        constexpr quint16 bottomAligned = 0x20, ownFontAndFormat = 0x0C00, noFill = 0x20C0;
        putRecord(stream, Biff::CellStyle, font, format, role, bottomAligned, ownFontAndFormat, quint64(0),
                  noFill);
    }

    const QList<Field> &m_fields;
    std::vector<std::array<quint16, SheetCell::kindCount>> m_known;
    QStringList m_formats;
};

// Good for one call of stream(), since a second would count the uses of every text again. The
// table is held by reference and must outlive it.
class Workbook
{
public:
    Workbook(const Table &table, bool headings) : m_table(table), m_headings(headings), m_styles(table.fields)
    {}

    QByteArray stream()
    {
        // A heading row takes one of the 65536 rows on every sheet.
        const qsizetype perSheet = maxRows - m_headings;
        QList<QByteArray> sheets;
        // An empty table still gets one sheet. With headings, 70000 rows give sheets that start at
        // rows 0 and 65535, the second with 4465 rows.
        for (qsizetype first = 0; first == 0 || first < m_table.rows.size(); first += perSheet)
            sheets << sheet(first, std::min(perSheet, m_table.rows.size() - first));
        // The globals hold each sheet's position, which depends on their own length.
        const QByteArray front = globalsFront();
        QByteArray back;
        m_strings.putTo(back);
        putRecord(back, Biff::Eof);
        // The list is made once with a false position just to measure it: positions have a fixed
        // size, so the real list is equally long.
        const qsizetype start = front.size() + sheetList(sheets, 0).size() + back.size();
        return front + sheetList(sheets, start) + back + sheets.join();
    }

private:
    QByteArray globalsFront() const
    {
        constexpr quint16 utf16 = 1200, scrollBarsAndTabs = 0x38;
        QByteArray stream;
        putStart(stream, Part::Globals);
        putRecord(stream, Biff::CodePage, utf16);
        putRecord(stream, Biff::Window1, quint32(0), quint16(20000), quint16(12000), scrollBarsAndTabs,
                  quint32(0), quint16(1), quint16(600));
        putRecord(stream, Biff::DateMode, quint16(0));
        m_styles.putTo(stream);
        return stream;
    }

    static QByteArray sheetList(const QList<QByteArray> &sheets, qsizetype position)
    {
        QByteArray stream;
        // The step adds the size of the sheet just listed before it moves on, so each position is
        // the start plus the sizes of all sheets before.
        for (int i = 0; i < sheets.size(); position += sheets[i++].size()) {
            const QString name = QString("Sheet%1").arg(i + 1);
            putTextRecord(stream, Biff::BoundSheet, name, quint32(position), quint16(0), quint8(name.size()));
        }
        return stream;
    }

    QByteArray sheet(qsizetype firstRow, qsizetype rowCount)
    {
        constexpr quint16 plainView = 0x00B6, activeView = 0x06B6;
        const quint16 columns = m_table.fields.size();
        QByteArray stream;
        putStart(stream, Part::Sheet);
        // Widths are stored in 256ths of a character.
        for (quint16 column = 0; column < columns; ++column)
            putRecord(stream, Biff::ColumnInfo, column, column, quint16(columnWidth(m_table, column) * 256),
                      Styles::general, quint32(0));
        // The ends are exclusive: three rows under a heading give 0 and 4.
        putRecord(stream, Biff::Dimensions, quint32(0), quint32(rowCount + m_headings), quint16(0), columns,
                  quint16(0));
        if (m_headings)
            putRow(stream, 0, m_table.titles(), true);
        for (qsizetype row = 0; row < rowCount; ++row)
            putRow(stream, row + m_headings, m_table.rows[firstRow + row], false);
        // Only the first sheet is marked active, so the workbook opens on it.
        putRecord(stream, Biff::Window2, firstRow == 0 ? activeView : plainView, quint32(0), quint32(64),
                  quint64(0));
        putRecord(stream, Biff::Eof);
        return stream;
    }

    // A row must not have more values than the table has fields, as the styles are looked up by
    // column. The last row on a full sheet is 65535, which just fits the 16 bits.
    void putRow(QByteArray &stream, quint16 row, const ValueList &values, bool isHeading)
    {
        for (quint16 column = 0; column < values.size(); ++column) {
            const SheetCell cell = SheetCell::of(values[column]);
            // A blank cell leaves no record, and so asks for no style either.
            if (cell.kind == SheetCell::Kind::Blank)
                continue;
            const quint16 style = isHeading ? Styles::heading : m_styles.of(column, cell.kind);
            if (cell.kind == SheetCell::Kind::Text)
                putRecord(stream, Biff::SharedString, row, column, style, m_strings.numberOf(cell.text));
            else
                putRecord(stream, Biff::Number, row, column, style, cell.number);
        }
    }

    const Table &m_table;
    bool m_headings;
    Styles m_styles;
    SharedStrings m_strings;
};

} // namespace

QByteArray toXls(const Table &table, bool headings)
{
    // 256 columns pass and 257 are refused, because columns, unlike rows, cannot go on in another
    // sheet.
    if (table.fields.size() > maxColumns)
        throw FileError{QString("xls 文件最多只能有 %1 列").arg(maxColumns)};
    return toCompoundFile("Workbook", Workbook(table, headings).stream());
}

} // namespace files
