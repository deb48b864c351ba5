#pragma once

#include <QByteArray>
#include <QString>

// The container of a binary workbook: a small file system of named streams.
namespace files {

bool isCompoundFile(const QByteArray &bytes);
QByteArray toCompoundFile(const QString &streamName, QByteArray stream);
// Empty when there is no such stream. Throws when the file is damaged.
QByteArray compoundStream(const QByteArray &file, const QString &streamName);

} // namespace files
