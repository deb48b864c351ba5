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

} // namespace
