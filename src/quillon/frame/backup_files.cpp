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
constexpr qint64 chunkSize = 1024 * 1024;

// When the dump ended, as its last line says: nothing when the file is not a finished dump, an empty
// time when the dump left the date out. The dump writes the hour without its leading zero.
std::optional<std::optional<QDateTime>> completion(QFile &file)
{
    constexpr qint64 tail = 200;
    if (!file.seek(std::max<qint64>(0, file.size() - tail)))
        return std::nullopt;
    static const QRegularExpression line(
        R"(-- Dump completed(?: on (\d{4}-\d\d-\d\d) +(\d{1,2}):(\d\d:\d\d))?)");
    const QRegularExpressionMatch found = line.match(QString::fromLatin1(file.read(tail)));
    if (!found.hasMatch())
        return std::nullopt;
    if (found.captured(1).isEmpty())
        return std::optional<QDateTime>();
    const QDateTime made = QDateTime::fromString(
        found.captured(1) + ' ' + found.captured(2).rightJustified(2, '0') + ':' + found.captured(3),
        "yyyy-MM-dd HH:mm:ss");
    return made.isValid() ? std::optional(made) : std::optional<QDateTime>();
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
    QList<Backup> found;
    QDirIterator files(folder(), {"*.sql"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo info = files.nextFileInfo();
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const auto made = completion(file))
            found << Backup{info.filePath(), *made, info.lastModified()};
    }
    std::ranges::sort(found, [](const Backup &one, const Backup &other) {
        if (one.made.has_value() != other.made.has_value())
            return one.made.has_value();
        return one.made != other.made ? *one.made > *other.made : one.path > other.path;
    });
    for (Backup &backup : found) {
        QFile file(backup.path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<bool> whole = holds(QFileInfo(backup.path), file)) {
            backup.whole = *whole;
            return backup;
        }
    }
    return std::nullopt;
}

} // namespace

QString describe(const Backup &backup)
{
    constexpr auto shown = "yyyy-MM-dd hh:mm";
    const QString fileTime = backup.fileTime.toString(shown);
    if (!backup.made)
        return backup.path + "（文件中没有写明备份的时间；文件的时间是 " + fileTime + "）";
    const QString made = "备份于 " + backup.made->toString(shown);
    constexpr qint64 sameMinute = 60;
    if (std::abs(backup.made->secsTo(backup.fileTime)) <= sameMinute)
        return backup.path + "（" + made + "）";
    return backup.path + "（" + made + "；文件的时间是 " + fileTime + "，是复制或移动时留下的）";
}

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
