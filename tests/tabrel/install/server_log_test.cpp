/*
 * Composes MariaDB logs from short fragments and checks what the server_log functions conclude
 * from them. The fragments are joined in the order a real log would grow, so the meaning of a case
 * lies in which run comes before the last one. lastRunIn and runsSinceIn take the log's bytes,
 * lastRun takes a file's path, and reasons turns a run that was found into the lines worth
 * telling, looking into the data folder for table names. Runs are recognised by the server's own
 * "Starting MariaDB" line.
 */
#include "tabrel/install/server_log.h"

#include "platform/core/paths.h"
#include "support/program_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Lines as MariaDB 10.11 writes them, shortened.
constexpr auto cleanRun = "2026-03-05 08:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 100\n"
                          "2026-03-05 08:00:01 0 [Note] mariadbd: ready for connections.\n"
                          "2026-03-05 17:00:00 0 [Note] InnoDB: Starting shutdown...\n"
                          "2026-03-05 17:00:01 0 [Note] mariadbd: Shutdown complete\n\n";
// It became ready but has no "Shutdown complete", so a run that follows it counts as one after an
// unclean end.
constexpr auto killedRun = "2026-03-06 08:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 200\n"
                           "2026-03-06 08:00:01 0 [Note] mariadbd: ready for connections.\n";
// The program's own mark comes before the server's first line. The run's start is still expected
// to be the server's line, the one with the process number.
constexpr auto startAgain = "2026-03-06 09:00:00 tabrel starts the server: a program found it dead\n"
                            "2026-03-06 09:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 300\n";
// The recovery line alone makes a run count as following an unclean end, even where the log holds
// no earlier run.
constexpr auto recovered =
    "2026-03-06 09:00:00 0 [Note] InnoDB: Starting crash recovery from checkpoint LSN=44894\n"
    "2026-03-06 09:00:01 0 [Note] mariadbd: ready for connections.\n";
constexpr auto answered = "2026-03-06 09:00:01 0 [Note] mariadbd: ready for connections.\n";
// A shutdown is begun here but not completed, and "ready for connections" is absent, so the run
// never answered. The Note between the errors must not turn up among them.
constexpr auto refused =
    "2026-03-06 09:00:00 0 [ERROR] InnoDB: Plugin initialization aborted with error Data structure "
    "corruption\n"
    "2026-03-06 09:00:00 0 [Note] InnoDB: Starting shutdown...\n"
    "2026-03-06 09:00:00 0 [ERROR] Plugin 'InnoDB' registration as a STORAGE ENGINE failed.\n"
    "2026-03-06 09:00:00 0 [ERROR] Aborting\n";
// Neither line carries an [ERROR] tag, and the second has no time either, yet both are expected as
// errors. The first keeps its time in the result, unlike the tagged lines, which lose time and
// level.
constexpr auto assertion =
    "2026-03-06 09:00:00 0x7f InnoDB: Assertion failure in file ./storage/innobase/trx/"
    "trx0purge.cc line 901\nInnoDB: Failing assertion: tail.trx_no <= last_trx_no\n";

TEST(ServerLog, tellsWhetherTheLatestRunFollowsAnUncleanEndAndWhyItStopped)
{
    struct Case {
        QByteArray log;
        bool unclean;
        bool answered;
        QStringList errors;
        bool damaged;
    };
    // Each log ends with the run of process 300, and the fragments before it decide the second
    // column. In the first case the earlier run shut down, which gives false; in the second,
    // process 200 lies between and did not, which gives true.
    const Case cases[] = {
        {QByteArray(cleanRun) + startAgain + answered, false, true, {}, false},
        {QByteArray(cleanRun) + killedRun + startAgain + answered, true, true, {}, false},
        // The log emptied by hand: only the recovery tells.
        {QByteArray(startAgain) + recovered, true, true, {}, false},
        {QByteArray(startAgain) + answered, false, true, {}, false},
        {QByteArray(cleanRun) + killedRun + startAgain + refused,
         true,
         false,
         {"InnoDB: Plugin initialization aborted with error Data structure corruption",
          "Plugin 'InnoDB' registration as a STORAGE ENGINE failed.", "Aborting"},
         true},
        {QByteArray(killedRun) + startAgain + assertion,
         true,
         false,
         {"2026-03-06 09:00:00 0x7f InnoDB: Assertion failure in file ./storage/innobase/trx/trx0purge.cc "
          "line 901",
          "InnoDB: Failing assertion: tail.trx_no <= last_trx_no"},
         true},
    };
    for (const Case &given : cases) {
        SCOPED_TRACE(given.log.toStdString());
        const auto run = server_log::lastRunIn(given.log);
        ASSERT_TRUE(run);
        EXPECT_TRUE(run->start.endsWith("as process 300"));
        EXPECT_EQ(run->afterUncleanEnd, given.unclean);
        EXPECT_EQ(run->answered, given.answered);
        EXPECT_EQ(run->errors, given.errors);
        EXPECT_EQ(run->damaged, given.damaged);
    }
    // Output from creating the database has no start line of a server, so there is no run to
    // report, although the program's mark-like line is there.
    EXPECT_FALSE(server_log::lastRunIn("2026-03-06 09:00:00 tabrel creates the database\nInstalling ...\n"));
}

// Read from the end, a file holds its runs however far apart they lie.
TEST(ServerLog, readsBackAsFarAsTheRunBefore)
{
    const TempProgramFolder folder;
    const QString log = folder.path("server.log");
    // One line of 400,000 characters pushes the earlier run far from the file's end, so a single
    // short read of the tail would miss it.
    const QByteArray between = QByteArray(400'000, 'x') + '\n';
    // The file does not exist yet, which gives no run rather than an error.
    EXPECT_FALSE(server_log::lastRun(log));
    for (const auto &[text, unclean] :
         {std::pair{QByteArray(killedRun) + between + startAgain + answered, true},
          std::pair{QByteArray(cleanRun) + between + between + startAgain + answered, false}}) {
        // The killed run put first must not decide the second case: the run directly before the
        // latest is the clean one, so the answer there is false.
        ASSERT_TRUE(paths::writeFile(log, QByteArray(killedRun) + text));
        const auto run = server_log::lastRun(log);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->afterUncleanEnd, unclean);
        EXPECT_TRUE(run->start.endsWith("as process 300"));
    }
}

// An unclean end stays found however many runs follow it, and a run already looked at tells nothing new.
TEST(ServerLog, tellsOfAnUncleanEndAmongTheRunsSinceTheOneSeen)
{
    const QByteArray laterClean =
        QByteArray("2026-03-07 08:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as "
                   "process 400\n") +
        answered + "2026-03-07 17:00:01 0 [Note] mariadbd: Shutdown complete\n";
    // A start line and nothing more, as when the server has only just begun. The run counts as the
    // latest all the same.
    const QByteArray last = "2026-03-08 08:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 500\n";
    const QString first = "2026-03-05 08:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 100";
    const QString killed = "2026-03-06 08:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 200";
    // Start lines are compared without their line break, hence the trimming.
    const QString latest = QString(last).trimmed();
    struct Case {
        QByteArray log;
        QString seen;
        bool unclean;
    };
    // The seen line splits the log, and runs after it are judged by how their predecessor ended.
    // With process 100 seen and 200 killed, the start of 400 follows an unclean end, which gives
    // true; with 500 seen nothing comes after, so the same log gives false.
    const Case cases[] = {
        {QByteArray(cleanRun) + laterClean + last, first, false},
        // The run seen was killed: the next one follows an unclean end, though clean runs came since.
        {QByteArray(cleanRun) + killedRun + startAgain + answered + cleanRun + laterClean + last, killed,
         true},
        {QByteArray(cleanRun) + killedRun + laterClean + last, first, true},
        {QByteArray(cleanRun) + startAgain + recovered + laterClean + last, first, true},
        {QByteArray(cleanRun) + killedRun + laterClean + last, latest, false},
        // Nothing seen yet, or the log moved away since: the latest run tells, as it does alone.
        {QByteArray(cleanRun) + killedRun + laterClean + last, "", false},
        {QByteArray(killedRun) + last, "", true},
        {QByteArray(killedRun) + last, "2026-03-01 08:00:00 0 [Note] Starting MariaDB as process 9", true},
    };
    for (const Case &given : cases) {
        SCOPED_TRACE(given.log.toStdString() + " after " + given.seen.toStdString());
        const server_log::RunsSince since = server_log::runsSinceIn(given.log, given.seen);
        // The latest start is reported whatever was seen before, even when it is the very run
        // already seen.
        EXPECT_EQ(since.last, latest);
        EXPECT_EQ(since.uncleanEnd, given.unclean);
    }
    EXPECT_EQ(server_log::runsSinceIn("", "").last, "");
}

// The lines that name the damage are told however many others come first, with the table behind a space
// number, which the first page of each table's file names.
TEST(ServerLog, reasonsNameTheDamageAndTheTableOfItsSpace)
{
    const TempProgramFolder folder;
    QDir().mkpath(folder.path("data/xnvrn_1"));
    QByteArray page(16384, '\0');
    // Offset 37 is the last of the four bytes 34 to 37, so 00 00 00 07 reads as 7, the space that
    // the UNDO_APPEND line below names. Folder and file name then give xnvrn_1.sh_detail_tbl.
    page[37] = 7; // the space id, big-endian at byte 34
    ASSERT_TRUE(paths::writeFile(folder.path("data/xnvrn_1/sh_detail_tbl.ibd"), page));
    QByteArray log = QByteArray(killedRun) + startAgain;
    // Six errors that name no damage come first. A plain cut after the first few errors would
    // return only these and hide the cause.
    for (int line = 0; line < 6; ++line)
        log +=
            "2026-03-06 09:00:00 0 [ERROR] InnoDB: Missing FILE_CHECKPOINT at 1234 between the checkpoint\n";
    log += "2026-03-06 09:00:00 0 [ERROR] InnoDB: Not applying UNDO_APPEND due to corruption on [page id: "
           "space=7, page number=3]\n";
    log += "2026-03-06 09:00:00 0 [ERROR] InnoDB: Inconsistent tablespace ID in ./ibdata1\n";
    log += refused;
    const auto run = server_log::lastRunIn(log);
    ASSERT_TRUE(run);
    // Of the eleven errors four are expected, in log order. The six repeated ones and the closing
    // "Aborting" are left out, and only the line with a space number gets a table added.
    EXPECT_EQ(server_log::reasons(*run, folder.path("data")),
              (QStringList{"InnoDB: Not applying UNDO_APPEND due to corruption on [page id: space=7, page "
                           "number=3]（表 xnvrn_1.sh_detail_tbl）",
                           "InnoDB: Inconsistent tablespace ID in ./ibdata1",
                           "InnoDB: Plugin initialization aborted with error Data structure corruption",
                           "Plugin 'InnoDB' registration as a STORAGE ENGINE failed."}));
    // Without damage named, the first errors say why.
    const auto other = server_log::lastRunIn(QByteArray(startAgain) +
                                             "2026-03-06 09:00:00 0 [ERROR] Can't start server: Bind on unix "
                                             "socket: Permission denied\n");
    ASSERT_TRUE(other);
    EXPECT_EQ(server_log::reasons(*other, folder.path("data")),
              QStringList{"Can't start server: Bind on unix socket: Permission denied"});
}

} // namespace
