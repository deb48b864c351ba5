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

} // namespace server_log
