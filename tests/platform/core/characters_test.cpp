#include "platform/core/characters.h"

#include <gtest/gtest.h>

namespace {

// What the widgets and readers do not bring in: halves of pairs, and the allowances that a field asks for.
// The characters themselves go through every field and reader in the table of hostile texts.
TEST(Characters, TheTableRefusesWhatShowsNothingAndKeepsWhatAFieldAllows)
{
    using characters::Allowance;
    const QChar high(0xd83d), low(0xde00);
    const struct {
        QString text;
        Allowance allowed;
        QString refusal;
    } cases[] = {
        {QString("a") + high, {}, "无法识别的字符（第 2 个字符，U+D83D）"},
        {QString(low) + "😀", {}, "无法识别的字符（第 1 个字符，U+DE00）"},
        {"😀" + QString(high) + "b", {}, "无法识别的字符（第 2 个字符，U+D83D）"},
        {"a\tb", {}, "控制字符（第 2 个字符，U+0009）"},
        {"a\tb", {.tab = true}, {}},
        {"a\nb\r\n", {.tab = true}, "控制字符（第 2 个字符，U+000A）"},
        {"a\nb\r\n", {.lineBreaks = true}, {}},
        {"上\n下\u2028", {.lineBreaks = true}, "行或段落分隔符（第 4 个字符，U+2028）"},
        {"a\u200db", {}, "看不见的字符（第 2 个字符，U+200D）"},
        {"\u200d😀", {}, "看不见的字符（第 1 个字符，U+200D）"},
        {"#\ufe0f", {}, "看不见的字符（第 2 个字符，U+FE0F）"}, // a keycap only with its keycap
        {"🏴\U000E0067\U000E0062",
         {},
         "看不见的字符（第 2 个字符，U+E0067）"}, // a flag's tags end with a cancel
        {"🏴\U000E007F", {}, "看不见的字符（第 2 个字符，U+E007F）"},
        {"a\U000E0067\U000E007F", {}, "看不见的字符（第 2 个字符，U+E0067）"},
        {"🏳\ufe0f\u200d🌈 👍🏻 #\ufe0f\u20e3 ©\ufe0f", {}, {}},
        {"\uFDD0", {}, "无法识别的字符（第 1 个字符，U+FDD0）"},
        {"x\ufffe", {}, "无法识别的字符（第 2 个字符，U+FFFE）"}, // which no workbook can hold
        {"\U000F0000私用", {}, "私用区的字符（第 1 个字符，U+F0000）"},
        // A mark needs a letter, digit or sign under it; over a blank or at the start it stands alone.
        {"e\u0301\u0323 ①\u20dd 1\ufe0f\u20e3", {}, {}},
        {"\u0301e", {}, "没有依附在字符上的附加符号（第 1 个字符，U+0301）"},
        {"a \u0301", {}, "没有依附在字符上的附加符号（第 3 个字符，U+0301）"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        const std::optional<characters::Stray> stray = characters::stray(each.text, each.allowed);
        EXPECT_EQ(stray ? characters::describe(*stray) : QString(), each.refusal);
    }
}

// A name typed with a combining accent and one typed precomposed are one text; what is refused is named
// where it stands in the text as given.
TEST(Characters, TextsAreKeptInTheirComposedForm)
{
    EXPECT_EQ(characters::normalized("Cafe\u0301 한글"), "Café 한글");
    EXPECT_EQ(characters::normalized("\u1112\u1161\u11ab"), "한");
    EXPECT_EQ(characters::normalized("\uf900"), "\u8c48"); // a compatibility ideograph is its unified one
    EXPECT_EQ(characters::checked("A\u030a客户").text, "Å客户");
    const characters::Checked refused = characters::checked("e\u0301\u200b");
    EXPECT_EQ(refused.text, QString());
    ASSERT_TRUE(refused.stray);
    EXPECT_EQ(refused.stray->position, 3);
}

TEST(Characters, BlanksAloneAreEmpty)
{
    for (const QString blank : {"", "   ", "\u3000", " \u00a0\u2003"})
        EXPECT_TRUE(characters::isBlank(blank)) << qPrintable(blank);
    for (const QString shown : {"a", " 。", "\u200b", "\n"})
        EXPECT_FALSE(characters::isBlank(shown)) << qPrintable(shown);
}

} // namespace
