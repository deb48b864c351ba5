/*
 * Turns stored or typed names into absolute, normalised paths and reads or writes whole files.
 * Relative names start at one process-wide folder, held in a static that setProgramFolder()
 * overwrites for later calls. Both writers end in finish(), so a file gets its new content whole
 * or keeps the old.
 */
#include "platform/core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace paths {

namespace {

// The process never changes folder, so the first use may come at any time.
QString &folder()
{
    static QString path = QDir::currentPath();
    return path;
}

// Climbs to the nearest part that exists, then matches one name at a time on the way back: with
// /data/pic/a.png on disk, /data/Pic/A.PNG stops at /data, finds pic, then a.png. An exact match
// wins; a part without a match stays as written.
QString withExistingCase(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0 || QFileInfo::exists(path))
        return path;

    const QString parent = withExistingCase(path.left(slash)) + u'/';
    const QString name = path.mid(slash + 1);
    if (!QFileInfo::exists(parent + name)) {
        for (const QString &entry : QDir(parent).entryList(QDir::AllEntries | QDir::Hidden, QDir::Name)) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return parent + entry;
        }
    }
    return parent + name;
}

bool finish(QSaveFile &file, const QByteArray &content)
{
    // commit() overlooks a failure to write the last buffered bytes.
    return file.write(content) == content.size() && file.flush() && file.commit();
}

// The cause in the user's words; the error number is the one that the failed call left.
QString failureOf(const QSaveFile &file, int number)
{
    if (QFileInfo(file.fileName()).isDir())
        return "已有同名的文件夹";
    if (file.error() == QFileDevice::ResourceError || number == ENOSPC || number == EDQUOT)
        return "磁盘已满";
    switch (number) {
    case ENAMETOOLONG:
        return "文件名太长";
    case EACCES:
    case EPERM:
        return "没有在这个文件夹中写入的权限";
    case EROFS:
        return "磁盘是只读的";
    case ENOENT:
    case ENOTDIR:
        return "文件夹不存在";
    default:
        return file.errorString();
    }
}

} // namespace

QString programFolder()
{
    return folder();
}

void setProgramFolder(const QString &path)
{
    folder() = QDir(path).absolutePath();
}

QString resolve(const QString &name)
{
    // Done before the test for a leading slash, so \data\x counts as absolute too.
    const QString path = QString(name).replace(u'\\', u'/');
    return withExistingCase(QDir::cleanPath(path.startsWith(u'/') ? path : folder() + u'/' + path));
}

QString asTyped(const QString &name)
{
    return QDir::cleanPath(QDir(folder()).absoluteFilePath(name));
}

bool isTaken(const QString &path)
{
    // exists() follows a link and is false when the target is gone.
    const QFileInfo file(path);
    return file.exists() || file.isSymLink();
}

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    // An empty file gives an empty array; a read that breaks off gives nothing rather than a part.
    return file.error() == QFile::NoError ? std::optional(content) : std::nullopt;
}

bool writeFile(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    // Calls that succeed need not reset errno, so an old number could pass for this failure's
    // cause.
    errno = 0;
    if (file.open(QIODevice::WriteOnly) && finish(file, content))
        return true;
    // Taken before failureOf(), whose look at the disk may change errno.
    const int number = errno;
    if (error)
        *error = failureOf(file, number);
    return false;
}

bool writePrivateFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    // The mode is narrowed before the first byte is written, and the rename keeps it.
    return file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
           finish(file, content);
}

} // namespace paths
