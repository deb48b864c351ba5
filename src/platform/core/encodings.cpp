#include "platform/core/encodings.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <stdexcept>

namespace encodings {

namespace {

enum class BadBytes { Refuse, Replace };

icu::LocalUConverterPointer openConverter(Encoding encoding)
{
    // In the order of Encoding.
    static constexpr const char *names[] = {"UTF-8", "UTF-16LE", "UTF-16BE", "GBK", "GB18030", "Big5"};
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUConverterPointer converter(ucnv_open(names[int(encoding)], &status));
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

std::optional<QString> guess(QByteArrayView bytes, BadBytes badBytes)
{
    static constexpr std::pair<QByteArrayView, Encoding> marks[] = {
        {"\xEF\xBB\xBF", Encoding::Utf8},
        {"\xFF\xFE", Encoding::Utf16Le},
        {"\xFE\xFF", Encoding::Utf16Be},
    };
    for (const auto &[mark, encoding] : marks) {
        if (bytes.startsWith(mark))
            return convert(bytes.sliced(mark.size()), encoding, badBytes);
    }
    const auto text = decode(bytes, Encoding::Utf8);
    return text ? text : convert(bytes, Encoding::Gb18030, badBytes);
}

} // namespace

QByteArray encode(QStringView text, Encoding encoding)
{
    const auto converter = openConverter(encoding);
    UErrorCode status = U_ZERO_ERROR;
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
    switch (codePage) {
    case 936:
        return decode(bytes, Encoding::Gbk);
    case 950:
        return decode(bytes, Encoding::Big5);
    case 1200:
        return decode(bytes, Encoding::Utf16Le);
    case 65001:
        return decode(bytes, Encoding::Utf8);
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
        const icu::LocalUConverterPointer converter(ucnv_open(name.constData(), &status));
        if (U_SUCCESS(status))
            return convert(bytes, converter.getAlias(), BadBytes::Refuse);
    }
    return std::nullopt;
}

QString decodeGuessing(QByteArrayView bytes)
{
    return guess(bytes, BadBytes::Replace).value_or(QString());
}

std::optional<QString> decodeGuessingStrictly(QByteArrayView bytes)
{
    return guess(bytes, BadBytes::Refuse);
}

int byteLength(QStringView text)
{
    return int(text.size() +
               std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() > 127; }));
}

} // namespace encodings
