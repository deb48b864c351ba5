#include "tabrel/install/server_log.h"

#include "support/program_folder.h"

#include <gtest/gtest.h>

namespace {

// Lines as MariaDB 10.11 writes them, shortened.
constexpr auto cleanRun = "2026-03-05 08:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 100\n"
                          "2026-03-05 08:00:01 0 [Note] mariadbd: ready for connections.\n"
                          "2026-03-05 17:00:00 0 [Note] InnoDB: Starting shutdown...\n"
                          "2026-03-05 17:00:01 0 [Note] mariadbd: Shutdown complete\n\n";
constexpr auto killedRun = "2026-03-06 08:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 200\n"
                           "2026-03-06 08:00:01 0 [Note] mariadbd: ready for connections.\n";
constexpr auto startAgain = "2026-03-06 09:00:00 tabrel starts the server: a program found it dead\n"
                            "2026-03-06 09:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 300\n";
constexpr auto recovered =
    "2026-03-06 09:00:00 0 [Note] InnoDB: Starting crash recovery from checkpoint LSN=44894\n"
    "2026-03-06 09:00:01 0 [Note] mariadbd: ready for connections.\n";
constexpr auto answered = "2026-03-06 09:00:01 0 [Note] mariadbd: ready for connections.\n";
constexpr auto refused =
    "2026-03-06 09:00:00 0 [ERROR] InnoDB: Plugin initialization aborted with error Data structure "
    "corruption\n"
    "2026-03-06 09:00:00 0 [Note] InnoDB: Starting shutdown...\n"
    "2026-03-06 09:00:00 0 [ERROR] Plugin 'InnoDB' registration as a STORAGE ENGINE failed.\n"
    "2026-03-06 09:00:00 0 [ERROR] Aborting\n";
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
          "line 901"},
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
    EXPECT_FALSE(server_log::lastRunIn("2026-03-06 09:00:00 tabrel creates the database\nInstalling ...\n"));
}

// Read from the end, a file holds its runs however far apart they lie.
TEST(ServerLog, readsBackAsFarAsTheRunBefore)
{
    const TempProgramFolder folder;
    const QString log = folder.path("server.log");
    const QByteArray between = QByteArray(400'000, 'x') + '\n';
    EXPECT_FALSE(server_log::lastRun(log));
    for (const auto &[text, unclean] :
         {std::pair{QByteArray(killedRun) + between + startAgain + answered, true},
          std::pair{QByteArray(cleanRun) + between + between + startAgain + answered, false}}) {
        ASSERT_TRUE(paths::writeFile(log, QByteArray(killedRun) + text));
        const auto run = server_log::lastRun(log);
        ASSERT_TRUE(run);
        EXPECT_EQ(run->afterUncleanEnd, unclean);
        EXPECT_TRUE(run->start.endsWith("as process 300"));
    }
}

} // namespace
