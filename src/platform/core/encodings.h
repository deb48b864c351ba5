#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Conversions between text and the byte encodings that files and older rows use.
namespace encodings {

enum class Encoding { Utf8, Utf16Le, Utf16Be, Gbk, Gb18030, Big5 };

// A character that the encoding lacks becomes "?".
QByteArray encode(QStringView text, Encoding encoding);
// Nothing when the bytes are not valid in the encoding.
std::optional<QString> decode(QByteArrayView bytes, Encoding encoding);
// By a Windows code page, such as 936 or 1252; nothing also for a code page that we do not know.
std::optional<QString> decodeCodePage(QByteArrayView bytes, int codePage);
// By the byte order mark, else UTF-8 when valid, else GB18030.
QString decodeGuessing(QByteArrayView bytes);
// The same choice, but nothing when the bytes are not valid in the chosen encoding either.
std::optional<QString> decodeGuessingStrictly(QByteArrayView bytes);
// The length in which a Chinese character counts 2.
int byteLength(QStringView text);

} // namespace encodings
