#include "quillon/sheets/numbering/numbering_rule.h"

#include "context/context.h"
#include "platform/core/clock.h"

#include <QHash>

NumberingRuleLookup NumberingRule::lookUp(const QString &table)
{
    const SingleRow row =
        sqlca().selectRow("select bmgz_en, bmgz_cn, qzui, xh_len from bmgz_tbl where pj_lb = ?", {table});
    if (row.failed())
        return {.failure = sqlca().error()};
    if (row.noRow())
        return {};
    return {NumberingRule{row[0].toText(), row[1].toText(), row[2].toText(),
                          row[3].isNull() ? usualLength : row[3].toInt()}};
}

std::optional<NumberingRule> NumberingRule::read(const QString &table)
{
    return lookUp(table).rule;
}

QString NumberingRule::datedPrefix() const
{
    static const QHash<QString, QString> dateFormats = {{"2", "yyyyMM"}, {"3", "yyyyMMdd"}, {"4", "yyyy"}};
    const auto format = dateFormats.constFind(bmgz_en.trimmed());
    const QString datePart = format == dateFormats.cend() ? QString() : wallclock::today().toString(*format);
    return qzui.trimmed().toUpper() + datePart;
}

QString NumberingRule::timestampNumber() const
{
    return qzui.trimmed().toUpper() + wallclock::now().toString("yyyyMMddHHmmss");
}

QString NumberingRule::categoryPrefix(const QString &category, int firstLevelLength) const
{
    if (bmgz_en == "1")
        return category.left(std::max(firstLevelLength, 0));
    return bmgz_en == "2" ? category : QString();
}

int NumberingRule::segmentLength(int level, int fallback) const
{
    const int length = level < 1 ? 0 : bmgz_cn.mid(2 * (level - 1), 1).toInt();
    return length > 0 ? length : fallback;
}
