/*
 * Converts between QDateTime and 100-nanosecond ticks since 1601, kept as two 32-bit halves, low
 * half first.
 */
#include "quillon/frame/filetime.h"

namespace {

constexpr std::int64_t ticksPerMillisecond = 10'000;
// From 1601-01-01 to 1970-01-01.
constexpr std::int64_t epochDifferenceMilliseconds = 11'644'473'600'000;

} // namespace

filetime filetime::of(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    // 1970-01-01 UTC gives 0 + 11644473600000 milliseconds, so 116444736000000000 ticks.
    const std::int64_t milliseconds = time.toMSecsSinceEpoch() + epochDifferenceMilliseconds;
    if (milliseconds <= 0)
        return {};
    const auto ticks = std::uint64_t(milliseconds) * ticksPerMillisecond;
    return {std::uint32_t(ticks), std::uint32_t(ticks >> 32)};
}

QDateTime filetime::toDateTime() const
{
    // The division drops what is below a millisecond: 19999 ticks count as 1. The quotient is made
    // signed first, so times before 1970 come out negative.
    const auto milliseconds = std::int64_t(ticks() / ticksPerMillisecond) - epochDifferenceMilliseconds;
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

int comparefiletime(const filetime &first, const filetime &second)
{
    const auto order = first.ticks() <=> second.ticks();
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}
