#include "quillon/sheets/conditions/date_presets.h"

#include "platform/ui/data_view.h"
#include "quillon/util/date_functions.h"

#include <QHash>

namespace date_presets {

namespace {

Range months(QDate first, int count)
{
    return {first, f_get_endday(first.addMonths(count - 1))};
}

} // namespace

Range range(const QString &preset, QDate today)
{
    const QDate year(today.year(), 1, 1);
    const QDate quarter = year.addMonths((today.month() - 1) / 3 * 3);
    const QDate month(today.year(), today.month(), 1);
    const QDate monday = today.addDays(Qt::Monday - today.dayOfWeek());
    const QHash<QString, Range> ranges = {
        {"本年", months(year, 12)},
        {"去年", months(year.addYears(-1), 12)},
        {"本季度", months(quarter, 3)},
        {"本月", months(month, 1)},
        {"上月", months(month.addMonths(-1), 1)},
        {"近30天", {today.addDays(-30), today}},
        {"本周", {monday, monday.addDays(6)}},
        {"上周", {monday.addDays(-7), monday.addDays(-1)}},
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
        if (column != "ymd")
            dates.setItem(row, "ymd", "自定义");
        return DataView::ItemAnswer::Accept;
    });
}

} // namespace date_presets
