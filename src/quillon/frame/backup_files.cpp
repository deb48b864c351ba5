#include "quillon/frame/backup_files.h"

#include "platform/core/ini.h"
#include "platform/core/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace backup_files {
namespace {

constexpr auto defaultRoot = "backup";
constexpr auto completed = "-- Dump completed";
constexpr qint64 chunkSize = 1024 * 1024;

bool isComplete(QFile &file)
{
    constexpr qint64 tail = 200;
    return file.seek(std::max<qint64>(0, file.size() - tail)) && file.readAll().contains(completed);
}

// A dump of several databases names each on a line of its own before its tables, wherever it stands in the
// file: the sets that follow the central schema may lie far down.
bool namesDatabase(QFile &file, const QString &database)
{
    const QByteArray line = ("\n-- Current Database: `" + database + "`\n").toUtf8();
    if (!file.seek(0))
        return false;
    QByteArray carried = "\n";
    while (!file.atEnd()) {
        const QByteArray read = file.read(chunkSize);
        if (read.isEmpty())
            return false;
        const QByteArray text = carried + read;
        if (text.contains(line))
            return true;
        carried = text.right(line.size() - 1);
    }
    return false;
}

// The newest first, so that only as many files are read as it takes.
std::optional<Backup> newest(const std::function<std::optional<bool>(const QFileInfo &, QFile &)> &holds)
{
    QList<QFileInfo> found;
    QDirIterator files(folder(), {"*.sql"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.nextFileInfo();
    std::ranges::sort(found, [](const QFileInfo &one, const QFileInfo &other) {
        return one.lastModified() > other.lastModified();
    });
    for (const QFileInfo &info : std::as_const(found)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<bool> whole = holds(info, file); whole && isComplete(file))
            return Backup{info.filePath(), info.lastModified(), *whole};
    }
    return std::nullopt;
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
