/*
 * Checks conversion between text and bytes in the supported encodings, the guessing of an unknown
 * one, and decoding by Windows code page. Strict decoding must return either the whole text or the
 * place of the first bad byte, while decoding for showing puts a replacement character there.
 */
#include "platform/core/encodings.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace {

using namespace encodings;

TEST(Encodings, ConvertBothWays)
{
    for (const auto &[encoding, hex] : {std::pair{Encoding::Utf8, "61e4b8ad"},
                                        {Encoding::Utf16Le, "61002d4e"},
                                        {Encoding::Utf16Be, "00614e2d"},
                                        {Encoding::Gbk, "61d6d0"},
                                        {Encoding::Gb18030, "61d6d0"},
                                        {Encoding::Big5, "61a4a4"}}) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        EXPECT_EQ(encode(u"a中", encoding), bytes) << hex;
        EXPECT_EQ(decode(bytes, encoding), "a中") << hex;
        // Without its last byte the text ends in half a character, which gives no result at all.
        // Empty bytes, in contrast, are a valid empty text.
        EXPECT_FALSE(decode(bytes.chopped(1), encoding)) << hex;
        EXPECT_EQ(decode(encode({}, encoding), encoding), "") << hex;
    }
    // Encoding does not fail on a character that the target lacks but writes a question mark.
    // GB18030 covers all of Unicode, so the emoji survives there.
    EXPECT_EQ(encode(u"😀", Encoding::Gbk), "?");
    EXPECT_EQ(encode(u"货", Encoding::Big5), "?");
    EXPECT_EQ(decode(encode(u"😀", Encoding::Gb18030), Encoding::Gb18030), "😀");
}

TEST(Encodings, GuessByMarkThenByValidity)
{
    // The first three begin with a byte order mark; the last two have none and are told apart by
    // whether they are valid UTF-8.
    for (const char *hex : {"efbbbf61e4b8ad", "fffe61002d4e", "feff00614e2d", "61e4b8ad", "61d6d0"})
        EXPECT_EQ(decodeStrictly(QByteArray::fromHex(hex)).text, "a中") << hex;
    EXPECT_EQ(decodeForShowing(QByteArray::fromHex("61d6d0d6")), u"a中\uFFFD");
}

// Bytes that are text in no encoding tried are refused at the first bad byte of the one that read
// furthest, which names the line and the character before it; nothing is replaced.
TEST(Encodings, RefuseBytesThatAreNoText)
{
    const struct {
        QByteArray bytes;
        QList<int> named;
        std::optional<QString> text;
        qint64 offset;
        QString place;
        QString tried;
    } cases[] = {
        {"Caf\xE9", {}, {}, 3, "第 1 行第 4 个字符", "UTF-8 或 GB18030"},
        {"Caf\xE9", {1252}, "Café", 0, {}, {}},
        {"\x80", {}, {}, 0, "第 1 行第 1 个字符", "UTF-8 或 GB18030"},
        {"a,b\n\xE4\xB8\xAD\xFF", {}, {}, 7, "第 2 行第 2 个字符", "UTF-8 或 GB18030"},
        {"\xEF\xBB\xBFok\n\xC3", {}, {}, 6, "第 2 行第 1 个字符", "UTF-8"},
        {QByteArray::fromHex("fffe610000d86200"), {}, {}, 4, "第 1 行第 2 个字符", "UTF-16LE"},
        {QByteArray::fromHex("fffe610062"), {}, {}, 4, "第 1 行第 2 个字符", "UTF-16LE"},
        {"a\x81", {936}, {}, 1, "第 1 行第 2 个字符", "GBK 或 UTF-8 或 GB18030"},
        {"pl", {1200}, "汰", 0, {}, {}},
    };
    for (const auto &[bytes, named, text, offset, place, tried] : cases) {
        const Decoded decoded = decodeStrictly(bytes, named);
        EXPECT_EQ(decoded.text, text) << bytes.toHex().constData();
        // The failure is looked at only when there is no text.
        if (text)
            continue;
        EXPECT_EQ(decoded.failure.offset, offset) << bytes.toHex().constData();
        EXPECT_EQ(decoded.failure.byte, quint8(bytes[offset])) << bytes.toHex().constData();
        EXPECT_EQ(decoded.failure.lineAndColumn(), place) << bytes.toHex().constData();
        EXPECT_TRUE(decoded.failure.cause().contains(tried + " 编码"))
            << decoded.failure.cause().toStdString();
    }
    EXPECT_EQ(decodeStrictly("Caf\xE9").failure.cause(), "的字节 0xE9 不是 UTF-8 或 GB18030 编码的文字");
}

// The code pages of older workbooks; nothing for one that no converter knows, or for bytes not valid in it.
TEST(Encodings, DecodeByWindowsCodePage)
{
    // A lone d6 is the first half of a two-byte character in 936, so it gives nothing, just as the
    // unknown page 12345 does.
    const struct {
        const char *hex;
        int codePage;
        std::optional<QString> text;
    } cases[] = {
        {"61d6d0", 936, "a中"},      {"61a4a4", 950, "a中"}, {"80e9", 1252, "€é"},
        {"80e9", 32769, "€é"},       {"c0e1", 1251, "Аб"},   {"9b", 437, "¢"},
        {"8e", 10000, "é"},          {"41", 367, "A"},       {"d6", 936, std::nullopt},
        {"41", 12345, std::nullopt},
    };
    for (const auto &[hex, codePage, text] : cases)
        EXPECT_EQ(encodings::decodeCodePage(QByteArray::fromHex(hex), codePage), text)
            << hex << " " << codePage;
}

} // namespace
