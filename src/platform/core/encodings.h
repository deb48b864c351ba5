#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// Where bytes stop being text in every encoding that was tried.
struct Undecodable {
    qint64 offset = 0; // of the first bad byte, from 0, in the encoding that read furthest
    quint8 byte = 0;
    QString before;    // what that encoding read up to it
    QStringList tried; // the encodings' names, in the order tried

    // "第 3 行第 4 个字符", of the text read before the byte.
    QString lineAndColumn() const;
    // "的字节 0xE9 不是 UTF-8 或 GB18030 编码的文字", to follow a place.
    QString cause() const;
    // What the user can do: save the file in one of the encodings tried.
    QString remedy() const;
};

struct Decoded {
    std::optional<QString> text;
    Undecodable failure; // where there is no text
};

// Outside bytes as text, or where they are none. A byte order mark decides alone. Without one, the
// encodings that the file itself names (Windows code pages, such as an old workbook's) come first,
// then UTF-8 and GB18030; the first in which the bytes are valid reads them. Nothing is replaced.
Decoded decodeStrictly(QByteArrayView bytes, const QList<int> &namedCodePages = {});
// In that encoding alone, where the format fixes it.
Decoded decodeStrictly(QByteArrayView bytes, Encoding encoding);
// By the byte order mark, else UTF-8 when valid, else GB18030, replacing what is no text. Only for text
// that is shown and never stored: whatever is read to be kept goes through decodeStrictly().
QString decodeForShowing(QByteArrayView bytes);
// The text's UTF-8 as QString::toUtf8() has it (a lone surrogate as "?"), written to `out`, which has room
// for 3 bytes of each UTF-16 unit; gives its end. For many short texts that go side by side.
char *writeUtf8(char *out, QStringView text);
// The length in which a Chinese character counts 2.
int byteLength(QStringView text);

} // namespace encodings
