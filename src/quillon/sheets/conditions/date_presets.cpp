/*
 * Turns a preset's name into a pair of dates and keeps a date row's name and ends in step.
 * Choosing a name fills value1 and value2 through apply; typing an end renames the row.
 */
#include "quillon/sheets/conditions/date_presets.h"

#include "platform/ui/data_view.h"
#include "quillon/util/date_functions.h"

#include <QHash>

namespace date_presets {

Range range(const QString &preset, QDate today)
{
    // Last month is found from the day before this month's first: on 31 March that is the last day
    // of February.
    const QHash<QString, Range> ranges = {
        {"本年", yearOf(today)},
        {"去年", yearOf(today.addYears(-1))},
        {"本季度", quarterOf(today)},
        {"本月", monthOf(today)},
        {"上月", monthOf(monthOf(today).first.addDays(-1))},
        {"近30天", {today.addDays(-30), today}},
        {"本周", weekOf(today)},
        {"上周", weekOf(today.addDays(-7))},
        {"今天", {today, today}},
        {"昨天", {today.addDays(-1), today.addDays(-1)}},
    };
    return ranges.value(preset);
}

void apply(RowStore &dates, int row, const QString &preset)
{
    const Range days = range(preset, f_getdate());
    dates.setItem(row, "value1", days.first);
    dates.setItem(row, "value2", days.last);
}

void dropPresetOnTyping(DataView &dates)
{
    dates.onItemChanged.extend([&dates](int row, const QString &column, const QString &) {
        // A change of ymd itself is let through, or the chosen name would be lost.
        if (column != "ymd")
            dates.setItem(row, "ymd", "自定义");
        return DataView::ItemAnswer::Accept;
    });
}

} // namespace date_presets
