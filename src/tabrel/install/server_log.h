#pragma once

#include <QString>

#include <optional>

// What the private server's log, database/server.log, tells of its latest run. The log is never emptied:
// each run of the server writes below the one before, so whether the run before ended cleanly can be read
// from its end, and the lines of a run that did not start say why.
namespace server_log {

struct LastRun {
    QString start; // the server's line that began it, which names it among all runs of the log
    // The run before it ended without a clean shutdown, or this one recovered from a crash: whatever the
    // recovery wrote is not to be trusted until the tables have been checked.
    bool afterUncleanEnd = false;
    bool answered = false; // it came as far as taking connections
    // The server's own words for its errors in this run, in order; with a damaged data folder among them
    // it is `damaged`.
    QStringList errors;
    bool damaged = false;
};

// Of the log at that path; nothing when there is none, or no run in it.
std::optional<LastRun> lastRun(const QString &path);
// Of the end of such a log.
std::optional<LastRun> lastRunIn(const QByteArray &text);

// The runs that came after the one that began with `seen` (the `start` of a LastRun read earlier): whether
// any of them followed an unclean end, that of `seen` included, and which began last. Where `seen` is not in
// the log (none was read yet, or the log was moved away), the latest run tells, as lastRun() does.
struct RunsSince {
    QString last; // empty when the log holds no run
    bool uncleanEnd = false;
};
RunsSince runsSince(const QString &path, const QString &seen);
RunsSince runsSinceIn(const QByteArray &text, const QString &seen);

// The lines of that run for a user who is to learn why the server stopped: those that name damage to its
// files, each with the table behind a space number that it names, as the data folder's files tell; without
// such lines, its first errors.
QStringList reasons(const LastRun &run, const QString &dataFolder);

} // namespace server_log
