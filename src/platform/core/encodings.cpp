/*
 * Converts between byte encodings and UTF-16 text through ICU converters, none of which is kept
 * between calls. Strict reading sets a callback that stops at the first bad byte; guessReplacing()
 * can instead fall back on ICU's default callback, which puts U+FFFD in its place.
 * decodeStrictly() runs attempt() over one candidate after another and, if all fail, returns the
 * failure that got furthest, which Undecodable then words for the user. Failure to open one of the
 * encodings in encodingNames throws std::runtime_error.
 */
#include "platform/core/encodings.h"

#include <unicode/ucnv.h>

#include <QRegularExpression>
#include <QStringEncoder>

#include <algorithm>
#include <stdexcept>

namespace encodings {

namespace {

enum class BadBytes { Refuse, Replace };

// Indexed by the value of Encoding, so the order must follow that enum. remedy() looks for two of
// these names by their spelling.
constexpr const char *encodingNames[] = {"UTF-8", "UTF-16LE", "UTF-16BE", "GBK", "GB18030", "Big5"};

icu::LocalUConverterPointer openConverter(Encoding encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUConverterPointer converter(ucnv_open(encodingNames[int(encoding)], &status));
    if (U_FAILURE(status))
        throw std::runtime_error(u_errorName(status));
    return converter;
}

std::optional<QString> convert(QByteArrayView bytes, UConverter *converter, BadBytes badBytes)
{
    UErrorCode status = U_ZERO_ERROR;
    if (badBytes == BadBytes::Refuse)
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // None of the encodings gives more code units than it has bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    text.truncate(ucnv_toUChars(converter, reinterpret_cast<UChar *>(text.data()), int(text.size()),
                                bytes.data(), int(bytes.size()), &status));
    return U_SUCCESS(status) ? std::optional(text) : std::nullopt;
}

std::optional<QString> convert(QByteArrayView bytes, Encoding encoding, BadBytes badBytes)
{
    return convert(bytes, openConverter(encoding).getAlias(), badBytes);
}

constexpr std::pair<QByteArrayView, Encoding> byteOrderMarks[] = {
    {"\xEF\xBB\xBF", Encoding::Utf8},
    {"\xFF\xFE", Encoding::Utf16Le},
    {"\xFE\xFF", Encoding::Utf16Be},
};

QString guessReplacing(QByteArrayView bytes)
{
    for (const auto &[mark, encoding] : byteOrderMarks) {
        if (bytes.startsWith(mark))
            return convert(bytes.sliced(mark.size()), encoding, BadBytes::Replace).value_or(QString());
    }
    // Valid UTF-8 can also be valid GB18030 with quite different characters, so UTF-8 has to be
    // tried first.
    const auto text = decode(bytes, Encoding::Utf8);
    return text ? *text : convert(bytes, Encoding::Gb18030, BadBytes::Replace).value_or(QString());
}

constexpr int utf8CodePage = 65001, gb18030CodePage = 54936;

// The code page's converter, or none where no converter knows it.
icu::LocalUConverterPointer codePageConverter(int codePage)
{
    switch (codePage) {
    case 936:
        return openConverter(Encoding::Gbk);
    case 950:
        return openConverter(Encoding::Big5);
    case 1200:
        return openConverter(Encoding::Utf16Le);
    case utf8CodePage:
        return openConverter(Encoding::Utf8);
    case gb18030CodePage:
        return openConverter(Encoding::Gb18030);
    default:
        break;
    }
    // 367 is plain ASCII, 10000 and 32768 the Macintosh code page, 32769 the Western one under another
    // number; the others go by the names under which converters know Windows and IBM code pages.
    const QByteArray number = QByteArray::number(codePage);
    const QList<QByteArray> names =
        codePage == 367                          ? QList<QByteArray>{"US-ASCII"}
        : codePage == 10000 || codePage == 32768 ? QList<QByteArray>{"macintosh"}
        : codePage == 32769                      ? QList<QByteArray>{"windows-1252"}
                            : QList<QByteArray>{"windows-" + number, "cp" + number, "ibm-" + number};
    for (const QByteArray &name : names) {
        UErrorCode status = U_ZERO_ERROR;
        icu::LocalUConverterPointer converter(ucnv_open(name.constData(), &status));
        if (U_SUCCESS(status))
            return converter;
    }
    return icu::LocalUConverterPointer();
}

QString codePageName(int codePage)
{
    switch (codePage) {
    case 936:
        return "GBK";
    case 950:
        return "Big5";
    case 1200:
        return "UTF-16LE";
    case utf8CodePage:
        return "UTF-8";
    case gb18030CodePage:
        return "GB18030";
    default:
        return QString("代码页 %1").arg(codePage);
    }
}

// The text, or where the converter stopped: the offset of the bad bytes and what came before them.
struct Attempt {
    std::optional<QString> text;
    qint64 offset = 0;
    QString before;
};

Attempt attempt(QByteArrayView bytes, UConverter *converter)
{
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // None of the encodings gives more code units than it has bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    UChar *const start = reinterpret_cast<UChar *>(text.data());
    UChar *target = start;
    const char *source = bytes.data();
    // The flush argument is true: a character cut off at the end of the input is an error, not the
    // start of more to come. source and target move to where conversion stopped.
    ucnv_toUnicode(converter, &target, start + text.size(), &source, bytes.data() + bytes.size(), nullptr,
                   true, &status);
    text.truncate(target - start);
    if (U_SUCCESS(status))
        return {std::move(text)};
    char invalid[32];
    int8_t invalidLength = sizeof invalid;
    UErrorCode ignored = U_ZERO_ERROR;
    // source already stands behind the bad bytes, so their number is taken off. In UTF-8, 61 62 FF
    // 63 stops with source at 3 and one invalid byte, which gives offset 2 and the text "ab".
    // invalidLength goes in as the buffer's capacity and comes out as the count.
    ucnv_getInvalidChars(converter, invalid, &invalidLength, &ignored);
    const qint64 offset =
        std::max<qint64>(0, source - bytes.data() - (U_SUCCESS(ignored) ? invalidLength : 0));
    // Callers index the bytes with this offset, so it may not lie behind the last byte.
    return {std::nullopt, std::min<qint64>(offset, bytes.size() - 1), std::move(text)};
}

} // namespace

QByteArray encode(QStringView text, Encoding encoding)
{
    const auto converter = openConverter(encoding);
    UErrorCode status = U_ZERO_ERROR;
    // Without this, ICU's own substitution character would stand for what the encoding lacks.
    // Given as text, the "?" is written in the target encoding, as 3F 00 in UTF-16LE.
    ucnv_setSubstString(converter.getAlias(), u"?", 1, &status);
    QByteArray bytes(text.size() * ucnv_getMaxCharSize(converter.getAlias()), Qt::Uninitialized);
    bytes.truncate(ucnv_fromUChars(converter.getAlias(), bytes.data(), int(bytes.size()), text.utf16(),
                                   int(text.size()), &status));
    return bytes;
}

std::optional<QString> decode(QByteArrayView bytes, Encoding encoding)
{
    return convert(bytes, encoding, BadBytes::Refuse);
}

std::optional<QString> decodeCodePage(QByteArrayView bytes, int codePage)
{
    const auto converter = codePageConverter(codePage);
    return converter.isValid() ? convert(bytes, converter.getAlias(), BadBytes::Refuse) : std::nullopt;
}

QString Undecodable::lineAndColumn() const
{
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    return QString("第 %1 行第 %2 个字符").arg(before.count('\n') + 1).arg(before.size() - lineStart + 1);
}

QString Undecodable::cause() const
{
    return QString("的字节 0x%1 不是 %2 编码的文字")
        .arg(QString::number(byte, 16).toUpper().rightJustified(2, '0'), tried.join(" 或 "));
}

QString Undecodable::remedy() const
{
    // Of GBK, UTF-8 and GB18030 the last two are suggested. After a UTF-16LE mark only that
    // encoding was tried, nothing passes the filter, and UTF-8 is suggested.
    const QStringList savable = tried.filter(QRegularExpression("^(UTF-8|GB18030)$"));
    return "请把文件另存为 " + (savable.isEmpty() ? QStringList{"UTF-8"} : savable).join(" 或 ") +
           " 编码后再试";
}

Decoded decodeStrictly(QByteArrayView bytes, const QList<int> &namedCodePages)
{
    for (const auto &[mark, encoding] : byteOrderMarks) {
        if (!bytes.startsWith(mark))
            continue;
        Attempt read = attempt(bytes.sliced(mark.size()), openConverter(encoding).getAlias());
        if (read.text)
            return {std::move(read.text), {}};
        // attempt() saw the bytes without the mark, so its length is added back: for EF BB BF 61
        // FF the offset 1 becomes 4. The text read before the bad byte has no mark either, so it
        // does not shift the column.
        const qint64 offset = read.offset + mark.size();
        return {std::nullopt, {offset, quint8(bytes[offset]), read.before, {encodingNames[int(encoding)]}}};
    }

    // Plain ASCII reads alike in all of them but UTF-16, and most fields of a table are such.
    constexpr int utf16CodePage = 1200;
    // "A" in UTF-16LE is 41 00, both below 0x80, and would come out here as two characters.
    if (!namedCodePages.contains(utf16CodePage) &&
        std::all_of(bytes.begin(), bytes.end(), [](char byte) { return quint8(byte) < 0x80; }))
        return {QString::fromLatin1(bytes), {}};

    // Each converter is opened only where the ones before it have failed: most texts need one.
    Undecodable furthest;
    // Below every real offset, so that even a failure at byte 0 is recorded.
    furthest.offset = -1;
    for (const int codePage : namedCodePages + QList<int>{utf8CodePage, gb18030CodePage}) {
        const QString name = codePageName(codePage);
        // Naming 65001 puts UTF-8 first, and its second turn at the end of the list is then
        // skipped by name.
        const auto converter =
            furthest.tried.contains(name) ? icu::LocalUConverterPointer() : codePageConverter(codePage);
        if (!converter.isValid())
            continue;
        furthest.tried << name;
        Attempt read = attempt(bytes, converter.getAlias());
        if (read.text)
            return {std::move(read.text), {}};
        // On a tie the encoding tried earlier keeps its place.
        if (read.offset > furthest.offset) {
            furthest.offset = read.offset;
            furthest.before = std::move(read.before);
        }
    }
    furthest.byte = quint8(bytes[furthest.offset]);
    return {std::nullopt, std::move(furthest)};
}

Decoded decodeStrictly(QByteArrayView bytes, Encoding encoding)
{
    Attempt read = attempt(bytes, openConverter(encoding).getAlias());
    if (read.text)
        return {std::move(read.text), {}};
    return {std::nullopt,
            {read.offset, quint8(bytes[read.offset]), read.before, {encodingNames[int(encoding)]}}};
}

QString decodeForShowing(QByteArrayView bytes)
{
    return guessReplacing(bytes);
}

char *writeUtf8(char *out, QStringView text)
{
    // Stateless makes a high surrogate at the end of the text an error at once, instead of holding
    // it for a next call, so hasError() sees it.
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    char *const end = utf8.appendToBuffer(out, text);
    if (!utf8.hasError())
        return end;
    // The encoder would write a replacement character where the string writes "?".
    const QByteArray bytes = text.toUtf8();
    return std::copy(bytes.begin(), bytes.end(), out);
}

// Each UTF-16 unit above 127 adds one: "ab中" gives 3 + 1 = 4.
int byteLength(QStringView text)
{
    return int(text.size() +
               std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() > 127; }));
}

} // namespace encodings
