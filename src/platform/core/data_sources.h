#pragma once

#include <QString>

#include <optional>

// Named data sources: a small key/value store in the program folder. Names and keys ignore case.
namespace data_sources {

bool exists(const QString &source);
std::optional<QString> value(const QString &source, const QString &key);
bool set(const QString &source, const QString &key, const QString &value);
bool remove(const QString &source, const QString &key);

} // namespace data_sources
