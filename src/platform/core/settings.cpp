#include "platform/core/settings.h"

#include "platform/core/ini.h"
#include "platform/core/ini_file.h"
#include "platform/core/paths.h"

namespace {

QString settingsPath()
{
    return paths::resolve("tabrel.conf");
}

} // namespace

QString Setting::value() const
{
    return ini::read(settingsPath(), section, key, fallback);
}

bool Setting::set(const QString &value) const
{
    return IniFile::edit(settingsPath(), IniFile::Access::OwnerOnly,
                         [&](IniFile &content) { return content.set(section, key, value); });
}

std::optional<QString> settingsProblem()
{
    if (IniFile::load(settingsPath()))
        return std::nullopt;
    return QString("无法读取设置文件 %1：文件已损坏或没有读取权限。").arg(settingsPath());
}
