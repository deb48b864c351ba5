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
        EXPECT_FALSE(decode(bytes.chopped(1), encoding)) << hex;
        EXPECT_EQ(decode(encode({}, encoding), encoding), "") << hex;
    }
    EXPECT_EQ(encode(u"😀", Encoding::Gbk), "?");
    EXPECT_EQ(encode(u"货", Encoding::Big5), "?");
    EXPECT_EQ(decode(encode(u"😀", Encoding::Gb18030), Encoding::Gb18030), "😀");
}

TEST(Encodings, GuessByMarkThenByValidity)
{
    for (const char *hex : {"efbbbf61e4b8ad", "fffe61002d4e", "feff00614e2d", "61e4b8ad", "61d6d0"})
        EXPECT_EQ(decodeGuessing(QByteArray::fromHex(hex)), "a中") << hex;
    EXPECT_TRUE(decodeGuessing(QByteArray::fromHex("61d6d0d6")).startsWith("a中"));
}

// The code pages of older workbooks; nothing for one that no converter knows, or for bytes not valid in it.
TEST(Encodings, DecodeByWindowsCodePage)
{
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
