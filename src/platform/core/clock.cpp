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

void freeze(std::optional<QDateTime> moment)
{
    frozenAt = std::move(moment);
}

} // namespace wallclock
