/*
 * Splits a MariaDB server's log into runs at their opening lines, and tells from the text of each
 * run how it began and whether the one before it ended cleanly. lastRun and runsSince read the
 * file's tail through tailOf, which widens it until it holds the runs they need, and pass the
 * bytes to lastRunIn and runsSinceIn, which touch no file. The start line in a LastRun serves
 * later as `seen`, so both must cut and trim it alike. reasons then picks the errors worth showing
 * and looks up table names in the data folder.
 */
#include "tabrel/install/server_log.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

namespace server_log {
namespace {

// The marker lies inside its line, so a match has to go back through lineStart before the text is
// cut there.
constexpr QByteArrayView runBegins = "] Starting MariaDB ";
constexpr QByteArrayView cleanEnd = ": Shutdown complete";
constexpr QByteArrayView recovery = "InnoDB: Starting crash recovery";
constexpr QByteArrayView ready = ": ready for connections";
// How the storage engine says that its own files stop it.
constexpr const char *damageSigns[] = {"Assertion failure", "corruption", "corrupted",
                                       "registration as a STORAGE ENGINE failed"};
constexpr qsizetype firstChunk = 256 * 1024;

bool namesDamage(const QByteArray &line)
{
    return std::ranges::any_of(damageSigns, [&](const char *sign) { return line.contains(sign); });
}

// On the first line lastIndexOf finds no newline and gives -1, so the result is 0.
qsizetype lineStart(const QByteArray &text, qsizetype at)
{
    return text.lastIndexOf('\n', at) + 1;
}

// Where the last two runs begin, from the end; -1 for one that is not there.
std::pair<qsizetype, qsizetype> lastTwoRuns(const QByteArray &text)
{
    const qsizetype last = text.lastIndexOf(runBegins);
    if (last < 0)
        return {-1, -1};
    const qsizetype before = last > 0 ? text.lastIndexOf(runBegins, lineStart(text, last) - 1) : -1;
    return {before < 0 ? -1 : lineStart(text, before), lineStart(text, last)};
}

// Where each run begins, in order.
QList<qsizetype> runStarts(const QByteArray &text)
{
    QList<qsizetype> starts;
    for (qsizetype at = text.indexOf(runBegins); at >= 0; at = text.indexOf(runBegins, at + 1))
        starts << lineStart(text, at);
    return starts;
}

// A last line still without its newline is taken to the end of the text. Trimming makes the result
// comparable with LastRun::start.
QString lineAt(const QByteArray &text, qsizetype start)
{
    const qsizetype end = text.indexOf('\n', start);
    return QString::fromUtf8(text.mid(start, end < 0 ? -1 : end - start)).trimmed();
}

// "2026-03-05 17:31:02 0 [ERROR] InnoDB: ..." says "InnoDB: ...".
QString errorText(const QString &line)
{
    static const QRegularExpression prefix(R"(^.*?\[ERROR\]\s*)");
    return line.contains("[ERROR]") ? QString(line).remove(prefix).trimmed() : line.trimmed();
}

} // namespace

std::optional<LastRun> lastRunIn(const QByteArray &text)
{
    const auto [before, last] = lastTwoRuns(text);
    if (last < 0)
        return std::nullopt;
    const QByteArray run = text.mid(last);
    LastRun found;
    found.start = QString::fromUtf8(run.left(run.indexOf('\n'))).trimmed();
    found.answered = run.contains(ready);
    // Either sign is enough. With no earlier run in the text, only the recovery line can tell.
    found.afterUncleanEnd =
        run.contains(recovery) || (before >= 0 && !text.mid(before, last - before).contains(cleanEnd));
    for (const QByteArray &line : run.split('\n')) {
        // The assertion lines are named separately because they count even without the [ERROR]
        // tag.
        if (!line.contains("[ERROR]") && !line.contains("Assertion failure") &&
            !line.startsWith("InnoDB: Failing assertion"))
            continue;
        found.errors << errorText(QString::fromUtf8(line));
        // Once set it stays set. Only lines picked as errors are judged, so a warning that speaks
        // of corruption does not count.
        found.damaged = found.damaged || namesDamage(line);
    }
    return found;
}

namespace {

// Read from the end until `enough` says that the text goes back far enough: the log only grows.
std::optional<QByteArray> tailOf(const QString &path, const std::function<bool(const QByteArray &)> &enough)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size is taken once, but readAll goes on to the end, so lines written meanwhile are
    // included.
    const qint64 size = log.size();
    for (qint64 chunk = firstChunk;; chunk *= 4) {
        // Tails of 256 KiB, 1 MiB, 4 MiB and so on are read afresh; reaching 0 ends the loop even
        // if `enough` is never content.
        const qint64 from = std::max<qint64>(0, size - chunk);
        if (!log.seek(from))
            return std::nullopt;
        QByteArray text = log.readAll();
        if (from == 0 || enough(text))
            return text;
    }
}

} // namespace

std::optional<LastRun> lastRun(const QString &path)
{
    // A run found at 0 is not enough: the tail may begin in the middle of that line, or of the
    // run's text.
    const std::optional<QByteArray> text =
        tailOf(path, [](const QByteArray &tail) { return lastTwoRuns(tail).first > 0; });
    return text ? lastRunIn(*text) : std::nullopt;
}

RunsSince runsSinceIn(const QByteArray &text, const QString &seen)
{
    const QList<qsizetype> starts = runStarts(text);
    if (starts.isEmpty())
        return {};
    qsizetype first = -1; // the index of the run that began with `seen`
    // The search goes from the newest run back; an empty `seen` skips it and leaves `first` at -1.
    for (qsizetype run = starts.size() - 1; run >= 0 && !seen.isEmpty(); --run) {
        if (lineAt(text, starts[run]) == seen) {
            first = run;
            break;
        }
    }
    RunsSince since{lineAt(text, starts.last())};
    if (first < 0) {
        const std::optional<LastRun> last = lastRunIn(text);
        since.uncleanEnd = last && last->afterUncleanEnd;
        return since;
    }
    // With three runs and `seen` the first, run 1 is checked against the end of run 0, then run 2
    // against that of run 1. When `seen` is the latest run, nothing is checked and uncleanEnd
    // stays false.
    for (qsizetype run = first + 1; run < starts.size() && !since.uncleanEnd; ++run) {
        const qsizetype end = run + 1 < starts.size() ? starts[run + 1] : text.size();
        since.uncleanEnd = !text.mid(starts[run - 1], starts[run] - starts[run - 1]).contains(cleanEnd) ||
                           text.mid(starts[run], end - starts[run]).contains(recovery);
    }
    return since;
}

RunsSince runsSince(const QString &path, const QString &seen)
{
    const QByteArray line = seen.toUtf8();
    // The line must begin after 0 to be surely whole. An empty or absent `seen` makes this read
    // the entire log.
    const std::optional<QByteArray> text = tailOf(path, [&](const QByteArray &tail) {
        return !line.isEmpty() && tail.contains(line) && lineStart(tail, tail.lastIndexOf(line)) > 0;
    });
    return text ? runsSinceIn(*text, seen) : RunsSince{};
}

namespace {

// The first page of a table's file names its space in the header's space id, at byte 34.
QString tableOfSpace(const QString &dataFolder, quint32 space)
{
    if (space == 0)
        return "ibdata1";
    QDirIterator files(dataFolder, {"*.ibd"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file = files.nextFileInfo();
        QFile table(file.filePath());
        if (!table.open(QIODevice::ReadOnly) || !table.seek(34))
            continue;
        const QByteArray id = table.read(4);
        // A file too short to hold the four bytes is passed over like one with another number.
        if (id.size() == 4 && qFromBigEndian<quint32>(id.constData()) == space)
            return file.dir().dirName() + '.' + file.completeBaseName();
    }
    return {};
}

} // namespace

QStringList reasons(const LastRun &run, const QString &dataFolder)
{
    static const QRegularExpression spaceNamed(R"(\b(?:space[= ]|tablespace )(\d+))");
    QStringList told;
    // A line that names a file of the data folder says where the damage is, whatever its words.
    static const QRegularExpression namesFile(R"((?:^|\s)\./\S+|\bibdata\d+\b|\.ibd\b)");
    for (const QString &line : run.errors) {
        if (!namesDamage(line.toUtf8()) && !line.startsWith("InnoDB: Failing assertion") &&
            !namesFile.match(line).hasMatch())
            continue;
        QString said = line;
        if (const QRegularExpressionMatch space = spaceNamed.match(line); space.hasMatch()) {
            if (const QString table = tableOfSpace(dataFolder, space.captured(1).toUInt()); !table.isEmpty())
                said += "（表 " + table + "）";
        }
        // errorText has cut off the time before [ERROR], so an error that the server repeats is
        // told once.
        if (!told.contains(said))
            told << said;
    }
    return told.isEmpty() ? run.errors.mid(0, 4) : told;
}

} // namespace server_log
