#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Named data sources: a small key/value store in the program folder. Names and keys ignore case.
namespace data_sources {

bool exists(const QString &source);
std::optional<QString> value(const QString &source, const QString &key);
bool set(const QString &source, const QString &key, const QString &value);
// Several keys of the source with one write, and none where the store holds them all already.
bool set(const QString &source, const QList<std::pair<QString, QString>> &values);
// The values of the keys asked for, empty for those that the source lacks, from one reading of the store;
// nothing when it has no such source.
std::optional<QStringList> values(const QString &source, const QStringList &keys);
bool remove(const QString &source, const QString &key);

} // namespace data_sources
