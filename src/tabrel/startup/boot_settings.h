#pragma once

#include "platform/core/ini.h"

// The section [boot] of config.ini. A failed write only means that something is not remembered.
namespace boot {

inline QString read(const QString &key, const QString &fallback = {})
{
    return ini::read("config.ini", "boot", key, fallback);
}

inline void write(const QString &key, const QString &value)
{
    ini::write("config.ini", "boot", key, value);
}

} // namespace boot
