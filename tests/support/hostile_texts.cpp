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
        {"a\tb", {}, "a b"},
        {"王\u200b五", {}, "王\u200b五"}, // a zero width blank turns nothing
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
