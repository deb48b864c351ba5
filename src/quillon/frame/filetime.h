#pragma once

#include <QDateTime>

#include <compare>
#include <cstdint>

// A file's time as 100-nanosecond intervals since 1 January 1601 UTC, in two 32-bit halves.
struct filetime {
    std::uint32_t dwlowdatetime = 0;
    std::uint32_t dwhighdatetime = 0;

    // An invalid time gives the all-zero one, which is earlier than any other.
    static filetime of(const QDateTime &time);
    std::uint64_t ticks() const { return std::uint64_t(dwhighdatetime) << 32 | dwlowdatetime; }
    QDateTime toDateTime() const;
};

// -1 when the first is earlier, 0 when both are equal, 1 when it is later.
int comparefiletime(const filetime &first, const filetime &second);
