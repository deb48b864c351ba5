/*
 * Reads and writes named sources as sections of one ini file. Nothing is cached: each call loads
 * the store afresh, and a change goes through IniFile::edit with owner-only access. The setters
 * first compare with what is stored and report success without a write when nothing would change.
 */
#include "platform/core/data_sources.h"

#include "platform/core/ini_file.h"
#include "platform/core/paths.h"

#include <algorithm>

namespace data_sources {

namespace {

QString storePath()
{
    return paths::resolve("datasources.conf");
}

IniFile store()
{
    // A store that cannot be loaded reads as an empty one, so its sources count as absent.
    return IniFile::load(storePath()).value_or(IniFile());
}

} // namespace

bool exists(const QString &source)
{
    return store().hasSection(source);
}

std::optional<QString> value(const QString &source, const QString &key)
{
    return store().value(source, key);
}

bool set(const QString &source, const QString &key, const QString &value)
{
    // Sources are registered again before each connection, which has to work in a read-only folder too.
    if (store().value(source, key) == value)
        return true;
    return IniFile::edit(storePath(), IniFile::Access::OwnerOnly,
                         [&](IniFile &content) { return content.set(source, key, value); });
}

bool set(const QString &source, const QList<std::pair<QString, QString>> &values)
{
    const IniFile stored = store();
    // A key that is not stored differs even from an empty value, so it still gets written.
    if (std::ranges::all_of(
            values, [&](const auto &each) { return stored.value(source, each.first) == each.second; }))
        return true;
    return IniFile::edit(storePath(), IniFile::Access::OwnerOnly, [&](IniFile &content) {
        // Stops at the first value that cannot be set and hands that failure to the edit.
        return std::ranges::all_of(
            values, [&](const auto &each) { return content.set(source, each.first, each.second); });
    });
}

std::optional<QStringList> values(const QString &source, const QStringList &keys)
{
    const IniFile stored = store();
    if (!stored.hasSection(source))
        return std::nullopt;
    QStringList found;
    // Keeps the order of keys, so found[i] belongs to keys[i]; a lacking key and an empty value
    // look alike here.
    for (const QString &key : keys)
        found << stored.value(source, key).value_or(QString());
    return found;
}

bool remove(const QString &source, const QString &key)
{
    return IniFile::edit(storePath(), IniFile::Access::OwnerOnly,
                         [&](IniFile &content) { return content.remove(source, key); });
}

} // namespace data_sources
