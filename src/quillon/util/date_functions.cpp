/*
 * Works out calendar periods from a single day; the month-based ones share months(), which needs
 * the first day of a month.
 */
#include "quillon/util/date_functions.h"

#include "platform/core/clock.h"

QDate f_getdate()
{
    return wallclock::today();
}

QDate f_get_endday(QDate bdate)
{
    return bdate.addDays(bdate.daysInMonth() - bdate.day());
}

namespace {

DateSpan months(QDate first, int count)
{
    // First 1 April and count 3: two months on is 1 June, so the span ends on 30 June.
    return {first, f_get_endday(first.addMonths(count - 1))};
}

} // namespace

DateSpan weekOf(QDate day)
{
    const QDate monday = day.addDays(Qt::Monday - day.dayOfWeek());
    return {monday, monday.addDays(6)};
}

DateSpan monthOf(QDate day)
{
    return months(QDate(day.year(), day.month(), 1), 1);
}

DateSpan quarterOf(QDate day)
{
    // Integer division finds the quarter: August gives 7 / 3 * 3 + 1 = 7, July.
    return months(QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1), 3);
}

DateSpan yearOf(QDate day)
{
    return months(QDate(day.year(), 1, 1), 12);
}
