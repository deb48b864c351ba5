#pragma once

#include <QString>

// Ini files. A file name goes through paths::resolve; sections and keys ignore case; values read back
// exactly; a missing or unreadable file gives the fallback, and an unreadable one is never overwritten.
namespace ini {

QString read(const QString &file, const QString &section, const QString &key, const QString &fallback = {});
bool write(const QString &file, const QString &section, const QString &key, const QString &value);

} // namespace ini
