#pragma once

#include <QStringList>

// Texts that break careless code, and how to tell that one of them has got through to the server.
namespace hostile {

const QStringList &texts();
// Short and on one line, for the message of a failed test.
std::string label(const QString &text);
// True when a message passes on the server's own words about a statement.
bool isSqlError(const QString &message);

} // namespace hostile
