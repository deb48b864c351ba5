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
        {"\U000F0000私用", {}, {}}, // a private character is some font's own, and visible there
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        const std::optional<characters::Stray> stray = characters::stray(each.text, each.allowed);
        EXPECT_EQ(stray ? characters::describe(*stray) : QString(), each.refusal);
    }
}

TEST(Characters, BlanksAloneAreEmpty)
{
    for (const QString blank : {"", "   ", "\u3000", " \u00a0\u2003"})
        EXPECT_TRUE(characters::isBlank(blank)) << qPrintable(blank);
    for (const QString shown : {"a", " 。", "\u200b", "\n"})
        EXPECT_FALSE(characters::isBlank(shown)) << qPrintable(shown);
}

} // namespace
