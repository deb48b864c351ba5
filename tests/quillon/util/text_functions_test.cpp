/*
 * Checks the text helpers: searching and replacing, amounts and dates in capital numerals, pinyin
 * initials, script conversions, and an MD5 with its bit operations. Most tests run a table of
 * inputs and expected results through one or more functions. Expected digests come from the
 * published suite or from OpenSSL, and the character tables are tested over the whole of GB 2312.
 * Several expectations pin down edge behaviour that a tidier implementation would change, such as
 * one-based positions, overlapping counts and wide characters that spill into the next byte.
 */
#include "platform/core/encodings.h"
#include "quillon/util/capital_numerals.h"
#include "quillon/util/date_functions.h"
#include "quillon/util/n_public_function.h"
#include "quillon/util/nvo_ez_md5.h"
#include "quillon/util/phrase_dictionary.h"
#include "quillon/util/uo_py.h"
#include "support/printers.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <ranges>
#include <span>

namespace {

// The reference digest, taken over the bytes exactly as given, in small hexadecimal letters like
// those of md5.
QString libraryMd5(const QByteArray &bytes)
{
    QByteArray digest(16, 0);
    EVP_Digest(bytes.data(), bytes.size(), reinterpret_cast<unsigned char *>(digest.data()), nullptr,
               EVP_md5(), nullptr);
    return digest.toHex();
}

// Lists the characters of whole GB 2312 rows. Row and cell each gain 160 to form the two bytes, so
// row 16, cell 1 becomes B0 A1; GBK decodes them because it contains GB 2312.
QString gb2312Characters(int firstRow, int lastRow)
{
    QByteArray bytes;
    for (int row = firstRow; row <= lastRow; ++row) {
        // Row 55 is the one row of this range that is not full: its last five cells hold no
        // character.
        for (int cell = 1; cell <= (row == 55 ? 89 : 94); ++cell)
            bytes.append(char(160 + row)).append(char(160 + cell));
    }
    return encodings::decode(bytes, encodings::Encoding::Gbk).value();
}

TEST(TextFunctions, SearchBackwardWithinTheirLimits)
{
    // The matches begin at 2 and 5, and 0 sets no limit. With limit 5 the match at 5 also covers
    // 6, so it counts when only its beginning must lie within the limit, but not when its ending
    // must. Position 0 means not found; wf_posback answers -1 for a limit beyond the six
    // characters.
    const struct {
        int limit, ending, beginning, back;
    } cases[] = {{0, 5, 5, 5}, {5, 2, 5, 5}, {4, 2, 2, 2}, {1, 0, 0, 0}, {-1, 0, 0, 0}, {7, 5, 5, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        EXPECT_EQ(gnu_pubfunc.uf_string_rightpos("abcabc", "bc", c.limit, false), c.ending);
        EXPECT_EQ(gnu_pubfunc.uf_string_rightpos("abcabc", "bc", c.limit, true), c.beginning);
        EXPECT_EQ(gnu_pubfunc.wf_posback("abcabc", "bc", c.limit), c.back);
    }
    EXPECT_EQ(gnu_pubfunc.wf_posback("abc", "abcd", 0), -1);
}

TEST(TextFunctions, ReplaceAndSplitWithoutLooping)
{
    // The replacement contains the searched text, so the search must go on behind what was
    // inserted or it would never end.
    EXPECT_EQ(gnu_pubfunc.uf_string_replaceall("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(gnu_pubfunc.wf_find_replace_rtnstr("abc", "", "x"), "abc");
    // The last argument is the position to start from: the first a stays, the other two become bb.
    // A start beyond the text, or a single blank as replacement, changes nothing.
    EXPECT_EQ(gnu_pubfunc.wf_replaceall("aaa", "a", "bb", 2), "abbbb");
    EXPECT_EQ(gnu_pubfunc.wf_replaceall("aaa", "a", " ", 1), "aaa");
    EXPECT_EQ(gnu_pubfunc.wf_replaceall("aaa", "a", "b", 4), "aaa");

    // Fields count from 1, so index 0 and the index after the last field give an empty text, just
    // as the empty third field does.
    const QStringList fields{"", "a", "b", "", "d", ""};
    for (int n = 0; n < fields.size(); ++n)
        EXPECT_EQ(gnu_pubfunc.wf_xsubs("a,b,,d", ',', n), fields[n]) << n;
    // Overlapping matches count: aa begins at 1, 2 and 3.
    EXPECT_EQ(gnu_pubfunc.wf_findnum("aaaa", "aa"), 3);
    EXPECT_EQ(gnu_pubfunc.wf_findnum("abc", ""), 1);
    // Counts fields, not separators: two commas make three. The two-character separator gives 1
    // although it occurs in the text, and null gives 0.
    EXPECT_EQ(gnu_pubfunc.wf_xcnts("a,b,c", ","), 3);
    EXPECT_EQ(gnu_pubfunc.wf_xcnts("a,b,c", ",b"), 1);
    EXPECT_EQ(gnu_pubfunc.wf_xcnts(std::nullopt, ","), 0);
}

TEST(TextFunctions, OnlyBlanksAreBlank)
{
    for (const Value &blank : ValueList{Value(), "", "   ", "　", " \u00a0"})
        EXPECT_TRUE(f_str_isnull(blank));
    // A tab, a zero-width space and the number 0 all count as content.
    for (const Value &filled : ValueList{" x ", "\t", "\u200b", 0})
        EXPECT_FALSE(f_str_isnull(filled));
    // Trimming stops at the tab, so the blanks around it go and the tab itself stays.
    EXPECT_EQ(gnu_pubfunc.wf_nulltostr("  x\t "), "x\t");
}

TEST(TextFunctions, RandomNumbersDifferWithinOneClockTick)
{
    QSet<int> drawn;
    for (int i = 0; i < 100; ++i)
        drawn << gnu_pubfunc.wf_random();
    // A generator seeded anew from the clock at each call would repeat itself throughout this
    // quick loop. Chance repeats among 32767 numbers are few, so 50 leaves ample room.
    EXPECT_GT(drawn.size(), 50);
    EXPECT_GE(*std::ranges::min_element(drawn), 1);
    EXPECT_LE(*std::ranges::max_element(drawn), 32767);
}

TEST(TextFunctions, ScramblingComesBackAlsoWhenItEndsInASpace)
{
    // Shows that the loop really met the case the test is named for; without it the test could
    // pass with no scrambled text ending in a space.
    bool sawSpaceAtAnEnd = false;
    for (const char16_t code : std::views::iota(1, 200)) {
        const QString plain = QChar(code) + QString("中x") + QChar(0xffff);
        const QString scrambled = gnu_pubfunc.of_str_encrypt(" " + plain + " ");
        sawSpaceAtAnEnd |= scrambled.endsWith(' ');
        EXPECT_NE(scrambled, plain);
        // Blanks at the ends do not come back. That includes the first character of plain itself
        // when the code is 32, hence the trimming of the expected text.
        EXPECT_EQ(gnu_pubfunc.of_str_decrypt(scrambled), trimSpaces(plain));
    }
    EXPECT_TRUE(sawSpaceAtAnEnd);
}

TEST(TextFunctions, MonthEnds)
{
    EXPECT_EQ(f_get_endday({2024, 2, 10}), QDate(2024, 2, 29));
    EXPECT_EQ(f_get_endday({2023, 12, 31}), QDate(2023, 12, 31));
    EXPECT_FALSE(f_get_endday({}).isValid());
}

TEST(TextFunctions, AmountsInCapitals)
{
    // A run of zeros gives a single 零, and 整 closes an amount without fen. Rounding is to the fen
    // with halves going up: 1.004 gives one yuan, 1.005 one yuan and one fen. Amounts that round
    // to zero give an empty text, and so do those too large: 999999999999.995 would round up to
    // thirteen digits. Negative amounts end one digit earlier, at eleven digits before the point.
    const std::pair<const char *, const char *> cases[] = {
        {"0", ""},
        {"0.004", ""},
        {"0.01", "壹分"},
        {"0.05", "伍分"},
        {"0.10", "壹角整"},
        {"0.5", "伍角整"},
        {"1", "壹元整"},
        {"1.004", "壹元整"},
        {"1.005", "壹元零壹分"},
        {"1.006", "壹元零壹分"},
        {"1.05", "壹元零伍分"},
        {"7.7", "柒元柒角整"},
        {"10", "壹拾元整"},
        {"10.05", "壹拾元零伍分"},
        {"10.5", "壹拾元零伍角整"},
        {"100.10", "壹佰元零壹角整"},
        {"101", "壹佰零壹元整"},
        {"105", "壹佰零伍元整"},
        {"110", "壹佰壹拾元整"},
        {"1010", "壹仟零壹拾元整"},
        {"10000", "壹万元整"},
        {"10100", "壹万零壹佰元整"},
        {"12345.67", "壹万贰仟叁佰肆拾伍元陆角柒分"},
        {"60000.06", "陆万元零陆分"},
        {"100000", "壹拾万元整"},
        {"1000000", "壹佰万元整"},
        {"1000001", "壹佰万零壹元整"},
        {"10001000", "壹仟万零壹仟元整"},
        {"20000000", "贰仟万元整"},
        {"100000000", "壹亿元整"},
        {"100010000", "壹亿零壹万元整"},
        {"100000001.01", "壹亿零壹元零壹分"},
        {"100200300.45", "壹亿零贰拾万零叁佰元零肆角伍分"},
        {"1000000100", "壹拾亿零壹佰元整"},
        {"123456789012.34", "壹仟贰佰叁拾肆亿伍仟陆佰柒拾捌万玖仟零壹拾贰元叁角肆分"},
        {"999999999999.99", "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {"999999999999.995", ""},
        {"1000000000000", ""},
        {"1e35", ""},
        {"-5", "负伍元整"},
        {"-10", "负壹拾元整"},
        {"-0.05", "负伍分"},
        {"-0.5", "负伍角整"},
        {"-1234.5", "负壹仟贰佰叁拾肆元伍角整"},
        {"-99999999999.99", "负玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {"-100000000000", ""},
    };
    // The amounts are parsed from text because 1.005 has no exact binary form; as a double it
    // would lie just below the half.
    for (const auto &[amount, text] : cases)
        EXPECT_EQ(uf_money2string(Decimal::parse(QString(amount)).value()), QString(text)) << amount;
    EXPECT_EQ(uf_money2string(Value()), "");
}

TEST(TextFunctions, DatesInCapitals)
{
    // The year is spelt digit by digit and followed by the month without a separator. Single
    // digits get a leading 零, and so do the round tens 10, 20 and 30, while 11 or 22 do not: 10
    // October 2020 ends in 零壹拾-零壹拾.
    const std::pair<QDate, const char *> cases[] = {
        {{2020, 11, 22}, "贰零贰零壹拾壹-贰拾贰"}, {{2021, 1, 5}, "贰零贰壹零壹-零伍"},
        {{2019, 3, 1}, "贰零壹玖零叁-零壹"},       {{2020, 2, 20}, "贰零贰零零贰-零贰拾"},
        {{2020, 10, 10}, "贰零贰零零壹拾-零壹拾"}, {{2008, 6, 11}, "贰零零捌零陆-壹拾壹"},
        {{1999, 7, 19}, "壹玖玖玖零柒-壹拾玖"},    {{2000, 9, 30}, "贰零零零零玖-零叁拾"},
        {{2020, 12, 31}, "贰零贰零壹拾贰-叁拾壹"},
    };
    for (const auto &[date, text] : cases)
        EXPECT_EQ(uf_datetostring(date), QString(text));
    EXPECT_FALSE(uf_datetostring({}));
}

TEST(Pinyin, TheThreeKindsOfInitialsKeepTheirDifferences)
{
    // The memory code keeps signs and wide letters as they are. The code by position drops them
    // along with everything outside GB 2312, writes small letters and gives [ for a character that
    // has no letter in its table. The code by reading drops signs too, but knows the characters
    // outside GB 2312.
    const struct {
        const char *text, *memoryCode, *byCode, *byReading;
    } cases[] = {
        {"中国Ab12", "ZGAB12", "zgab12", "ZGAB12"},
        {"五金，Ａ😀", "WJ，Ａ😀", "wj", "WJ"},
        {"阿廓垃匝", "AKLZ", "aklz", "AKLZ"},
        {"啊亍齄丨", "ACZG", "acz[", "ACZG"},
        {"長錘", "ZC", "", "ZC"},           // GBK, but outside GB 2312
        {"廓擴闊垃", "KKKL", "kl", "KKKL"}, // kuò, also outside GB 2312, then the first lā
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(uo_py::uf_set_firstpy(c.text), QString(c.memoryCode));
        EXPECT_EQ(gnu_pubfunc.wf_getpy(c.text), QString(c.byCode));
        EXPECT_EQ(f_getfirstletter(c.text), QString(c.byReading));
    }
}

TEST(Pinyin, EveryCharacterOfGb2312HasALetter)
{
    const QString all = gb2312Characters(16, 87);
    // 72 rows of 94 cells, less the five empty ones, make 6763.
    ASSERT_EQ(all.size(), 6763);
    EXPECT_TRUE(QRegularExpression("^[A-Z]{6763}$").match(uo_py::uf_set_firstpy(all)).hasMatch());

    const QString rare = gnu_pubfunc.wf_getpy(gb2312Characters(56, 87));
    // Rows 56 to 87 are 32 * 94 = 3008 characters. The length, both ends and the count of [
    // together would show a lost or shifted entry in the table.
    EXPECT_EQ(rare.size(), 3008);
    EXPECT_EQ(rare.left(20), "cjwgnspgcgne[y[btyyz");
    EXPECT_EQ(rare.right(3), "qhz");
    EXPECT_EQ(rare.count('['), 41);
}

TEST(Pinyin, MemoryCodesReadEachWordAsAWhole)
{
    // 行 is X alone, H in 银行 and H again in 行长, so 银行行长 gives YHHZ only if the text is cut into the
    // right words.
    const std::pair<const char *, const char *> cases[] = {
        {"中国银行", "ZGYH"}, {"重庆火锅", "CQHG"},
        {"音乐", "YY"},       {"会计", "KJ"},
        {"人参", "RS"},       {"长城宽带", "CCKD"},
        {"银行行长", "YHHZ"}, {"豆豉", "DC"},
        {"豉", "C"},          {"芎", "X"},
        {"碡蚵蹒", "ZKP"},    {"俟菹龈", "SZY"},
        {"行", "X"},          {"重庆 A4纸，300张", "CQ A4Z，300Z"},
    };
    for (const auto &[name, code] : cases)
        EXPECT_EQ(uo_py::uf_set_firstpy(name), QString(code)) << name;
    EXPECT_EQ(gnu_pubfunc.wf_getpy("豉芎碡蚵蹒俟菹龈"), "cxzkpszy");

    EXPECT_TRUE(PhraseDictionary::instance().isOpen());
    const PhraseDictionary missing("/nonexistent/main.db");
    EXPECT_FALSE(missing.isOpen());
    // A dictionary that could not be opened can still be asked; it answers with no initials.
    EXPECT_EQ(missing.initials(u"银行"), "");
}

TEST(Pinyin, Conversions)
{
    EXPECT_EQ(uo_py::uf_hz_2_py("绿色 A4纸"), "luse A4zhi");
    EXPECT_EQ(uo_py::uf_jt_2_ft("送货单A"), "送貨單A");
    EXPECT_EQ(uo_py::uf_ft_2_jt("送貨單A"), "送货单A");
    // By words, not by characters: 面 is 麵 as a food and stays 面 as a face.
    EXPECT_EQ(uo_py::uf_jt_2_ft("复印纸 挂面 面对 头发 发展"), "複印紙 掛麵 面對 頭髮 發展");
    EXPECT_EQ(uo_py::uf_ft_2_jt("複印紙 掛麵 頭髮"), "复印纸 挂面 头发");
    const QString big5 = uo_py::uf_gb_2_big5("中国送货单A");
    // The result is a text whose GBK bytes are the Big5 codes of the traditional characters: A4A4
    // is 中 and B0EA is 國. It looks garbled as text, and only uf_big5_2_gb turns it back.
    EXPECT_EQ(encodings::encode(big5, encodings::Encoding::Gbk).toHex(), "a4a4b0eab065b366b3e641");
    EXPECT_EQ(uo_py::uf_big5_2_gb(big5), "中国送货单A");
    // Two bytes for each character, low byte first. The emoji is outside GBK and becomes one
    // question mark, not one for each half of its surrogate pair.
    EXPECT_EQ(uo_py::uf_ansic_2_unicode("中😀").toHex(), "2d4e3f00");
    // The zero character ends the text, so the B behind it is dropped.
    EXPECT_EQ(uo_py::uf_unicode_2_ansic(QByteArray::fromHex("2d4e410000004200")), "中A");
}

// Where the dictionary holds a word with two readings of one frequency, the longer words that begin with
// it tell how it reads (重启动, 所长室 are read chóng and zhǎng); where they do not, each character takes its
// own most frequent reading (沈万三 is wàn, not mò). Words of one reading keep it. The codes are a reader's.
TEST(Pinyin, AWordWithTwoEquallyCommonReadingsIsReadAsTheWordItselfReads)
{
    const std::pair<const char *, const char *> tied[] = {
        {"重启", "CQ"},       {"五行", "WX"},    {"明朝", "MC"},    {"长得", "ZD"},    {"重重", "CC"},
        {"多重", "DC"},       {"下行", "XX"},    {"单行", "DX"},    {"三朝", "SC"},    {"重置", "CZ"},
        {"重发", "CF"},       {"最长", "ZC"},    {"很长", "HC"},    {"太长", "TC"},    {"长达", "CD"},
        {"重大", "ZD"},       {"换行", "HH"},    {"阿姨", "AY"},    {"万件", "WJ"},    {"用於", "YY"},
        {"沈万三", "SWS"},    {"阿坝州", "ABZ"}, {"阿拉伯", "ALB"}, {"阿根廷", "AGT"}, {"艾滋病", "AZB"},
        {"阿里巴巴", "ALBB"},
    };
    const std::pair<const char *, const char *> untied[] = {
        {"银行", "YH"}, {"行长", "HZ"}, {"重庆", "CQ"},    {"重新", "CX"},
        {"长城", "CC"}, {"长沙", "CS"}, {"会计", "KJ"},    {"单于", "CY"},
        {"尉迟", "YC"}, {"便宜", "PY"}, {"厦门", "XM"},    {"蚌埠", "BB"},
        {"六安", "LA"}, {"朝鲜", "CX"}, {"曾国藩", "ZGF"}, {"乌鲁木齐", "WLMQ"},
    };
    // Asks the dictionary itself and then the full conversion, so that a wrong code can be traced
    // to one or the other. The span lets tables of different lengths share the check.
    const auto check = [](std::span<const std::pair<const char *, const char *>> cases) {
        for (const auto &[word, code] : cases) {
            EXPECT_EQ(PhraseDictionary::instance().initials(QString(word)), QString(code)) << word;
            EXPECT_EQ(uo_py::uf_set_firstpy(word), QString(code)) << word;
        }
    };
    check(tied);
    check(untied);
    // Names and longer texts are read word by word, each word so.
    const std::pair<const char *, const char *> names[] = {
        {"重启路由器", "CQLYQ"}, {"明朝那些事", "MCNXS"}, {"王重阳", "WCY"},    {"周杰伦", "ZJL"},
        {"曾志伟", "ZZW"},       {"成龙", "CL"},          {"长江实业", "CJSY"},
    };
    for (const auto &[name, code] : names)
        EXPECT_EQ(uo_py::uf_set_firstpy(name), QString(code)) << name;
}

TEST(Md5, GivesTheStandardSuite)
{
    // The last two texts, of 62 and 80 characters, need a second block of 64 bytes.
    const std::pair<QString, const char *> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {QString("1234567890").repeated(8), "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &[text, digest] : cases)
        EXPECT_EQ(md5(text), digest);
}

TEST(Md5, AgreesWithOpenSslAtEveryLength)
{
    QByteArray text;
    // Lengths up to 130 pass the edges at 56, 64, 120 and 128 bytes, where the padding or the text
    // moves into a further block. The added characters stay between 32 and 126, one byte each, so
    // both functions see the same bytes.
    for (int length = 0; length <= 130; text += char(32 + length++ * 7 % 95))
        EXPECT_EQ(md5(text), libraryMd5(text)) << length;
}

TEST(Md5, AWideCodeSpillsIntoTheNextByteOfItsWord)
{
    // U+4E2D then 0x01 make the bytes 2D 4F; the high byte of a word's fourth character is lost.
    EXPECT_EQ(md5(QString("中\x01")), libraryMd5("\x2d\x4f"));
    EXPECT_EQ(md5("abc中"), libraryMd5("abc\x2d"));
    // Alone, its high byte and the pad byte share the second byte: the digest of no encoding of it.
    const QString alone = md5("中");
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(alone).hasMatch());
    // The last of these holds the merged byte, 0x4E | 0x80 = 0xCE, but as data: a pad byte and a
    // length of two bytes follow it, so its digest differs as well.
    for (const QByteArray &encoded :
         {QByteArray("\x2d\x4e", 2), QByteArray("\x4e\x2d", 2), QByteArray("\xd6\xd0"),
          QByteArray("\xe4\xb8\xad"), QByteArray("\x2d"), QByteArray("\x2d\xce")})
        EXPECT_NE(alone, libraryMd5(encoded)) << encoded.toHex().toStdString();
}

TEST(Md5, BitTextsAndShiftsAtTheirEdges)
{
    using Bits = nvo_ez_bitwise;
    EXPECT_EQ(Bits::of_dec2bin(5), QString(29, '0') + "101");
    // Digits fill the word from its top bit and anything but 1 counts as 0: 1x1 becomes 101
    // followed by 29 zeros. A 33rd digit, as in the next line, is ignored.
    EXPECT_EQ(Bits::of_bin2dec("1x1"), 0xA0000000);
    EXPECT_EQ(Bits::of_bin2dec(Bits::of_dec2bin(0x80000005) + "1"), 0x80000005);
    EXPECT_EQ(Bits::of_dec2hex(0), "");
    // Nine digits overflow, and the lowest 32 bits remain.
    EXPECT_EQ(Bits::of_hex2dec("1fFFFFFFF"), 0xFFFFFFFF);
    // Characters are not checked: G counts as 16 and the slash, one before 0, as -1, so 16 * 16 -
    // 1 = 255.
    EXPECT_EQ(Bits::of_hex2dec("G/"), 255u);
    // C++ leaves shifts by 32 or by a negative count undefined for this width; these functions
    // define them as 0.
    EXPECT_EQ(Bits::bitshl(1, 32) + Bits::bitshl(1, -1) + Bits::bitshr(~0u, 32), 0u);
    EXPECT_EQ(Bits::bitrol(0x80000001, 1), 3u);
    EXPECT_EQ(Bits::bitrol(7, 32), 7u);
    EXPECT_THROW(Bits::bitrol(7, 33), std::domain_error);

    std::array<quint32, 32> weights;
    // The 7 marks untouched places. Only the places of set bits are written, so a caller must fill
    // the array beforehand.
    weights.fill(7);
    Bits::of_dec2bin(0x80000001, weights);
    EXPECT_EQ(std::tuple(weights[0], weights[1], weights[31]), std::tuple(1u, 7u, 0x80000000));
}

} // namespace
