#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The program folder, and file names as the database and old settings hold them.
namespace paths {

// The folder that was current at start. Tests set one of their own.
QString programFolder();
void setProgramFolder(const QString &folder);

// A name as stored settings and the database hold it, written for another file system: backslashes become
// slashes, a relative name starts in the program folder, and each part takes the letter case of an
// existing file. The file itself need not exist. Not for names that a user types or picks.
QString resolve(const QString &name);
// A name that a user typed or picked is that file: a relative one starts in the program folder, and
// nothing else changes, backslashes and letter case included.
QString asTyped(const QString &name);
// Whether something has that name: a file, a folder, or a link, one that leads nowhere too.
bool isTaken(const QString &path);

std::optional<QByteArray> readFile(const QString &path);
// Through a temporary file and a rename, so that a failure leaves an existing file intact. The error is
// the cause in the user's words ("磁盘已满"), without the file's name.
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &content, QString *error = nullptr);
// The same with mode 0600, for a file that holds passwords.
[[nodiscard]] bool writePrivateFile(const QString &path, const QByteArray &content);

} // namespace paths
