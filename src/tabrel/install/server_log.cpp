#include "tabrel/install/server_log.h"

#include <QFile>
#include <QRegularExpression>

namespace server_log {
namespace {

constexpr QByteArrayView runBegins = "] Starting MariaDB ";
constexpr QByteArrayView cleanEnd = ": Shutdown complete";
constexpr QByteArrayView recovery = "InnoDB: Starting crash recovery";
constexpr QByteArrayView ready = ": ready for connections";
// How the storage engine says that its own files stop it.
constexpr const char *damageSigns[] = {"Assertion failure", "corruption", "corrupted",
                                       "registration as a STORAGE ENGINE failed"};
constexpr qsizetype firstChunk = 256 * 1024;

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
    found.afterUncleanEnd =
        run.contains(recovery) || (before >= 0 && !text.mid(before, last - before).contains(cleanEnd));
    for (const QByteArray &line : run.split('\n')) {
        if (!line.contains("[ERROR]") && !line.contains("Assertion failure"))
            continue;
        found.errors << errorText(QString::fromUtf8(line));
        found.damaged = found.damaged || std::ranges::any_of(damageSigns, [&](const char *sign) {
                            return line.contains(sign);
                        });
    }
    return found;
}

// Read from the end, as far back as the two last runs go: the log only grows.
std::optional<LastRun> lastRun(const QString &path)
{
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = log.size();
    for (qint64 chunk = firstChunk;; chunk *= 4) {
        const qint64 from = std::max<qint64>(0, size - chunk);
        if (!log.seek(from))
            return std::nullopt;
        const QByteArray text = log.readAll();
        if (from == 0 || lastTwoRuns(text).first > 0)
            return lastRunIn(text);
    }
}

} // namespace server_log
