#pragma once

#include <QByteArray>
#include <QString>

// The order in which lists show text: Chinese by pinyin, digits inside text as text.
namespace collation {

int compare(QStringView a, QStringView b);
// Keys compare bytewise as their texts do.
QByteArray sortKey(QStringView text);

} // namespace collation
