#include "quillon/frame/backup_files.h"

#include "platform/core/ini.h"
#include "platform/core/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace backup_files {
namespace {

constexpr auto defaultRoot = "backup";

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

constexpr std::pair<Release, const char *> releaseWords[] = {
    {Release::Current, "current"}, {Release::Older, "older"}, {Release::HalfUpgraded, "half-upgraded"}};

// What a file says of a database in it.
struct Contents {
    bool named = false; // the database is in it
    Release release = Release::Older;
    bool beforeUpgrade = false;
};

// The program's own heading, where the file begins with one for that database.
std::optional<Contents> headed(QFile &file, const QString &database)
{
    if (!file.seek(0))
        return std::nullopt;
    static const QRegularExpression line(
        R"(^-- tabrel backup of `([^`]+)`: release (\S+)(, before its upgrade)?$)");
    const QRegularExpressionMatch found = line.match(QString::fromUtf8(file.readLine(512)).trimmed());
    if (!found.hasMatch() || found.captured(1) != database)
        return std::nullopt;
    const auto word = std::ranges::find(releaseWords, found.captured(2),
                                        [](const auto &entry) { return QString(entry.second); });
    if (word == std::end(releaseWords))
        return std::nullopt;
    return Contents{true, word->first, !found.captured(3).isEmpty()};
}

// A dump of several databases names each on a line of its own before its tables, wherever it stands in the
// file: the sets that follow the central schema may lie far down. In the database's part, the catalogue's
// rows tell a set of this release, the record of an upgrade one half-way through it; a set with neither is
// of the older release. Without `release` the reading ends where the database is found.
Contents read(QFile &file, const QString &database, bool whole, bool release)
{
    Contents contents;
    if (!file.seek(0))
        return contents;
    const QByteArray named = "-- Current Database: `" + database.toUtf8() + "`";
    const QByteArray journal = "CREATE TABLE `upgrade_journal`";
    const QByteArray catalogue = "INSERT INTO `pub_t_func` VALUES";
    const QByteArray marker = "'" + QByteArray(releaseMarker) + "'";
    const QByteArray comment = "'" + QByteArray(upgradedComment) + "'";
    bool inside = !whole, marked = false, upgrading = false;
    contents.named = !whole;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.isEmpty())
            break;
        if (whole && line.startsWith("-- Current Database: `")) {
            // The database's part has ended, or only whether it is there was asked.
            if (inside || (line.trimmed() == named && !release)) {
                contents.named = true;
                break;
            }
            inside = line.trimmed() == named;
            contents.named |= inside;
            continue;
        }
        if (!inside || !release)
            continue;
        if (line.startsWith(journal))
            upgrading = true;
        else if ((line.startsWith(catalogue) && line.contains(marker)) ||
                 (line.startsWith("CREATE DATABASE") && line.contains(comment)))
            marked = true;
    }
    contents.release = upgrading ? Release::HalfUpgraded : marked ? Release::Current : Release::Older;
    return contents;
}

// The newest of those that hold the database, of the release wanted where one is. The newest are read
// first, so that only as many files are read as it takes.
std::optional<Backup> newest(const std::function<std::optional<Backup>(Backup, QFile &)> &holds,
                             std::optional<Release> wanted = std::nullopt)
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
    std::optional<Backup> other;
    for (const Backup &backup : std::as_const(found)) {
        QFile file(backup.path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const std::optional<Backup> holding = holds(backup, file);
        if (!holding)
            continue;
        if (!wanted || holding->release == *wanted)
            return holding;
        if (!other)
            other = holding;
    }
    return other;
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

QString heading(const QString &database, Release release, bool beforeUpgrade)
{
    const auto word = std::ranges::find(releaseWords, release, &std::pair<Release, const char *>::first);
    return "-- tabrel backup of `" + database + "`: release " + word->second +
           (beforeUpgrade ? ", before its upgrade" : "") + '\n';
}

// A set's own backup is named after its database and the time, and the upgrade's have their kind behind
// the time; what each holds, its heading or its content says.
std::optional<Backup> newestOf(const QString &database, std::optional<Release> wanted)
{
    const QRegularExpression own("^" + QRegularExpression::escape(database) + R"(-\d{6}(?:-[a-z-]+)?\.sql$)");
    return newest(
        [&](Backup backup, QFile &file) -> std::optional<Backup> {
            backup.whole = !own.match(QFileInfo(backup.path).fileName()).hasMatch();
            std::optional<Contents> contents = backup.whole ? std::nullopt : headed(file, database);
            if (!contents)
                contents = read(file, database, backup.whole, wanted.has_value());
            if (!contents->named)
                return std::nullopt;
            backup.release = contents->release;
            backup.beforeUpgrade = contents->beforeUpgrade;
            return backup;
        },
        wanted);
}

std::optional<Backup> newestWhole(const QString &central)
{
    return newest([&](Backup backup, QFile &file) -> std::optional<Backup> {
        if (!read(file, central, true, false).named)
            return std::nullopt;
        backup.whole = true;
        return backup;
    });
}

} // namespace backup_files
