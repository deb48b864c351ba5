#pragma once

#include "quillon/frame/filetime.h"

#include <QString>

// What a listing tells of one file, field for field as the find functions of the old platform laid it
// out: attributes, three times, the size in two halves, and the long and the short name, each ended by
// a zero byte.
struct s_win32_find_data {
    static constexpr std::uint32_t directoryAttribute = 16;

    std::uint32_t dwfileattributes = 0;
    filetime ftcreationtime;
    filetime ftlastaccesstime;
    filetime ftlastwritetime;
    std::uint32_t nfilesizehigh = 0;
    std::uint32_t nfilesizelow = 0;
    std::uint32_t dwreserved0 = 0;
    std::uint32_t dwreserved1 = 0;
    char cfilename[260] = {};
    char calternatefilename[14] = {};

    // As UTF-8, cut where a character would not fit before the terminating zero.
    void setFileName(const QString &name);
    QString fileName() const;
};
