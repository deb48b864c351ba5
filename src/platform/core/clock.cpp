/*
 * Gives local time from a frozen moment if one is set, otherwise from the system clock.
 */
#include "platform/core/clock.h"

namespace wallclock {

namespace {
std::optional<QDateTime> frozenAt;
}

QDateTime now()
{
    return frozenAt ? *frozenAt : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

QDateTime moment(QDate date, QTime time)
{
    const QDateTime plain(date, time);
    // If 02:00 to 03:00 is skipped, 02:30 becomes 150 minutes after midnight, shown as 03:30.
    return plain.isValid() ? plain : date.startOfDay().addMSecs(time.msecsSinceStartOfDay());
}

void freeze(std::optional<QDateTime> moment)
{
    frozenAt = std::move(moment);
}

} // namespace wallclock
