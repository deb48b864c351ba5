#include "quillon/query/panel_periods.h"

#include <QList>

#include <utility>

namespace panel_periods {

namespace {

bool isLastOfMonth(QDate day)
{
    return day.addDays(1).day() == 1;
}

// From the day after today's date one month back, or the 1st of this month when there is no such day.
QDate monthBack(QDate today)
{
    const QDate first(today.year(), today.month(), 1);
    if (isLastOfMonth(today))
        return first;
    const QDate before = first.addMonths(-1);
    const QDate candidate(before.year(), before.month(), today.day() + 1);
    return candidate.isValid() ? candidate : first;
}

// From the day after today's date one year back, or the 1st of the month after it.
QDate yearBack(QDate today)
{
    const QDate nextMonth = QDate(today.year() - 1, today.month(), 1).addMonths(1);
    if (isLastOfMonth(today))
        return nextMonth;
    const QDate candidate(today.year() - 1, today.month(), today.day() + 1);
    return candidate.isValid() ? candidate : nextMonth;
}

DateSpan endingToday(QDate today, QDate first)
{
    return {first, today};
}

using Rule = DateSpan (*)(QDate);

const QList<std::pair<QString, Rule>> &table()
{
    static const QList<std::pair<QString, Rule>> rules = {
        {"昨天",
         [](QDate t) {
             return DateSpan{t.addDays(-1), t.addDays(-1)};
         }},
        {"今天",
         [](QDate t) {
             return DateSpan{t, t};
         }},
        {"一周", [](QDate t) { return endingToday(t, t.addDays(-6)); }},
        {"半月", [](QDate t) { return endingToday(t, t.addDays(-14)); }},
        {"一月", [](QDate t) { return endingToday(t, monthBack(t)); }},
        {"半年", [](QDate t) { return endingToday(t, t.addDays(-180)); }},
        {"一年", [](QDate t) { return endingToday(t, yearBack(t)); }},
        {"本周", weekOf},
        {"本月", monthOf},
        {"本季", quarterOf},
        {"本年", yearOf},
    };
    return rules;
}

} // namespace

QStringList codes()
{
    QStringList all;
    for (const auto &[code, rule] : table())
        all << code;
    return all;
}

std::optional<DateSpan> period(const QString &code, QDate today)
{
    for (const auto &[known, rule] : table()) {
        if (known == code)
            return rule(today);
    }
    return std::nullopt;
}

} // namespace panel_periods
