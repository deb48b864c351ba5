#include "quillon/frame/backup_files.h"

#include "platform/core/ini.h"
#include "platform/core/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace backup_files {
namespace {

constexpr auto defaultRoot = "backup";
constexpr auto completed = "-- Dump completed";
// A dump of several databases names each before its tables, the first one near the top.
constexpr qint64 headSize = 64 * 1024;

bool isComplete(QFile &file)
{
    constexpr qint64 tail = 200;
    return file.seek(std::max<qint64>(0, file.size() - tail)) && file.readAll().contains(completed);
}

bool namesDatabase(QFile &file, const QString &database)
{
    return file.seek(0) && file.read(headSize).contains(("-- Current Database: `" + database + "`").toUtf8());
}

std::optional<Backup> newest(const std::function<std::optional<bool>(const QFileInfo &, QFile &)> &holds)
{
    std::optional<Backup> found;
    QDirIterator files(folder(), {"*.sql"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo info = files.nextFileInfo();
        if (found && info.lastModified() <= found->written)
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<bool> whole = holds(info, file); whole && isComplete(file))
            found = Backup{info.filePath(), info.lastModified(), *whole};
    }
    return found;
}

} // namespace

QString folder()
{
    QString root = ini::read("config.ini", "boot", "bakpath", defaultRoot).trimmed();
    if (root.isEmpty())
        root = defaultRoot;
    return QDir::cleanPath(QDir(paths::programFolder()).absoluteFilePath(root.replace('\\', '/')));
}

// A set's own backup is named after its database and the time; one made before an upgrade has its kind
// behind the time and holds the set as it was, which the program would refuse.
std::optional<Backup> newestOf(const QString &database)
{
    const QRegularExpression own("^" + QRegularExpression::escape(database) + R"(-\d{6}\.sql$)");
    return newest([&](const QFileInfo &info, QFile &file) -> std::optional<bool> {
        if (own.match(info.fileName()).hasMatch())
            return false;
        if (namesDatabase(file, database))
            return true;
        return std::nullopt;
    });
}

std::optional<Backup> newestWhole(const QString &central)
{
    return newest([&](const QFileInfo &, QFile &file) -> std::optional<bool> {
        if (namesDatabase(file, central))
            return true;
        return std::nullopt;
    });
}

} // namespace backup_files
