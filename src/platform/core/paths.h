#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The program folder, and file names as the database and old settings hold them.
namespace paths {

// The folder that was current at start. Tests set one of their own.
QString programFolder();
void setProgramFolder(const QString &folder);

// An absolute path: backslashes become slashes, a relative name starts in the program folder, and each
// part takes the letter case of an existing file. The file itself need not exist.
QString resolve(const QString &name);

std::optional<QByteArray> readFile(const QString &path);
// Through a temporary file and a rename, so that a failure leaves an existing file intact. The error is
// the cause in the user's words ("磁盘已满"), without the file's name.
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &content, QString *error = nullptr);
// The same with mode 0600, for a file that holds passwords.
[[nodiscard]] bool writePrivateFile(const QString &path, const QByteArray &content);

} // namespace paths
