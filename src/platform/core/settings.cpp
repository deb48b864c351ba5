/*
 * Reads and writes single settings in one file, whose path is resolved anew at each call, so a
 * changed program folder counts at once. The range is applied on reading, in value(), and not in
 * set().
 */
#include "platform/core/settings.h"

#include "platform/core/ini.h"
#include "platform/core/ini_file.h"
#include "platform/core/paths.h"

#include <QRegularExpression>

namespace {

QString settingsPath()
{
    return paths::resolve("tabrel.conf");
}

} // namespace

QString Setting::value() const
{
    const QString configured = ini::read(settingsPath(), section, key, fallback);
    return fits(configured) ? configured : QString(fallback);
}

bool Setting::fits(const QString &value) const
{
    if (least == 0 && most == 0)
        return true;
    // The pattern admits only ASCII digits with a sign; toLongLong() rejects what exceeds 64 bits.
    // From 1 to 100, " 80 " fits, while "80a", "101" and an empty text do not.
    static const QRegularExpression whole("^\\s*[+-]?[0-9]+\\s*$");
    bool isNumber = false;
    const qint64 number = value.trimmed().toLongLong(&isNumber);
    return whole.match(value).hasMatch() && isNumber && number >= least && number <= most;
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
