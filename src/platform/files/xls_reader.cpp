#include "platform/files/xls.h"

#include "platform/core/encodings.h"
#include "platform/files/biff.h"
#include "platform/files/bytes.h"
#include "platform/files/compound_file.h"
#include "platform/files/sheet_cell.h"
#include "platform/files/sheet_formula.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include <freexl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

// Workbooks of Excel 97 and later are read from their records here; FreeXL reads the older ones.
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

// A text of the file that is no text in its encoding. It is held until the cell that shows it can name
// its place.
struct Undecoded {
    encodings::Undecodable failure;
};

constexpr char workbookRemedy[] = "请在电子表格程序中改正，或把它另存为 xlsx 文件后再导入";

// A text of 16-bit units, in which a lone surrogate is no text.
std::optional<QString> wideText(QByteArrayView characters, std::optional<encodings::Undecodable> &bad)
{
    encodings::Decoded decoded = encodings::decodeStrictly(characters, encodings::Encoding::Utf16Le);
    if (!decoded.text && !bad)
        bad = decoded.failure;
    return decoded.text;
}

// A record with the records that continue it. A text that goes on in the next part starts that part
// with its flags again, so long texts (32,767 characters at most) are read whole.
class ContinuedRecord
{
public:
    void start(QByteArrayView body) { m_parts = {body}; }
    void add(QByteArrayView body)
    {
        if (!m_parts.isEmpty())
            m_parts << body;
    }
    bool isEmpty() const { return m_parts.isEmpty(); }

    quint8 byte() { return quint8(take(1)[0]); }
    quint16 word()
    {
        const QByteArray bytes = take(2);
        return get<quint16>(bytes, 0);
    }
    quint32 longWord()
    {
        const QByteArray bytes = take(4);
        return get<quint32>(bytes, 0);
    }
    void skip(qint64 size) { take(size); }
    QByteArray bytes(qint64 size) { return take(size); }

    // An unformatted or rich text with its length and flags. It is read to its end also where some of it
    // is no text, which `bad` then tells.
    QString text(std::optional<encodings::Undecodable> &bad)
    {
        const quint16 length = word();
        quint8 flags = byte();
        const quint16 runs = flags & 0x08 ? word() : 0;
        const quint32 phonetic = flags & 0x04 ? longWord() : 0;
        QString text;
        while (text.size() < length) {
            if (atPartEnd())
                flags = next();
            const bool wide = flags & 1;
            const qint64 left = (m_parts[m_part].size() - m_at) / (wide ? 2 : 1);
            const qint64 count = std::min<qint64>(length - text.size(), std::max<qint64>(left, 1));
            const QByteArray characters = take(count * (wide ? 2 : 1));
            text += wide ? wideText(characters, bad).value_or(QString(count, QChar::ReplacementCharacter))
                         : QString::fromLatin1(characters);
        }
        skip(runs * 4LL + phonetic);
        return text;
    }

private:
    bool atPartEnd() const { return m_at == m_parts[m_part].size() && m_part + 1 < m_parts.size(); }
    // The first byte of a continuing part repeats a text's flags.
    quint8 next()
    {
        ++m_part;
        m_at = 0;
        return quint8(take(1)[0]);
    }
    QByteArray take(qint64 size)
    {
        QByteArray bytes;
        while (bytes.size() < size) {
            if (m_part >= m_parts.size())
                throw FileError::damaged();
            const QByteArrayView part = m_parts[m_part];
            const qint64 count = std::min(size - bytes.size(), part.size() - m_at);
            bytes += part.sliced(m_at, count);
            m_at += count;
            if (m_at == part.size() && bytes.size() < size) {
                if (++m_part >= m_parts.size())
                    throw FileError::damaged();
                m_at = 0;
            }
        }
        return bytes;
    }

    QList<QByteArrayView> m_parts;
    qsizetype m_part = 0;
    qint64 m_at = 0;
};

// Kinds of a formula's result that is no number; a text (0) follows in its own record.
constexpr quint8 formulaBoolean = 1;
constexpr quint8 formulaError = 2;
constexpr quint8 formulaEmptyText = 3;

// What a spreadsheet shows for the code of an error value.
QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    default:
        return QString("#%1").arg(code, 2, 16, QChar('0'));
    }
}

// A formula's result that is no number is marked in the top bytes of its double, its kind in the lowest.
constexpr quint16 resultIsNoNumber = 0xFFFF;

// A boolean, of a cell or a formula's result, is its text; an error value stops the reading. False when
// the record holds neither. Workbooks of Excel 5 lay these records out alike.
bool placeFlagOrError(Biff type, QByteArrayView body, RowCollector &rows)
{
    const quint16 row = get<quint16>(body, 0), column = get<quint16>(body, 2);
    quint8 value = 0;
    bool isError = false;
    if (type == Biff::BoolErr) {
        value = get<quint8>(body, 6);
        isError = get<quint8>(body, 7) != 0;
    } else if (const quint8 kind = get<quint8>(body, 6); type == Biff::Formula &&
                                                         get<quint16>(body, 12) == resultIsNoNumber &&
                                                         (kind == formulaBoolean || kind == formulaError)) {
        value = get<quint8>(body, 8);
        isError = kind == formulaError;
    } else {
        return false;
    }
    if (isError)
        rows.refuseError(row, column, errorText(value));
    rows.set(row, column, booleanText(value != 0));
    return true;
}

// The functions whose tokens we read, by their number in a binary workbook, with their count of
// arguments where the token does not give it. Some are here only so that a refusal can name them.
struct KnownFunction {
    quint16 number;
    const char *name;
    int arguments; // -1: the token says
};
constexpr KnownFunction knownFunctions[] = {
    {1, "IF", -1},
    {4, "SUM", -1},
    {5, "AVERAGE", -1},
    {6, "MIN", -1},
    {7, "MAX", -1},
    {24, "ABS", 1},
    {25, "INT", 1},
    {27, "ROUND", 2},
    {39, "MOD", 2},
    {183, "PRODUCT", -1},
    {212, "ROUNDUP", 2},
    {213, "ROUNDDOWN", 2},
    {336, "CONCATENATE", -1},
    {0, "COUNT", -1},
    {3, "ISERROR", 1},
    {10, "NA", 0},
    {30, "REPT", 2},
    {31, "MID", 3},
    {32, "LEN", 1},
    {48, "TEXT", 2},
    {63, "RAND", 0},
    {65, "DATE", 3},
    {66, "TIME", 3},
    {74, "NOW", 0},
    {102, "VLOOKUP", -1},
    {115, "LEFT", -1},
    {116, "RIGHT", -1},
    {169, "COUNTA", -1},
    {221, "TODAY", 0},
    {345, "SUMIF", -1},
    {346, "COUNTIF", 2},
    {2, "ISNA", 1},
    {8, "ROW", -1},
    {9, "COLUMN", -1},
    {12, "STDEV", -1},
    {13, "DOLLAR", -1},
    {14, "FIXED", -1},
    {19, "PI", 0},
    {20, "SQRT", 1},
    {21, "EXP", 1},
    {22, "LN", 1},
    {23, "LOG10", 1},
    {26, "SIGN", 1},
    {28, "LOOKUP", -1},
    {29, "INDEX", -1},
    {33, "VALUE", 1},
    {34, "TRUE", 0},
    {35, "FALSE", 0},
    {36, "AND", -1},
    {37, "OR", -1},
    {38, "NOT", 1},
    {64, "MATCH", -1},
    {67, "DAY", 1},
    {68, "MONTH", 1},
    {69, "YEAR", 1},
    {70, "WEEKDAY", -1},
    {71, "HOUR", 1},
    {72, "MINUTE", 1},
    {73, "SECOND", 1},
    {78, "OFFSET", -1},
    {82, "SEARCH", -1},
    {100, "CHOOSE", -1},
    {101, "HLOOKUP", -1},
    {109, "LOG", -1},
    {111, "CHAR", 1},
    {112, "LOWER", 1},
    {113, "UPPER", 1},
    {114, "PROPER", 1},
    {117, "EXACT", 2},
    {118, "TRIM", 1},
    {119, "REPLACE", 4},
    {120, "SUBSTITUTE", -1},
    {121, "CODE", 1},
    {124, "FIND", -1},
    {127, "ISTEXT", 1},
    {128, "ISNUMBER", 1},
    {129, "ISBLANK", 1},
    {130, "T", 1},
    {131, "N", 1},
    {140, "DATEVALUE", 1},
    {141, "TIMEVALUE", 1},
    {148, "INDIRECT", -1},
    {162, "CLEAN", 1},
    {197, "TRUNC", -1},
    {216, "RANK", -1},
    {220, "DAYS360", -1},
    {227, "MEDIAN", -1},
    {228, "SUMPRODUCT", -1},
    {285, "FLOOR", 2},
    {288, "CEILING", 2},
    {325, "LARGE", 2},
    {326, "SMALL", 2},
    {337, "POWER", 2},
    {347, "COUNTBLANK", 1},
};

// A sheet's name in a formula, in quotes where it holds more than letters, digits and "_".
QString sheetReference(const QString &sheet)
{
    static const QRegularExpression plain(R"(^[\p{L}_][\p{L}\p{N}_]*$)");
    return plain.match(sheet).hasMatch() ? sheet : "'" + QString(sheet).replace("'", "''") + "'";
}

// A formula's tokens as the shared reckoning takes them; what we do not read ends them with an Unknown
// token. Workbooks of Excel 5 give a reference's column in one byte, and their texts in the book's code
// page, which are not read here.
Formula formulaOf(QByteArrayView tokens, bool older, const QStringList &externSheets)
{
    using Kind = FormulaToken::Kind;
    Formula formula;
    const auto unknown = [&] {
        formula << FormulaToken{.kind = Kind::Unknown};
        return formula;
    };
    const auto function = [&](quint16 number, int given) -> bool {
        for (const KnownFunction &known : knownFunctions) {
            if (known.number == number && (known.arguments < 0) == (given >= 0)) {
                formula << FormulaToken{.kind = Kind::Function,
                                        .text = known.name,
                                        .arguments = known.arguments < 0 ? given : known.arguments};
                return true;
            }
        }
        return false;
    };
    const qint64 columnBytes = older ? 1 : 2;
    const auto rowAt = [&](qint64 at) {
        return qint64(get<quint16>(tokens, at) & (older ? 0x3FFF : 0xFFFF));
    };
    const auto columnAt = [&](qint64 at) {
        return older ? qint64(get<quint8>(tokens, at)) : qint64(get<quint16>(tokens, at) & 0x3FFF);
    };
    static const char *const operators[] = {"+", "-", "*", "/", "^", "&", "<", "<=", "=", ">=", ">", "<>"};
    for (qint64 at = 0; at < tokens.size();) {
        const quint8 read = get<quint8>(tokens, at++);
        // A reference's class (reference, value, array) is in the token's middle bits.
        const quint8 token = read >= 0x20 ? quint8(0x20 | (read & 0x1F)) : read;
        switch (token) {
        case 0x1E: // a whole number
            formula << FormulaToken{.kind = Kind::Number, .number = double(get<quint16>(tokens, at))};
            at += 2;
            break;
        case 0x1F: // a number
            formula << FormulaToken{.kind = Kind::Number, .number = get<double>(tokens, at)};
            at += 8;
            break;
        case 0x1D: // a boolean
            formula << FormulaToken{.kind = Kind::Boolean, .number = double(get<quint8>(tokens, at++) != 0)};
            break;
        case 0x16: // a missing argument
            formula << FormulaToken{.kind = Kind::Missing};
            break;
        case 0x17: { // a text
            const quint8 length = get<quint8>(tokens, at++);
            if (older)
                return unknown();
            const bool wide = get<quint8>(tokens, at++) & 1;
            const QByteArrayView characters = slice(tokens, at, wide ? 2 * length : length);
            at += characters.size();
            QString text;
            for (qint64 i = 0; i < length; ++i)
                text += wide ? QChar(get<quint16>(characters, 2 * i)) : QChar(uchar(characters[i]));
            formula << FormulaToken{.kind = Kind::Text, .text = text};
            break;
        }
        case 0x15:
            formula << FormulaToken{.kind = Kind::Brackets};
            break;
        case 0x12:
        case 0x13:
            formula << FormulaToken{.kind = Kind::Unary, .text = token == 0x12 ? "+" : "-"};
            break;
        case 0x14:
            formula << FormulaToken{.kind = Kind::Percent};
            break;
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x07:
        case 0x08:
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x0E:
            formula << FormulaToken{.kind = Kind::Binary, .text = operators[token - 0x03]};
            break;
        case 0x19: { // spaces, jumps of IF, and a SUM of one range
            const quint8 kind = get<quint8>(tokens, at);
            at += 3;
            if (kind & 0x04) // CHOOSE, with its table of jumps
                return unknown();
            if (kind & 0x10)
                function(4, 1);
            break;
        }
        case 0x24: // a cell
            formula << FormulaToken{.kind = Kind::Cell, .row = rowAt(at), .column = columnAt(at + 2)};
            at += 2 + columnBytes;
            break;
        case 0x25: // a range
            formula << FormulaToken{.kind = Kind::Range,
                                    .row = rowAt(at),
                                    .column = columnAt(at + 4),
                                    .lastRow = rowAt(at + 2),
                                    .lastColumn = columnAt(at + 4 + columnBytes)};
            at += 4 + 2 * columnBytes;
            break;
        case 0x3A:   // a cell of another sheet, which is not worked out here but named
        case 0x3B: { // a range of one
            const QString sheet = older ? QString() : externSheets.value(get<quint16>(tokens, at));
            if (sheet.isEmpty())
                return unknown();
            const qint64 row = rowAt(at + 2);
            QString text = sheetReference(sheet) + "!";
            if (token == 0x3A) {
                text += columnLetters(columnAt(at + 4)) + QString::number(row + 1);
                at += 6;
            } else {
                text += columnLetters(columnAt(at + 6)) + QString::number(row + 1) + ":" +
                        columnLetters(columnAt(at + 8)) + QString::number(rowAt(at + 4) + 1);
                at += 10;
            }
            formula << FormulaToken{.kind = Kind::Unknown, .text = text};
            break;
        }
        case 0x21: // a function of a fixed number of arguments
            if (!function(get<quint16>(tokens, at), -1))
                return unknown();
            at += 2;
            break;
        case 0x22: // one that says its number
            if (!function(get<quint16>(tokens, at + 1) & 0x7FFF, get<quint8>(tokens, at) & 0x7F))
                return unknown();
            at += 3;
            break;
        default:
            return unknown();
        }
    }
    return formula;
}

struct Book {
    std::optional<qint64> activeSheet;
    QStringList externSheets; // the sheet that each reference of a formula to another sheet names
    QList<qint64> sheets;     // their positions, in the order of the tabs
    QStringList sheetNames;
    bool from1904 = false;
    bool protectedByPassword = false;
    bool older = false; // of Excel 5 or 95, whose texts are bytes in the workbook's code page
    // A spreadsheet program that worked the formulas out before it saved the book says so with the number of
    // its engine: their stored results are what it showed, an empty text too. A book that asks for them to
    // be worked out on opening gives 0 (false); most writers without results say nothing.
    std::optional<bool> resultsWorkedOut;
    int codePage = 1252;
    QStringList strings;
    QHash<quint32, encodings::Undecodable> badStrings; // by their index among the strings
    QList<CellFormat> styles;
};

// The code page that the workbook names comes first.
QString decoded(QByteArrayView bytes, const Book &book)
{
    encodings::Decoded decoded = encodings::decodeStrictly(bytes, {book.codePage});
    if (!decoded.text)
        throw Undecoded{decoded.failure};
    return *decoded.text;
}

// A text with its length, which has a byte of its own where `shortLength` says so in older workbooks.
QString textOf(ContinuedRecord &record, const Book &book, bool shortLength = false)
{
    if (!book.older) {
        std::optional<encodings::Undecodable> bad;
        QString text = record.text(bad);
        if (bad)
            throw Undecoded{*bad};
        return text;
    }
    const quint16 length = shortLength ? record.byte() : record.word();
    return decoded(record.bytes(length), book);
}

// A text of a record that lies within it.
QString textAt(QByteArrayView body, qint64 at, const Book &book, bool shortLength = false)
{
    ContinuedRecord record;
    record.start(body.sliced(std::min<qint64>(at, body.size())));
    return textOf(record, book, shortLength);
}

bool isOlderBook(const QByteArray &stream)
{
    constexpr quint16 excel97 = 0x0600;
    return get<quint16>(stream, 0) == quint16(Biff::Bof) && get<quint16>(stream, 4) < excel97;
}

// A sheet's name has a length of one byte, and in later workbooks a byte of flags before its characters.
std::optional<QString> sheetNameOf(QByteArrayView body, const Book &book)
{
    if (body.size() < 7)
        return std::nullopt;
    const quint8 length = get<quint8>(body, 6);
    if (book.older) {
        const auto text =
            encodings::decodeStrictly(body.sliced(7).first(std::min<qsizetype>(length, body.size() - 7)),
                                      {book.codePage})
                .text;
        return text;
    }
    const bool wide = body.size() > 7 && (get<quint8>(body, 7) & 1);
    const QByteArrayView characters = body.sliced(std::min<qsizetype>(8, body.size()));
    if (characters.size() < length * (wide ? 2 : 1))
        return std::nullopt;
    if (!wide)
        return QString::fromLatin1(characters.first(length));
    QString name(length, Qt::Uninitialized);
    qFromLittleEndian<quint16>(characters.data(), length, name.data());
    return name;
}

Book readGlobals(const QByteArray &stream)
{
    Book book;
    book.older = isOlderBook(stream);
    int active = 0;
    QList<qint64> positions;
    QHash<int, CellFormat> ownFormats;
    QList<int> styleFormats;
    QList<bool> ownBooks;
    QList<std::array<quint16, 3>> references;
    ContinuedRecord strings;
    quint32 uniqueStrings = 0;
    Biff previous = Biff::Bof;
    visitRecords(stream, 0, [&](Biff type, QByteArrayView body) {
        if (type == Biff::Continue && previous == Biff::SharedStrings) {
            strings.add(body);
            return;
        }
        previous = type;
        switch (type) {
        case Biff::Window1:
            active = get<quint16>(body, 10);
            break;
        case Biff::BoundSheet:
            positions << get<quint32>(body, 0);
            book.sheetNames
                << sheetNameOf(body, book).value_or(QString("第 %1 张工作表").arg(positions.size()));
            break;
        case Biff::DateMode:
            book.from1904 = get<quint16>(body, 0) == 1;
            break;
        case Biff::SupportingBook:
            // Of this workbook itself: its count of sheets and 0x0401.
            ownBooks << (body.size() == 4 && get<quint16>(body, 2) == 0x0401);
            break;
        case Biff::ExternSheet:
            for (qint64 at = 2; at + 6 <= body.size() && !book.older; at += 6)
                references << std::array{get<quint16>(body, at), get<quint16>(body, at + 2),
                                         get<quint16>(body, at + 4)};
            break;
        case Biff::FilePass:
            book.protectedByPassword = true;
            break;
        case Biff::RecalcId:
            book.resultsWorkedOut = get<quint32>(body, 4) != 0;
            break;
        case Biff::CodePage:
            book.codePage = get<quint16>(body, 0);
            break;
        case Biff::NumberFormat:
            ownFormats[get<quint16>(body, 0)] = cellFormatOf(textAt(body, 2, book, true));
            break;
        case Biff::CellStyle:
            styleFormats << get<quint16>(body, 2);
            break;
        case Biff::SharedStrings:
            uniqueStrings = get<quint32>(body, 4);
            strings.start(body.sliced(8));
            break;
        default:
            break;
        }
    });
    for (quint32 index = 0; index < uniqueStrings; ++index) {
        std::optional<encodings::Undecodable> bad;
        book.strings << strings.text(bad);
        if (bad)
            book.badStrings.insert(index, *bad);
    }
    for (const int format : styleFormats)
        book.styles << ownFormats.value(format, cellFormatOf(format));
    book.sheets = positions;
    for (const auto &[supportingBook, first, last] : references) {
        const bool own =
            ownBooks.value(supportingBook) && first < book.sheetNames.size() && last < book.sheetNames.size();
        book.externSheets << (!own            ? QString()
                              : first == last ? book.sheetNames[first]
                                              : book.sheetNames[first] + ":" + book.sheetNames[last]);
    }
    // Of an older workbook, the first sheet is read.
    if (book.older && !positions.isEmpty())
        book.activeSheet = positions.first();
    else if (active < positions.size())
        book.activeSheet = positions[active];
    return book;
}

// A number of 30 bits, maybe in hundredths, or the high 30 bits of a double.
double fromRk(quint32 rk)
{
    double number = 0;
    if (rk & 2) {
        number = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&number, &bits, sizeof number);
    }
    return rk & 1 ? number / 100 : number;
}

Rows readSheet(const QByteArray &stream, const Book &book, std::optional<qint64> sheet)
{
    RowCollector rows;
    if (!sheet)
        return rows.take();
    const auto number = [&](quint16 row, quint16 column, int style, double value) {
        placeNumber(rows, row, column, value, book.styles.value(style), book.from1904);
    };
    int row = 0, column = 0;
    const auto refuse = [&](qint64 row, qint64 column, const encodings::Undecodable &bad) {
        rows.refuse(row, column, "中" + bad.cause() + "，没有导入任何数据。" + workbookRemedy);
    };
    const auto placeText = [&](quint16 row, quint16 column, const std::function<QString()> &read) {
        try {
            rows.set(row, column, read());
        } catch (const Undecoded &bad) {
            refuse(row, column, bad.failure);
        }
    };
    PendingFormulas pending;
    const auto workOut = [&](QByteArrayView body) {
        Formula formula = formulaOf(slice(body, 22, get<quint16>(body, 20)), book.older, book.externSheets);
        // Where a part cannot be read, no text of the formula stands for it.
        const bool readable = std::ranges::none_of(formula, [](const FormulaToken &token) {
            return token.kind == FormulaToken::Kind::Unknown && token.text.isEmpty();
        });
        const QString text = readable ? files::formulaText(formula) : QString();
        pending.add(row, column, std::move(formula), book.styles.value(get<quint16>(body, 4)), text);
    };
    bool staleResult = false;
    // A formula's text result comes in a record of its own, which a long text continues.
    std::optional<ContinuedRecord> formulaText;
    const auto placeFormulaText = [&] {
        if (formulaText)
            placeText(row, column, [&] { return textOf(*formulaText, book); });
        formulaText.reset();
    };
    visitRecords(stream, *sheet, [&](Biff type, QByteArrayView body) {
        if (type == Biff::Continue && formulaText) {
            formulaText->add(body);
            return;
        }
        placeFormulaText();
        switch (type) {
        case Biff::Number:
            number(get<quint16>(body, 0), get<quint16>(body, 2), get<quint16>(body, 4), get<double>(body, 6));
            break;
        case Biff::Rk:
            number(get<quint16>(body, 0), get<quint16>(body, 2), get<quint16>(body, 4),
                   fromRk(get<quint32>(body, 6)));
            break;
        case Biff::MultipleRk:
            for (qint64 at = 4, next = get<quint16>(body, 2); at + 6 <= body.size() - 2; at += 6, ++next)
                number(get<quint16>(body, 0), quint16(next), get<quint16>(body, at),
                       fromRk(get<quint32>(body, at + 2)));
            break;
        case Biff::SharedString: {
            const quint32 index = get<quint32>(body, 6);
            if (index >= quint32(book.strings.size()))
                throw FileError::damaged();
            if (const auto bad = book.badStrings.constFind(index); bad != book.badStrings.constEnd())
                refuse(get<quint16>(body, 0), get<quint16>(body, 2), *bad);
            rows.set(get<quint16>(body, 0), get<quint16>(body, 2), book.strings[index]);
            break;
        }
        case Biff::Label:
        case Biff::RichText:
            placeText(get<quint16>(body, 0), get<quint16>(body, 2), [&] { return textAt(body, 6, book); });
            break;
        case Biff::BoolErr:
            placeFlagOrError(type, body, rows);
            break;
        case Biff::Formula:
            row = get<quint16>(body, 0);
            column = get<quint16>(body, 2);
            // What a book that asks for its formulas to be worked out on opening stores is not their result.
            staleResult = book.resultsWorkedOut == false;
            if (staleResult) {
                workOut(body);
            } else if (get<quint16>(body, 12) != resultIsNoNumber) {
                number(row, column, get<quint16>(body, 4), get<double>(body, 6));
            } else if (!placeFlagOrError(type, body, rows) && get<quint8>(body, 6) == formulaEmptyText) {
                // Some writers store no result, which reads as an empty text, as a stored empty text does:
                // only a book whose formulas were worked out is taken at its word. Else the formula is
                // worked out as a spreadsheet program shows it, or the cell is refused; a formula that is
                // the empty text gives it.
                if (book.resultsWorkedOut == true)
                    rows.set(row, column, QString());
                else
                    workOut(body);
            }
            break;
        case Biff::FormulaText:
            if (staleResult)
                break;
            formulaText.emplace();
            formulaText->start(body);
            break;
        default:
            break;
        }
    });
    placeFormulaText();
    pending.place(rows, book.from1904);
    return rows.take();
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

// The reading is isolated, which tells a lack of memory in the limit that it sets.
void check(int result)
{
    if (result == FREEXL_INSUFFICIENT_MEMORY)
        throw std::bad_alloc();
    if (result != FREEXL_OK)
        throw FileError::damaged();
}

// Workbooks before Excel 97, of which the first sheet is read. FreeXL hands over a boolean or an error
// value as a number, and a formula's result and a rich text as nothing: the sheet's own records, which
// are read as those of later workbooks are, tell what each cell holds.
Rows readOlderBookByFreeXl(const QString &path, const QByteArray &bytes, const QByteArray &stream)
{
    const void *book = nullptr;
    const auto close = qScopeGuard([&] { freexl_close(book); });
    check(freexl_open(QFile::encodeName(path).constData(), &book));
    unsigned protection = 0;
    check(freexl_get_info(book, FREEXL_BIFF_PASSWORD, &protection));
    if (protection == FREEXL_BIFF_OBFUSCATED)
        throw FileError{"文件有密码保护"};

    RowCollector rows;
    unsigned rowCount = 0;
    unsigned short columnCount = 0;
    check(freexl_select_active_worksheet(book, 0));
    check(freexl_worksheet_dimensions(book, &rowCount, &columnCount));
    for (unsigned row = 0; row < rowCount; ++row) {
        for (unsigned short column = 0; column < columnCount; ++column) {
            FreeXL_CellValue cell;
            check(freexl_get_cell_value(book, row, column, &cell));
            rows.set(row, column, valueOf(cell));
        }
    }
    const QByteArray records = stream.isEmpty() ? compoundStream(bytes, "Book") : stream;
    if (records.isEmpty())
        return rows.take();
    const Book globals = readGlobals(records);
    const Rows read = readSheet(records, globals, globals.activeSheet);
    for (qsizetype row = 0; row < read.size(); ++row) {
        for (qsizetype column = 0; column < read[row].size(); ++column) {
            rows.set(row, column, read[row][column]);
            if (const ShownText *shown = read.shownAt(row, column))
                rows.setShown(row, column, *shown);
        }
    }
    return rows.take();
}

// FreeXL gives up on a text that is no text in the workbook's code page, without a word of where. The
// sheet's own records then tell what is wrong, and where.
Rows readOlderBook(const QString &path, const QByteArray &bytes, const QByteArray &stream)
{
    try {
        return readOlderBookByFreeXl(path, bytes, stream);
    } catch (const FileError &) {
        const QByteArray records = stream.isEmpty() ? compoundStream(bytes, "Book") : stream;
        if (!records.isEmpty()) {
            const Book globals = readGlobals(records);
            readSheet(records, globals, globals.activeSheet);
        }
        throw;
    }
}

// A sheet of 65,536 rows is full: the program's own writer goes on to the next sheets, under the same
// headings. Their rows are read after the first sheet's, or, where they are not known as its continuation,
// the book is refused with their names, so that no row is left behind unseen.
Rows withContinuation(const QByteArray &stream, const Book &book, Rows rows)
{
    constexpr qsizetype fullSheet = 65536;
    if (rows.size() < fullSheet || book.sheets.isEmpty() || book.activeSheet != book.sheets.first())
        return rows;
    const qsizetype sheetRows = rows.size();
    QStringList leftOut;
    for (qsizetype i = 1; i < book.sheets.size(); ++i) {
        const QString name = book.sheetNames.value(i);
        Rows more;
        try {
            more = readSheet(stream, book, book.sheets[i]);
        } catch (const FileError &refused) {
            throw FileError{QString("工作表“%1”中").arg(name) + refused.text};
        }
        if (more.isEmpty())
            continue;
        if (!leftOut.isEmpty() || more.first() != rows.first()) {
            leftOut << "“" + name + "”";
            continue;
        }
        const qsizetype offset = rows.size() - 1;
        for (auto shown = more.shown.cbegin(); shown != more.shown.cend(); ++shown) {
            if (shown.key().first > 0)
                rows.shown.insert({shown.key().first + offset, shown.key().second}, shown.value());
        }
        rows.append(more.mid(1));
    }
    if (!leftOut.isEmpty())
        throw FileError{QString("工作表“%1”已满 %2 行，后面的工作表%3中还有数据，但标题与它不同，"
                                "无法确定是否接着它，没有导入任何数据。请把要导入的数据放在一张工作表中，"
                                "或另存为 xlsx 或 csv 文件后再导入")
                            .arg(book.sheetNames.value(0))
                            .arg(sheetRows)
                            .arg(leftOut.join("、"))};
    return rows;
}

} // namespace

// A text outside the cells, such as a number format's, has no place to name but the file.
Rows fromXls(const QString &path, const QByteArray &bytes)
{
    try {
        const QByteArray stream = compoundStream(bytes, "Workbook");
        if (stream.isEmpty() || isOlderBook(stream))
            return readOlderBook(path, bytes, stream);
        const Book book = readGlobals(stream);
        if (book.protectedByPassword)
            throw FileError{"文件有密码保护"};
        return withContinuation(stream, book, readSheet(stream, book, book.activeSheet));
    } catch (const Undecoded &bad) {
        throw FileError{"文件中" + bad.failure.cause() + "，没有导入任何数据。" + workbookRemedy};
    }
}

} // namespace files
