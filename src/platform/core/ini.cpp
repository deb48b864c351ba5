/*
 * Reads or writes one value per call and loads the file anew each time, with nothing cached. For
 * reading, a file that fails to load becomes an empty one, which yields the fallback.
 */
#include "platform/core/ini.h"

#include "platform/core/ini_file.h"
#include "platform/core/paths.h"

namespace ini {

QString read(const QString &file, const QString &section, const QString &key, const QString &fallback)
{
    return IniFile::load(paths::resolve(file)).value_or(IniFile()).value(section, key).value_or(fallback);
}

bool write(const QString &file, const QString &section, const QString &key, const QString &value)
{
    return IniFile::edit(paths::resolve(file), IniFile::Access::Ordinary,
                         [&](IniFile &content) { return content.set(section, key, value); });
}

} // namespace ini
