#include "platform/core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace paths {

namespace {

// The process never changes folder, so the first use may come at any time.
QString &folder()
{
    static QString path = QDir::currentPath();
    return path;
}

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
    const QString path = QString(name).replace(u'\\', u'/');
    return withExistingCase(QDir::cleanPath(path.startsWith(u'/') ? path : folder() + u'/' + path));
}

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    return file.error() == QFile::NoError ? std::optional(content) : std::nullopt;
}

bool writeFile(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && finish(file, content))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool writePrivateFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
           finish(file, content);
}

} // namespace paths
