#include "support/hostile_texts.h"

#include "platform/data/column_values.h"

#include <QRegularExpression>

namespace hostile {

const QStringList &texts()
{
    static const QStringList all = {
        "O'Neil \"老\" `店`",
        "a\\'b\\",
        "~t~n~\"~",
        "100% _ %1 %s",
        "上行\n下行",
        "C\x01"
        "D\x1b"
        "E\u202eRTL", // holds a control character and one that turns the tail around
        "'; drop table x; --",
        "? :kind /* #",
        "<b>&amp;=1+1,",
        "好😀",
        "👨\u200d👩\u200d👧家",             // one picture of three, whose joiners stay
        QString("😀").repeated(19) + "ß", // 20 characters in 39 code units, and longer in capitals
        QString("长文").repeated(5000),
        "１２３",
        "99999999999999999",
    };
    return all;
}

const std::vector<StrayCase> &strayCases()
{
    static const std::vector<StrayCase> all = {
        {"C\x01"
         "D",
         "控制字符（第 2 个字符，U+0001）",
         {}},
        {"E\x1b"
         "F",
         "控制字符（第 2 个字符，U+001B）",
         {}},
        {"x\x7f", "控制字符（第 2 个字符，U+007F）", {}},
        {"x\u0085y", "控制字符（第 2 个字符，U+0085）", {}},
        {"上行\n下行", "控制字符（第 3 个字符，U+000A）", {}},
        {"\u202eRTL", "改变文字方向的字符（第 1 个字符，U+202E）", {}},
        {"甲\u2066乙", "改变文字方向的字符（第 2 个字符，U+2066）", {}},
        {"😀\u2069", "改变文字方向的字符（第 2 个字符，U+2069）", {}},
        {"a\u200eb", "改变文字方向的字符（第 2 个字符，U+200E）", {}},
        {"\u200f甲", "改变文字方向的字符（第 1 个字符，U+200F）", {}},
        {"1\u061c2", "改变文字方向的字符（第 2 个字符，U+061C）", {}},
        // What shows nothing would make a name look empty, or like another one.
        {"\u200b", "看不见的字符（第 1 个字符，U+200B）", {}},
        {"梨\u200b", "看不见的字符（第 2 个字符，U+200B）", {}},
        {"客\ufeff户", "看不见的字符（第 2 个字符，U+FEFF）", {}}, // Qt drops one that starts a UTF-8 text
        {"软\u00ad件", "看不见的字符（第 2 个字符，U+00AD）", {}},
        {"a\u2060b", "看不见的字符（第 2 个字符，U+2060）", {}},
        {"\u3164", "看不见的字符（第 1 个字符，U+3164）", {}},
        {"甲\u115f\u1160", "看不见的字符（第 2 个字符，U+115F）", {}},
        {"\uffa0乙", "看不见的字符（第 1 个字符，U+FFA0）", {}},
        {"梨\ufe0f", "看不见的字符（第 2 个字符，U+FE0F）", {}},
        {"😀\u200d", "看不见的字符（第 2 个字符，U+200D）", {}},
        {"a\U000E0041", "看不见的字符（第 2 个字符，U+E0041）", {}},
        {"上行\u2028下行", "行或段落分隔符（第 3 个字符，U+2028）", {}},
        {"段\u2029", "行或段落分隔符（第 2 个字符，U+2029）", {}},
        {"x\u0378", "无法识别的字符（第 2 个字符，U+0378）", {}},
        // What shows as nothing or as a box although its kind is a letter or a sign.
        {"\u2800", "看不见的字符（第 1 个字符，U+2800）", {}},
        {"梨\ufffd", "看不见的字符（第 2 个字符，U+FFFD）", {}},
        {"\ue000梨", "私用区的字符（第 1 个字符，U+E000）", {}},
        {"a\U0010FFFD", "私用区的字符（第 2 个字符，U+10FFFD）", {}},
        {"\U0001FFFF", "无法识别的字符（第 1 个字符，U+1FFFF）", {}},
        {"\u0301梨", "没有依附在字符上的附加符号（第 1 个字符，U+0301）", {}},
        // Kept in the composed form, so that a decomposed name and a precomposed one are one name.
        {"Cafe\u0301", {}, "Café"},
        {"\u1100\u1161\u11ab", {}, "간"},
        {"a\tb", {}, "a b"},
        // An emoji that is made of several keeps its joiners and selectors.
        {"👨\u200d👩\u200d👧客户", {}, "👨\u200d👩\u200d👧客户"},
        {"👩🏽\u200d💻", {}, "👩🏽\u200d💻"},
        {"❤\ufe0f", {}, "❤\ufe0f"},
        {"1\ufe0f\u20e3号", {}, "1\ufe0f\u20e3号"},
        {"🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
         {},
         "🏴\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
    };
    return all;
}

bool fitsOneLine(const QString &text)
{
    return !column_values::strayCharacter(Column{}, text);
}

bool fitsLines(const QString &text)
{
    return !column_values::strayCharacter(Column{.multiLine = true}, text);
}

std::string label(const QString &text)
{
    return QString::fromUcs4(text.toStdU32String().substr(0, 24).c_str()).replace('\n', "\\n").toStdString();
}

bool isSqlError(const QString &message)
{
    static const QRegularExpression serverWords(
        "SQL syntax|for column|[Cc]olumn '|Table '|Field '|Duplicate entry|Illegal mix|out of range|"
        "Incorrect \\w+ value|Invalid \\w+ character|Subquery returns|Lock wait|Deadlock|SQL 语句");
    return message.contains(serverWords);
}

} // namespace hostile
