#include "support/hostile_texts.h"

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
