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
