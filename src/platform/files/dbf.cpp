/*
 * Writes a table as a dBASE III file and reads such files back into rows. On the way out,
 * fieldFor() settles each column's type and width from its values, headerOf() states them, and the
 * records follow in those widths. On the way in, the field descriptions say where each record is
 * cut, and the language byte says which code page the decoder is offered. Nothing separates the
 * fields of a record, so a wrong width would shift all that follows it.
 */
#include "platform/files/dbf.h"

#include "platform/core/clock.h"
#include "platform/core/encodings.h"
#include "platform/files/bytes.h"

#include <QHash>

namespace files {
namespace {

constexpr quint8 dbase3 = 0x03;
constexpr int blockSize = 32; // of the header, and of each field's description
constexpr int maxFields = 255;
constexpr int maxNameSize = 10;
constexpr int maxTextSize = 254;
constexpr int maxNumberSize = 19;
constexpr char endOfFields = 0x0D;
constexpr char endOfFile = 0x1A;
constexpr char deletedMark = '*';
constexpr char dateFormat[] = "yyyyMMdd";
constexpr int codePageAt = 29;
constexpr quint8 chineseDbase = 0x4D;

struct DbfField {
    char type;
    int size;
    int places = 0;
};

// In the GBK that the code page names, which readers hold to: a character beyond it becomes "?". Cut
// between characters.
QByteArray encoded(QString text, int maxSize)
{
    // The first cut spares encoding a long text over and over; after it one character goes at a
    // time until the bytes fit. Six Chinese characters make 12 bytes, so for a limit of 10 the
    // last one goes. An empty text makes no bytes and returns at once, so back() has a character
    // to look at.
    for (text.truncate(maxSize);; text.chop(text.back().isLowSurrogate() && text.size() > 1 ? 2 : 1)) {
        const QByteArray bytes = encodings::encode(text, encodings::Encoding::Gbk);
        if (bytes.size() <= maxSize)
            return bytes;
    }
}

QByteArray contentOf(const Value &value, const DbfField &field)
{
    // A null stays empty here and becomes blanks when the record is padded.
    if (value.isNull())
        return {};
    if (field.type == 'D')
        return value.toDate().toString(dateFormat).toLatin1();
    // The rounding matches the decimals that the header declares for the field.
    if (field.type == 'N')
        return value.toDecimal().rounded(field.places).toString().toLatin1();
    return encoded(value.toText(), maxTextSize);
}

// A field gets the narrowest type and size that hold all of its values.
DbfField fieldFor(const Rows &rows, int column)
{
    // Nulls say nothing about the type, so they are left out.
    ValueList values;
    for (const ValueList &row : rows) {
        if (!row[column].isNull())
            values << row[column];
    }
    // all_of is true for no values, so without the first test a column of nulls would pass for
    // dates. This way it becomes a text field.
    const auto all = [&](auto test) { return !values.isEmpty() && std::ranges::all_of(values, test); };
    // The width is measured on the very content that toDbf() writes later. It starts at 1, since
    // fromDbf() refuses a field of width 0.
    const auto sized = [&](DbfField field) {
        for (const Value &value : values)
            field.size = std::max<int>(field.size, contentOf(value, field).size());
        return field;
    };

    if (all([](const Value &value) { return value.type() == Value::Type::Date; }))
        return {'D', 8};
    // The largest scale in the column sets the decimals, up to 15. Where the longest number then
    // needs more than 19 characters, the column falls through to text.
    if (all([](const Value &value) { return value.isNumber() && std::abs(value.toDouble()) < 1e19; })) {
        int places = 0;
        for (const Value &value : values)
            places = std::max(places, value.toDecimal().scale());
        if (const DbfField number = sized({'N', 1, std::min(places, 15)}); number.size <= maxNumberSize)
            return number;
    }
    return sized({'C', 1});
}

// Names have to differ after they are cut, so a serial number takes the place of the last
// characters. Once CUSTOMERNAME has become CUSTOMERNA, CUSTOMERNAMES becomes CUSTOMER_1. An empty
// name becomes _1.
QByteArray uniqueName(const QString &name, const QByteArrayList &taken)
{
    QByteArray result = encoded(name.toUpper(), maxNameSize);
    for (int serial = 1; result.isEmpty() || taken.contains(result); ++serial) {
        const QByteArray suffix = '_' + QByteArray::number(serial);
        result = encoded(name.toUpper(), maxNameSize - suffix.size()) + suffix;
    }
    return result;
}

QByteArray headerOf(const Table &table, const QList<DbfField> &fields)
{
    QByteArray descriptions;
    QByteArrayList names;
    // Starts at 1 for the mark in front of each record. With 255 fields of 254 bytes it reaches
    // 64771, which still fits the 16 bits it gets below.
    int recordSize = 1;
    for (int i = 0; i < fields.size(); ++i) {
        names << uniqueName(table.fields[i].name, names);
        // The name with its closing null takes 11 bytes, the type 1, then come 4 zeros, the width,
        // the decimals and 14 more zeros: one block of 32. fromDbf() finds the type at 11 and the
        // width at 16.
        descriptions += names.last().leftJustified(maxNameSize + 1, '\0') + fields[i].type;
        put(descriptions, quint32(0), quint8(fields[i].size), quint8(fields[i].places));
        descriptions.append(14, '\0');
        recordSize += fields[i].size;
    }

    const QDate today = wallclock::today();
    QByteArray header;
    put(header, dbase3, quint8(today.year() - 1900), quint8(today.month()), quint8(today.day()),
        quint32(table.rows.size()), quint16(blockSize + descriptions.size() + 1), quint16(recordSize));
    // Twelve bytes are written so far, so these 17 put the language byte at codePageAt. The two
    // bytes after it complete the block.
    header.append(17, '\0');
    put(header, chineseDbase, quint16(0));
    return header + descriptions + endOfFields;
}

// The Windows code page that the file's language byte names; none where it names none, as other
// writers leave it 0 and may well write UTF-8.
QList<int> namedCodePages(const QByteArray &bytes)
{
    static const QHash<quint8, int> codePages = {
        {0x01, 437},   {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x08, 865},  {0x09, 437},   {0x0A, 850},
        {0x0B, 437},   {0x0D, 437},  {0x0E, 850},  {0x0F, 437},   {0x10, 850},  {0x11, 437},   {0x12, 850},
        {0x13, 932},   {0x14, 850},  {0x15, 437},  {0x16, 850},   {0x17, 865},  {0x18, 437},   {0x19, 437},
        {0x1A, 850},   {0x1B, 437},  {0x1C, 863},  {0x1D, 850},   {0x1F, 852},  {0x22, 852},   {0x23, 852},
        {0x24, 860},   {0x25, 850},  {0x26, 866},  {0x37, 850},   {0x40, 852},  {0x4D, 936},   {0x4E, 949},
        {0x4F, 950},   {0x50, 874},  {0x57, 1252}, {0x58, 1252},  {0x59, 1252}, {0x64, 852},   {0x65, 866},
        {0x66, 865},   {0x67, 861},  {0x6A, 737},  {0x6B, 857},   {0x78, 950},  {0x79, 949},   {0x7A, 936},
        {0x7B, 932},   {0x7C, 874},  {0x86, 737},  {0x87, 852},   {0x88, 857},  {0x96, 10007}, {0x97, 10029},
        {0x98, 10006}, {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254},  {0xCB, 1253}, {0xCC, 1257},
    };
    const auto found = codePages.constFind(get<quint8>(bytes, codePageAt));
    return found == codePages.constEnd() ? QList<int>() : QList<int>{*found};
}

// A number reads as a spreadsheet's would: "1001.0" as 1001. A text that is no text in the encodings
// tried is refused with its place.
Value valueOf(QByteArrayView content, char type, const QList<int> &codePages, const RowCollector &rows,
              qint64 row, qint64 column)
{
    // The padding goes before decoding, so a field of blanks arrives below as an empty text.
    while (content.endsWith(' ') || content.endsWith('\0'))
        content.chop(1);
    const encodings::Decoded decoded = encodings::decodeStrictly(content, codePages);
    if (!decoded.text) {
        const encodings::Undecodable &bad = decoded.failure;
        // The text is dereferenced right after this, so refuse() has to leave the function.
        rows.refuse(row, column, "中" + bad.cause() + "，没有导入任何数据。" + bad.remedy());
    }
    const QString &text = *decoded.text;
    switch (type) {
    case 'N':
    case 'F':
        // What does not parse as a number becomes null, not an error.
        if (const auto number = Decimal::parse(text))
            return number->normalized();
        return {};
    case 'D':
        return QDate::fromString(text, dateFormat);
    case 'C':
    case 'L':
        return text;
    default:
        return {}; // a memo's text lies in another file
    }
}

} // namespace

QByteArray toDbf(const Table &table)
{
    if (table.fields.size() > maxFields)
        throw FileError{QString("dbf 文件最多只能有 %1 列").arg(maxFields)};
    // All widths have to be known before the header is built, as it states them and their sum.
    QList<DbfField> fields;
    for (int column = 0; column < table.fields.size(); ++column)
        fields << fieldFor(table.rows, column);

    QByteArray file = headerOf(table, fields);
    for (const ValueList &row : table.rows) {
        // A blank in this place, instead of the deletion mark, says that the record counts.
        file += ' ';
        for (int i = 0; i < fields.size(); ++i) {
            const QByteArray content = contentOf(row[i], fields[i]);
            // Padding only lengthens. For numbers and texts that is enough, since fieldFor() took
            // the width from the same content.
            file += fields[i].type == 'N' ? content.rightJustified(fields[i].size)
                                          : content.leftJustified(fields[i].size);
        }
    }
    return file + endOfFile;
}

bool isDbf(const QByteArray &bytes)
{
    // dBASE III and IV, with and without memos, and FoxPro. No text has the null that ends a field's name.
    const QByteArray versions("\x03\x83\x8B\x30\x31\xF5");
    // The size asks for a header block and one field description. Byte 2 is the month of the date
    // in the header, and byte 42 the last one of the first field's name.
    return bytes.size() >= 2 * blockSize && versions.contains(bytes[0]) && quint8(bytes[2]) <= 12 &&
           bytes[blockSize + maxNameSize] == '\0';
}

Rows fromDbf(const QByteArray &bytes)
{
    // Held in 64 bits, so that the count times the record size cannot overflow.
    const qint64 recordCount = get<quint32>(bytes, 4);
    const QByteArrayView header = slice(bytes, 0, get<quint16>(bytes, 8));
    const qint64 recordSize = get<quint16>(bytes, 10);
    const QByteArrayView records = slice(bytes, header.size(), recordCount * recordSize);

    QList<DbfField> fields;
    // The header does not count its fields: the descriptions go on in steps of 32 until the byte
    // 0x0D.
    for (int at = blockSize; get<quint8>(header, at) != endOfFields; at += blockSize) {
        fields << DbfField{char(get<quint8>(header, at + 11)), get<quint8>(header, at + 16)};
        if (fields.last().size == 0)
            throw FileError::damaged();
    }

    const QList<int> codePages = namedCodePages(bytes);
    RowCollector rows;
    // row counts the records that are kept, so deleted ones leave no gap. A record size of 0 makes
    // records empty, and the loop does not start.
    for (qint64 start = 0, row = 0; start < records.size(); start += recordSize) {
        const QByteArrayView record = records.sliced(start, recordSize);
        if (record.front() == deletedMark)
            continue;
        // Byte 0 is the deletion mark, so the fields start at 1. The step adds the width of the
        // column just read and only then moves to the next.
        for (int column = 0, at = 1; column < fields.size(); at += fields[column++].size)
            rows.set(row, column,
                     valueOf(slice(record, at, fields[column].size), fields[column].type, codePages, rows,
                             row, column));
        ++row;
    }
    return rows.take();
}

} // namespace files
