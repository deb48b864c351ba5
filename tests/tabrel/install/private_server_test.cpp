#include "tabrel/install/private_server.h"

#include "platform/core/paths.h"
#include "support/central_schema.h"
#include "support/child_process.h"
#include "support/clerk.h"
#include "support/printers.h"
#include "support/test_database.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <sys/file.h>

#include <csignal>

namespace {

constexpr auto accountSet = "xnvrn_00000001";
constexpr int patience = 180'000;

// A program folder as scripts/run leaves it: the private server that its functions start, the central
// schema with an account, and an account set without documents. The suite shares one. Each test holds the
// folder as a running scripts/run would, which stops the server when it leaves.
class PrivateServerRestart : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        ASSERT_TRUE(QDir().mkdir(folder->filePath("database")));
        ASSERT_EQ(script("join_server true"), 0);
        ASSERT_EQ(program({"--install", "--account", "admin"}, "683\n"), 0);
        Transaction db;
        ConnectOptions user = rootOptions();
        user.user = installation::databaseUser.fallback;
        user.password = installation::databasePassword.fallback;
        requireSuccess(db, db.connect(user) && set_templates::createDatabase(db, accountSet));
        user.database = accountSet;
        requireSuccess(db, db.connect(user));
        fillAccountSet(db, "vrn", set_templates::tables());
    }
    static void TearDownTestSuite()
    {
        script("join_server true; leave_server");
        delete folder;
    }

    void SetUp() override
    {
        ASSERT_EQ(script("join_server true"), 0);
        ASSERT_TRUE(users.open(QIODevice::WriteOnly) && flock(users.handle(), LOCK_SH) == 0);
    }

    // Runs that in the program folder with the functions of scripts/run, in a process group of its own.
    static int script(const QString &commands)
    {
        QProcess bash;
        bash.setWorkingDirectory(TABREL_SOURCE_DIR);
        bash.setProcessChannelMode(QProcess::ForwardedChannels);
        child_process::keepApart(bash);
        const QString prelude =
            "source scripts/lib.sh; source scripts/private_server.sh; program=$1; cd \"$2\"; ";
        bash.start("bash", {"-c", prelude + commands, "script",
                            QCoreApplication::applicationDirPath() + "/tabrel", folder->path()});
        return bash.waitForFinished(patience) ? bash.exitCode() : -1;
    }

    static int program(const QStringList &arguments, const QByteArray &input)
    {
        QProcess tabrel;
        tabrel.setWorkingDirectory(folder->path());
        tabrel.setProcessChannelMode(QProcess::ForwardedChannels);
        tabrel.start(QCoreApplication::applicationDirPath() + "/tabrel", arguments);
        tabrel.write(input);
        tabrel.closeWriteChannel();
        return tabrel.waitForFinished(patience) ? tabrel.exitCode() : -1;
    }

    static ConnectOptions rootOptions()
    {
        return {.host = folder->filePath("database/mysql.sock"), .user = "root"};
    }

    static pid_t serverProcess()
    {
        return pid_t(paths::readFile(folder->filePath("database/server.pid")).value_or("").trimmed().toInt());
    }

    static bool serverIsRunning()
    {
        QFile lock(folder->filePath("database/server.lock"));
        return lock.open(QIODevice::ReadOnly) && flock(lock.handle(), LOCK_EX | LOCK_NB) != 0;
    }

    // As a power cut would; it returns once the server's lock is free.
    static void killServer()
    {
        const pid_t server = serverProcess();
        ASSERT_GT(server, 0);
        ASSERT_EQ(kill(server, SIGKILL), 0);
        ASSERT_TRUE(QTest::qWaitFor([] { return !serverIsRunning(); }, patience));
    }

    // The servers whose data are those of the program folder.
    static int serversOfTheFolder()
    {
        const QString data = QDir(folder->filePath("database/data")).canonicalPath();
        int found = 0;
        for (const QString &process : QDir("/proc").entryList(QDir::Dirs)) {
            const QFileInfo cwd("/proc/" + process + "/cwd");
            if (process.toInt() > 0 && cwd.canonicalFilePath() == data &&
                QFileInfo("/proc/" + process + "/exe").canonicalFilePath().endsWith("/mariadbd"))
                ++found;
        }
        return found;
    }

    static int notesOf(const QString &customer)
    {
        return TestConnection(rootOptions())
            .value(QString("select count(*) from %1.vrn_main_tbl where kh_mc = ?").arg(accountSet),
                   {customer})
            .toInt();
    }

    static std::unique_ptr<Clerk> newClerk()
    {
        auto clerk = std::make_unique<Clerk>(folder->path(), accountSet);
        EXPECT_TRUE(clerk->finish());
        return clerk;
    }

    static inline QTemporaryDir *folder = nullptr;
    QFile users{folder->filePath("database/users.lock")};
};

TEST_F(PrivateServerRestart, TheSaveAfterAKillStartsTheServerAgainAndStoresTheNoteOnce)
{
    const auto clerk = newClerk();
    clerk->perform({"new 甲-2 2"});
    killServer();
    EXPECT_EQ(clerk->perform({"save"}), QStringList{"保存成功"});
    EXPECT_EQ(clerk->screen, "查看 甲-2 1,2");
    clerk->perform({"save"});
    EXPECT_EQ(notesOf("甲-2"), 1);

    // In a session other than the program's, and known to the scripts, whose last user stops it.
    EXPECT_NE(getsid(serverProcess()), getsid(0));
    EXPECT_TRUE(serverIsRunning());
    clerk->kill();
    users.close();
    EXPECT_EQ(script("join_server true; leave_server"), 0);
    EXPECT_FALSE(serverIsRunning());
}

// A note's deletion that finds the server killed starts it again and deletes the note once; one cut off by
// the program's own end, after the head's delete, leaves the note whole and nothing locked.
TEST_F(PrivateServerRestart, ANoteIsDeletedOnceAfterAKillAndKeptWholeWhenTheProgramDiesHalfWay)
{
    TestConnection shop(rootOptions());
    const auto lines = [&](const QString &customer) {
        return shop
            .value(QString("select count(*) from %1.vrn_main_tbl join %1.sh_detail_tbl using (main_id) "
                           "where kh_mc = ?")
                       .arg(accountSet),
                   {customer})
            .toInt();
    };
    const auto clerk = newClerk();
    clerk->perform({"enter 丁-1 3"});
    killServer();
    const QStringList told = clerk->perform({"delete"});
    ASSERT_EQ(told.size(), 1) << qPrintable(told.join('|'));
    EXPECT_TRUE(told[0].startsWith("确定要删除")) << qPrintable(told[0]);
    EXPECT_EQ(notesOf("丁-1"), 0);
    EXPECT_EQ(shop.value(QString("select count(*) from %1.sh_detail_tbl where main_id not in (select main_id "
                                 "from %1.vrn_main_tbl)")
                             .arg(accountSet)),
              Value(0));

    clerk->perform({"enter 戊-1 10"});
    // Each line's deletion takes a while, so that the program dies between the head's and the commit.
    shop.run(QString("create trigger %1.slow_line before delete on %1.sh_detail_tbl for each row set @slow = "
                     "sleep(0.05)")
                 .arg(accountSet));
    clerk->order({"delete"});
    Transaction watcher;
    ASSERT_TRUE(watcher.connect(rootOptions()) &&
                watcher.execute("set session transaction isolation level read uncommitted"));
    const QString headGone =
        QString("select count(*) = 0 from %1.vrn_main_tbl where kh_mc = '戊-1'").arg(accountSet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.selectRow(headGone)[0] == Value(1); }, patience));
    clerk->kill();
    shop.run(QString("drop trigger %1.slow_line").arg(accountSet));
    EXPECT_EQ(notesOf("戊-1"), 1);
    EXPECT_EQ(lines("戊-1"), 10);
    shop.run(QString("set session innodb_lock_wait_timeout = 5"));
    shop.run(QString("delete %1.vrn_main_tbl, %1.sh_detail_tbl from %1.vrn_main_tbl join %1.sh_detail_tbl "
                     "using (main_id) where kh_mc = '戊-1'")
                 .arg(accountSet));
    EXPECT_EQ(notesOf("戊-1"), 0);
}

TEST_F(PrivateServerRestart, TwoProgramsThatFindItDeadStartOneServer)
{
    const auto first = newClerk();
    const auto second = newClerk();
    first->perform({"new 甲-1 1"});
    second->perform({"new 乙-1 1"});
    killServer();
    first->order({"save"});
    second->order({"save"});
    ASSERT_TRUE(first->finish() && second->finish());
    EXPECT_EQ(serversOfTheFolder(), 1);
    EXPECT_EQ(first->messages, QStringList{"保存成功"});
    EXPECT_EQ(second->messages, QStringList{"保存成功"});
    EXPECT_EQ(notesOf("甲-1") + notesOf("乙-1"), 2);
}

// A killed server keeps its lock until the system has ended it, which under load takes a while.
TEST_F(PrivateServerRestart, AServerThatIsStillDyingAtTheSaveIsStartedOnceItHasEnded)
{
    const auto clerk = newClerk();
    clerk->perform({"new 戊-1 1"});
    killServer();
    QProcess dying;
    dying.start("flock", {folder->filePath("database/server.lock"), "sleep", "2"});
    ASSERT_TRUE(QTest::qWaitFor([] { return serverIsRunning(); }, patience));
    EXPECT_EQ(clerk->perform({"save"}), QStringList{"保存成功"});
    dying.waitForFinished(patience);
    EXPECT_EQ(notesOf("戊-1"), 1);
    EXPECT_EQ(serversOfTheFolder(), 1);
}

// One message, without a wait, and the next save goes through once the server can start.
TEST_F(PrivateServerRestart, AServerThatCannotStartFailsTheSaveOnceAndTheNextSaveWorks)
{
    const auto clerk = newClerk();
    clerk->perform({"new 丙-1 1"});
    killServer();
    const QString data = folder->filePath("database/data");
    ASSERT_TRUE(QDir().rename(data, data + ".away"));
    const QStringList told = clerk->perform({"save"});
    ASSERT_TRUE(QDir().rename(data + ".away", data));
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_EQ(told[0].section('\n', -1), DbError::lostServerText);
    EXPECT_EQ(clerk->screen, "编辑 丙-1 1");

    EXPECT_EQ(clerk->perform({"save"}), QStringList{"保存成功"});
    EXPECT_EQ(notesOf("丙-1"), 1);
}

// A server that stops at its start on damaged files is told in one message, with what its log says of why.
TEST_F(PrivateServerRestart, AServerThatStopsAtItsStartIsToldWithItsLogsReason)
{
    const auto clerk = newClerk();
    clerk->perform({"new 壬-1 1"});
    killServer();
    const QString system = folder->filePath("database/data/ibdata1");
    const QByteArray whole = paths::readFile(system).value_or("");
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_TRUE(paths::writeFile(system, QByteArray(16384, '\x5a') + whole.mid(16384)));
    const QStringList told = clerk->perform({"save"});
    ASSERT_TRUE(paths::writeFile(system, whole));
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), testing::HasSubstr("数据库服务器没能重新启动。它的日志 "));
    EXPECT_THAT(told[0].toStdString(), testing::HasSubstr("Data structure corruption"));
    EXPECT_EQ(clerk->screen, "编辑 壬-1 1");

    EXPECT_EQ(clerk->perform({"save"}), QStringList{"保存成功"});
    EXPECT_EQ(notesOf("壬-1"), 1);
}

// The server is not started without its log; the message names the file and why it cannot be written, and
// once the log is back the next save starts it.
TEST_F(PrivateServerRestart, ALogThatCannotBeWrittenIsNamedInTheMessageWithTheReason)
{
    const auto clerk = newClerk();
    clerk->perform({"new 己-1 1"});
    killServer();
    const QString log = folder->filePath("database/server.log");
    // The tests may run as root, who may write any file, but a folder is no log for anyone.
    ASSERT_TRUE(QFile::rename(log, log + ".away") && QDir().mkdir(log));
    const QStringList told = clerk->perform({"save"});
    ASSERT_TRUE(QDir().rmdir(log) && QFile::rename(log + ".away", log));
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    // The other side shows the message's lines on one.
    const QString named =
        QString(DbError::lostServerText) + " 数据库服务器没能重新启动：日志文件 " + log + " 无法写入（";
    EXPECT_THAT(told[0].toStdString(), testing::HasSubstr(named.toStdString()));
    EXPECT_TRUE(told[0].section(named, 1).endsWith("）")) << told[0].toStdString();
    EXPECT_FALSE(serverIsRunning());
    EXPECT_EQ(clerk->screen, "编辑 己-1 1");

    EXPECT_EQ(clerk->perform({"save"}), QStringList{"保存成功"});
    EXPECT_EQ(notesOf("己-1"), 1);
}

// What the killed server wrote last tells why it died, so the start after it writes to the end of the log,
// as the first one did, each after a line that says when and why.
TEST_F(PrivateServerRestart, TheLogKeepsTheKilledServersLinesAndMarksEachStart)
{
    const QRegularExpression mark(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d tabrel starts the server: (.+)$)",
                                  QRegularExpression::MultilineOption);
    const auto startsIn = [&](const QByteArray &log) {
        QStringList reasons;
        for (auto found = mark.globalMatch(QString::fromUtf8(log)); found.hasNext();)
            reasons << found.next().captured(1);
        return reasons;
    };
    const auto clerk = newClerk();
    clerk->perform({"new 戊-1 1"});
    killServer();
    const QByteArray killed = paths::readFile(folder->filePath("database/server.log")).value_or("");
    ASSERT_TRUE(killed.contains("ready for connections"));

    EXPECT_EQ(clerk->perform({"save"}), QStringList{"保存成功"});
    const QByteArray log = paths::readFile(folder->filePath("database/server.log")).value_or("");
    EXPECT_TRUE(log.startsWith(killed)) << "the killed server's lines are gone";
    EXPECT_EQ(startsIn(killed).value(0), "started with --start-server");
    const QByteArray added = log.startsWith(killed) ? log.mid(killed.size()) : log;
    EXPECT_EQ(startsIn(added), QStringList{"a program found it dead"});
    EXPECT_TRUE(mark.match(QString::fromUtf8(added.left(added.indexOf('\n')))).hasMatch())
        << "it begins with the mark";
    EXPECT_EQ(added.count("ready for connections"), 1);
}

// A program run outside scripts/run leaves a dead server alone, since nothing would stop one that it started.
TEST_F(PrivateServerRestart, WithoutAScriptInTheFolderTheServerIsNotStartedAgain)
{
    const auto clerk = newClerk();
    clerk->perform({"new 丁-1 1"});
    users.close();
    killServer();
    const QStringList told = clerk->perform({"save"});
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_EQ(told[0].section('\n', -1), DbError::lostServerText);
    EXPECT_FALSE(serverIsRunning());
}

// The last script to leave stops the server by the id in server.pid. An id of 0 there would signal the
// script's whole process group; it is refused, and the server is left running.
TEST_F(PrivateServerRestart, AServerPidThatNamesNoProcessIsNotSignalled)
{
    const QString processFile = folder->filePath("database/server.pid");
    const QByteArray kept = paths::readFile(processFile).value_or("");
    users.close();
    ASSERT_TRUE(paths::writeFile(processFile, "0\n"));
    const int status = script("join_server true; leave_server");
    ASSERT_TRUE(paths::writeFile(processFile, kept));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(serverIsRunning());
}

} // namespace
