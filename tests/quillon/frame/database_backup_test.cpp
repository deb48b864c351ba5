/*
 * Runs DatabaseBackup against a test database, against private servers that can be paused and with
 * shell scripts in place of the dump program, and checks the file, the progress, the error text
 * and what is left behind. run() yields the path of the finished file, or nothing and a reason in
 * errorText(). The tests share the connection sqlca(), the program folder and PATH, so connecting,
 * faking the dump and pausing the server have to come in the order shown. The last test needs no
 * server: it writes dump texts by hand and asks backup_files which of them a set comes from.
 */
#include "platform/core/clock.h"
#include "platform/core/ini.h"
#include "quillon/frame/backup_files.h"
#include "quillon/frame/database_backup.h"
#include "quillon/frame/set_restore.h"
#include "support/outcomes.h"
#include "support/private_server.h"
#include "support/program_folder.h"
#include "support/shop_test.h"
#include "support/side_program.h"
#include "support/test_database.h"
#include "support/virtual_display.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <gmock/gmock.h>

#include <csignal>
#include <sys/file.h>

namespace {

using Backup = ShopTest;

TEST_F(Backup, liesInTheFolderOfTheDayUnderTheConfiguredPath)
{
    // The folder is named after the current day, so the clock has to stand still for the expected
    // paths to hold.
    wallclock::freeze(QDateTime({2026, 3, 5}, {17, 30, 5}));
    const std::pair<QString, QString> cases[] = {
        {"", folder.path("backup/2026-03-05/")},
        {"备份\\", folder.path("备份/2026-03-05/")},
        {"/srv/备份", "/srv/备份/2026-03-05/"},
    };
    for (const auto &[configured, expected] : cases) {
        ini::write("config.ini", "boot", "bakpath", configured);
        // cleanPath takes off a trailing slash, and folderOfToday has to end in one, so it is put
        // back for the comparison.
        EXPECT_EQ(DatabaseBackup::folderOfToday(), QDir::cleanPath(expected) + '/');
    }
    // The clock is shared by the whole process, so the fixed day must not carry over into later
    // tests.
    wallclock::freeze({});
}

// A dump program of the test's own, in place of the real one, for as long as it lives.
class FakeDump
{
public:
    // Writes the script under the dump program's name into a folder of its own and puts that
    // folder in front of PATH. A search by name then finds the script first, while stat and sleep,
    // which the scripts call, are still found in the folders behind it.
    explicit FakeDump(const QByteArray &script) : m_path(qgetenv("PATH"))
    {
        const QString fake = m_programs.filePath("mariadb-dump");
        EXPECT_TRUE(paths::writeFile(fake, "#!/bin/sh\n" + script));
        // A file without the execute permission is passed over in a search of PATH, and the real
        // dump program would run instead.
        EXPECT_TRUE(QFile::setPermissions(fake, QFile::ReadOwner | QFile::ExeOwner));
        qputenv("PATH", QFile::encodeName(m_programs.path()) + ':' + m_path);
    }
    // The body runs before the members are destroyed, so PATH no longer names the folder when
    // m_programs deletes it.
    ~FakeDump() { qputenv("PATH", m_path); }

private:
    QTemporaryDir m_programs;
    QByteArray m_path;
};

// Lists hidden files too, so a login file whose name began with a dot would be noticed. A folder
// that does not exist gives an empty list, just like an empty one.
QStringList loginFiles()
{
    return QDir(paths::programFolder() + "/private").entryList(QDir::Files | QDir::Hidden);
}

TEST_F(Backup, reportsItsProgressAndLeavesNoPasswordBehind)
{
    QList<double> progress;
    DatabaseBackup backup;
    backup.onProgress = [&](const QString &text, double done) {
        EXPECT_TRUE(text.startsWith("备份数据到" + DatabaseBackup::folderOfToday()));
        progress << done;
    };
    const std::optional<QString> file = backup.run();
    ASSERT_TRUE(file) << backup.errorText().toStdString();
    // The dump program writes this line last, so a file that was cut short does not pass.
    EXPECT_TRUE(
        paths::readFile(*file).value_or("").trimmed().split('\n').last().startsWith("-- Dump completed"));
    // The last two values are read by index below. The last but one has to be above 0.9, so the
    // bar is nearly full before it reaches 1.
    ASSERT_GE(progress.size(), 3);
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_GT(progress[progress.size() - 2], 0.9);
    EXPECT_EQ(progress.last(), 1);
    EXPECT_EQ(loginFiles(), QStringList());
    EXPECT_TRUE(QDir(DatabaseBackup::folderOfToday()).entryList({"*.part"}).isEmpty());
}

// The dump says where its login lies and who may read it, and fails.
TEST_F(Backup, theDumpsLoginIsItsUsersAloneInAFolderOfTheProgram)
{
    // The script cuts the login file's path out of its first argument and prints the mode of the
    // file, the mode of its folder and the folder itself to the error output. Because it then
    // exits with 2, those words come back in errorText(): 600 lets only the owner read and write
    // the file, 700 lets only the owner into the folder.
    const FakeDump dump("f=${1#--defaults-file=}\n"
                        "echo \"$(stat -c %a \"$f\") $(stat -c %a \"${f%/*}\") ${f%/*}\" >&2\n"
                        "exit 2\n");
    DatabaseBackup backup;
    EXPECT_FALSE(backup.run());
    EXPECT_EQ(backup.errorText(), "备份没有完成：600 700 " + paths::programFolder() + "/private");
    EXPECT_EQ(loginFiles(), QStringList());
}

// The bar moves through a big table as its rows are written, not only from one table to the next.
TEST_F(Backup, movesAsTheRowsOfABigTableAreWritten)
{
    PrivateServer server;
    Transaction root;
    // Each row holds 40 hashes of 32 characters, 1280 bytes, so 40000 rows make about 51 MB and
    // keep the dump busy for a while. The numbers come from the server's sequence tables, and
    // analyze table brings its estimates of the table's size up to date before the backup starts.
    ASSERT_TRUE(
        root.connect(server.options()) && root.executeImmediate("create database big") &&
        root.executeImmediate("create table big.t (a int primary key, b text)") &&
        root.executeImmediate("insert into big.t select seq, repeat(md5(seq), 40) from big.seq_1_to_40000") &&
        root.executeImmediate("analyze table big.t") && isStored(root.commit()))
        << root.error().text.toStdString();
    ConnectOptions options = server.options();
    options.database = "big";
    ASSERT_TRUE(sqlca().connect(options));
    QList<double> progress;
    DatabaseBackup backup;
    backup.onProgress = [&](const QString &, double done) {
        // Equal values in a row are kept once, so the count below is one of steps of the bar and
        // not of calls.
        if (progress.isEmpty() || progress.last() != done)
            progress << done;
    };
    ASSERT_TRUE(backup.run()) << backup.errorText().toStdString();
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(progress.last(), 1);
    // The database has a single table, so a bar that moved only between tables could not stop
    // three times in this range.
    const auto within =
        std::ranges::count_if(progress, [](double done) { return done > 0.3 && done < 0.85; });
    EXPECT_GE(within, 3) << testing::PrintToString(progress);
}

// SideProgram finds this entry by its text, so the test that starts it has to use the same words.
// The database mysql comes with the server, so the process needs no set prepared for it.
const SideProgram::Entry backingUp("backs up until it is killed", [] {
    ConnectOptions options = testServerOptions();
    options.database = "mysql";
    if (!sqlca().connect(options))
        return EXIT_FAILURE;
    std::ignore = DatabaseBackup().run();
    return EXIT_SUCCESS;
});

// True once the process is gone or is a zombie that nobody has reaped yet. The program name in
// /proc/PID/stat is in parentheses and may itself contain one, so the state is looked for behind
// the last of them: in "123 (sleep) S 1" the letter two places on is S. A file that cannot be read
// counts as ended.
bool hasEnded(pid_t process)
{
    const QByteArray stat = paths::readFile(QString("/proc/%1/stat").arg(process)).value_or("");
    return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
}

// A program that is killed while its dump runs takes the dump with it; its next start removes the part file
// and the dump's login file.
TEST_F(Backup, aKilledProgramsDumpEndsWithItAndWhatItLeftGoesAtTheNextStart)
{
    const QString dumping = folder.path("dump.pid");
    // $$ is the number of the shell, and exec puts sleep in its place under the same number, so
    // the file names the very process that has to end.
    const FakeDump dump("echo $$ > '" + dumping.toUtf8() + "'\nexec sleep 600\n");
    const QDir today(DatabaseBackup::folderOfToday());
    // Declared outside the block, because the process is watched after the block's end has
    // destroyed the side program in the middle of its dump.
    pid_t dumpProcess = 0;
    {
        const VirtualDisplay display;
        const SideProgram program("backs up until it is killed", display, folder.path());
        // The newline is written last, so waiting for it keeps a half-written number from being
        // read.
        ASSERT_TRUE(
            VirtualDisplay::waitUntil([&] { return paths::readFile(dumping).value_or("").endsWith('\n'); }));
        dumpProcess = paths::readFile(dumping)->trimmed().toInt();
        ASSERT_GT(dumpProcess, 0);
        // Proves that there is something to remove; without these two checks the empty lists at
        // the end would say nothing.
        ASSERT_EQ(loginFiles().size(), 1);
        ASSERT_EQ(today.entryList({"*.sql.part"}).size(), 1);
    }
    const bool ended = VirtualDisplay::waitUntil([&] { return hasEnded(dumpProcess); }, 10'000);
    EXPECT_TRUE(ended) << "the dump outlived its program";
    // Keeps a dump that did outlive its program from sleeping on for the rest of its 600 seconds.
    if (!ended)
        ::kill(dumpProcess, SIGKILL);
    DatabaseBackup::removeLeftovers();
    EXPECT_EQ(loginFiles(), QStringList());
    EXPECT_EQ(today.entryList(QDir::Files), QStringList());
}

// What a program killed during its backup leaves goes at the next start; what a backup that is running
// holds stays, and so do finished backups.
TEST_F(Backup, theNextStartRemovesWhatAKilledBackupLeft)
{
    ASSERT_TRUE(QDir().mkpath(folder.path("private")) && QDir().mkpath(folder.path("backup/2026-03-04")));
    const QStringList left = {"private/login-a1b2c3.cnf", "backup/2026-03-04/xnvrn_1-120000.sql.part"};
    const QStringList kept = {"private/login-d4e5f6.cnf", "backup/2026-03-04/xnvrn_1-130000.sql.part",
                              "backup/2026-03-04/xnvrn_1-110000.sql"};
    for (const QString &name : left + kept)
        ASSERT_TRUE(paths::writeFile(folder.path(name), "[client]\n"));
    // Holds the files open until the test ends, since closing them would give up their locks
    // before removeLeftovers looks.
    std::vector<std::unique_ptr<QFile>> running;
    // Only the first two names, the login file and the part file, get a lock; the finished .sql
    // file has to stay without one.
    for (const QString &name : kept.mid(0, 2)) {
        running.push_back(std::make_unique<QFile>(folder.path(name)));
        ASSERT_TRUE(running.back()->open(QIODevice::ReadWrite));
        // An flock lock belongs to the opened file and not to the process, so another open of the
        // same file meets it even from within this test. LOCK_NB makes a lock that is already
        // taken fail here at once instead of waiting.
        ASSERT_EQ(flock(running.back()->handle(), LOCK_EX | LOCK_NB), 0);
    }
    DatabaseBackup::removeLeftovers();
    for (const QString &name : left)
        EXPECT_FALSE(QFile::exists(folder.path(name))) << qPrintable(name);
    for (const QString &name : kept)
        EXPECT_TRUE(QFile::exists(folder.path(name))) << qPrintable(name);
}

// A server that stops answering must not hold the exit for good.
TEST_F(Backup, failsWithinTheTimeLimitWhenTheServerStopsAnswering)
{
    PrivateServer server;
    Transaction root;
    ASSERT_TRUE(root.connect(server.options()) && root.executeImmediate("create database hung") &&
                root.executeImmediate("create table hung.t (a int)"));
    ConnectOptions options = server.options();
    options.database = "hung";
    // Keeps the wait for a silent server short; the same limit applies to the second half of the
    // test.
    options.silenceSeconds = 2;
    ASSERT_TRUE(sqlca().connect(options));
    // Paused only after connecting, so that it is the backup that meets the silence and not the
    // connection.
    server.pause();
    DatabaseBackup backup;
    const std::optional<QString> file = backup.run();
    // Has to come before the second half, which connects to the same server again.
    server.resume();
    EXPECT_FALSE(file);
    EXPECT_EQ(backup.errorText(), QString("备份没有完成：") + DbError::lostServerText);
    EXPECT_TRUE(QDir(DatabaseBackup::folderOfToday()).entryList(QDir::Files).isEmpty());

    // Stopped while the dump runs: the question whether a lock holds the dump finds no server either.
    const FakeDump silent("exec sleep 60\n");
    ASSERT_TRUE(sqlca().connect(options));
    // run() occupies this thread, so the timer can fire only because run() handles events while
    // the dump sleeps. The 300 ms leave time for the questions that come before the dump.
    QTimer::singleShot(300, [&] { server.pause(); });
    EXPECT_FALSE(backup.run());
    server.resume();
    EXPECT_EQ(backup.errorText(), QString("备份没有完成：") + DbError::lostServerText);
}

// A table that another user holds keeps the dump waiting: that is told as the lock that it is, with the
// table, within the time limit, and not as a lost server.
TEST_F(Backup, aTableHeldByAnotherUserIsToldAsALockNotAsALostServer)
{
    PrivateServer server;
    Transaction root;
    ASSERT_TRUE(root.connect(server.options()) && root.executeImmediate("create database held") &&
                root.executeImmediate("create table held.t (a int)") &&
                root.executeImmediate("insert into held.t values (1)") && isStored(root.commit()));
    ConnectOptions options = server.options();
    options.database = "held";
    options.silenceSeconds = 2;
    ASSERT_TRUE(sqlca().connect(options));
    // The lock belongs to root's connection, while the backup reads through others, so the dump
    // cannot get at the table until the unlock below.
    ASSERT_TRUE(root.executeImmediate("lock tables held.t write"));
    DatabaseBackup backup;
    const std::optional<QString> file = backup.run();
    ASSERT_TRUE(root.executeImmediate("unlock tables"));
    EXPECT_FALSE(file);
    EXPECT_THAT(backup.errorText().toStdString(),
                testing::StartsWith("备份没有完成：备份要读的表 t 被另一个用户或一个断开的连接占着"));
    // Part of the server's own description of the wait, which the message keeps beside the Chinese
    // text.
    EXPECT_THAT(backup.errorText().toStdString(), testing::HasSubstr("metadata lock"));
    EXPECT_TRUE(QDir(DatabaseBackup::folderOfToday()).entryList(QDir::Files).isEmpty());
}

// The dump program of a machine whose backup disk is full.
TEST_F(Backup, aFullDiskIsToldInChineseWithTheFolderAndTheToolsOwnWords)
{
    // Error 28 is ENOSPC, no space left on the device. No disk is really full here: the backup has
    // only this line and the exit code to go by.
    const FakeDump dump("echo 'mariadb-dump: Got errno 28 on write' >&2\nexit 2\n");
    DatabaseBackup backup;
    EXPECT_FALSE(backup.run());
    EXPECT_EQ(backup.errorText(), "备份没有完成：备份文件夹 " + DatabaseBackup::folderOfToday() +
                                      " 所在的磁盘已满。\nmariadb-dump: Got errno 28 on write");
    EXPECT_TRUE(QDir(DatabaseBackup::folderOfToday()).entryList(QDir::Files).isEmpty());
}

// A set that a restore is moving, or that one left half moved, is not written down as a backup of it.
TEST_F(Backup, isRefusedWhileTheSetIsBeingRestoredOrHalfRestored)
{
    const QString refused = "账套正在用备份恢复，或上次的恢复没有完成，没有备份。请等恢复结束后再备份。";
    const QString schema = sqlca().database();
    {
        // A named lock belongs to the connection that took it, so a second connection plays the
        // restore. get_lock with a wait of 0 answers 1 only if the lock was free, and the lock
        // goes with the connection at the end of the block.
        TestConnection restorer(options());
        ASSERT_EQ(restorer.value("select get_lock('" + set_restore::lockName(schema) + "', 0)").toInt(), 1);
        DatabaseBackup backup;
        EXPECT_FALSE(backup.run());
        EXPECT_EQ(backup.errorText(), refused);
    }
    // The lock is free again by now, so the table alone has to bring about the refusal, as after a
    // restore that broke off.
    run(QString("create table ") + set_restore::markTable + " (began datetime)");
    DatabaseBackup backup;
    EXPECT_FALSE(backup.run());
    EXPECT_EQ(backup.errorText(), refused);
    EXPECT_TRUE(QDir(DatabaseBackup::folderOfToday()).entryList(QDir::Files).isEmpty());
    // With the table gone the same object succeeds, so a refusal leaves nothing in it that would
    // stop a later run.
    run(QString("drop table ") + set_restore::markTable);
    EXPECT_TRUE(backup.run()) << backup.errorText().toStdString();
}

TEST_F(Backup, failsWithAReasonWithoutAConnection)
{
    // The backup works on the set that sqlca() is connected to, so ending this one connection is
    // enough.
    sqlca().disconnect();
    DatabaseBackup backup;
    EXPECT_FALSE(backup.run());
    EXPECT_EQ(backup.errorText(), "没有连接账套的数据库，无法备份");
}

// What a backup holds, its statements tell, however the dump laid them out over its lines, and a heading
// only where they bear it out; a set is restored from the newest backup of this release: one of the older
// release, or half-way through its upgrade, only where there is none, and then it is known for what it is.
TEST(BackupFiles, aSetComesFromTheNewestBackupOfThisReleaseWhateverFileSaysSo)
{
    const TempProgramFolder folder;
    // Gives the columns their order: in the rows below, the second value is the funcname.
    const QByteArray catalogue = "CREATE TABLE `pub_t_func` (\n  `funcid` int(11) NOT NULL,\n"
                                 "  `funcname` varchar(50) DEFAULT NULL,\n  `upid` int(11),\n"
                                 "  PRIMARY KEY (`funcid`)\n) ENGINE=InnoDB;\n";
    const QByteArray current = "INSERT INTO `pub_t_func` VALUES (2070005,'单位控制',207);\n";
    const QByteArray older = "INSERT INTO `pub_t_func` VALUES (2070006,'账套控制',207);\n";
    // This table outweighs everything else in a file: with it the release is HalfUpgraded, even
    // beside the current catalogue row and the current mark.
    const QByteArray journal = "CREATE TABLE `upgrade_journal` (\n  `seq` int(11) NOT NULL\n);\n";
    // The set's own mark, and one that an earlier build's catalogue would not bear out.
    const QByteArray marked = "CREATE TABLE `tabrel_release` (\n  `release_name` varchar(32) NOT NULL\n);\n"
                              "INSERT INTO `tabrel_release` VALUES\n('this release');\n";
    const QByteArray otherMark = "INSERT INTO `tabrel_release` VALUES ('a later release');\n";
    // This line tells how new a file is. whole.sql has no time in its name, yet with hour 10 it
    // comes before xn_1-090000.sql with hour 9.
    const auto done = [](int hour) {
        return QString("-- Dump completed on 2026-03-05 %1:00:00\n").arg(hour).toLatin1();
    };
    // Takes the heading from the program's own function, so the texts here follow any change to
    // it.
    const auto heading = [](backup_files::Release release, bool before) {
        return backup_files::heading("xn_1", release, before).toUtf8();
    };
    // What the dump program writes ahead of each database when it dumps several. The statements up
    // to the next such part belong to the database named here, so the catalogue of xn_2 says
    // nothing about xn_1.
    const auto part = [](const char *database) {
        return QByteArray("\n--\n-- Current Database: `") + database +
               "`\n--\n\nCREATE DATABASE /*!32312 IF NOT EXISTS*/ `" + database +
               "` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\n\nUSE `" + database + "`;\n";
    };
    // One statement with two rows, of which only the second, on a line of its own, shows this
    // release.
    const QByteArray onLinesOfTheirOwn = "INSERT INTO `pub_t_func` VALUES\n(2070001,'账户控制',207),\n"
                                         "(2070005,'单位控制',207);\n";
    // The text '单位控制' stands in a line comment, in a block comment, between doubled quotes inside
    // a longer name and in a row of another table. None of these is a funcname of pub_t_func, so
    // the file counts as Older.
    const QByteArray notTheName =
        "-- '单位控制'\n/* '单位控制' */\n"
        "INSERT INTO `pub_t_func` VALUES (2070006,'账套控制 ''单位控制''',207);\n"
        "INSERT INTO `pub_t_func` (`funcname`, `funcid`) VALUES ('账户控制', 2070001);\n"
        "INSERT INTO `other_tbl` VALUES ('单位控制');\n";
    using enum backup_files::Release;
    // Each case lists the files to write and what newestOf has to report for xn_1. The release
    // counts before the time: in the first case the current file of 8 o'clock wins over the older
    // one of 9. Between two current files the later wins, 8 over 7. A heading that says before an
    // upgrade is dropped when the rows are of this release, so beforeUpgrade is then false.
    const struct {
        const char *holds;
        QList<std::pair<QString, QByteArray>> files;
        QString chosen;
        backup_files::Release release;
        bool beforeUpgrade;
    } cases[] = {
        {"an older exit backup and the newer one before an upgrade",
         {{"xn_1-080000.sql", heading(Current, false) + catalogue + current + done(8)},
          {"xn_1-090000-before-upgrade.sql", heading(Older, true) + catalogue + older + done(9)}},
         "xn_1-080000.sql",
         Current,
         false},
        {"only the one before the upgrade",
         {{"xn_1-090000-before-upgrade.sql", heading(Older, true) + catalogue + older + done(9)}},
         "xn_1-090000-before-upgrade.sql",
         Older,
         true},
        {"a heading that its statements belie",
         {{"xn_1-090000-before-upgrade.sql", heading(Older, true) + catalogue + current + done(9)}},
         "xn_1-090000-before-upgrade.sql",
         Current,
         false},
        {"files of an earlier build, told by their catalogue",
         {{"xn_1-080000.sql", current + done(8)}, {"xn_1-090000.sql", older + done(9)}},
         "xn_1-080000.sql",
         Current,
         false},
        {"rows on the lines after VALUES, as the dump program writes them",
         {{"xn_1-080000.sql", catalogue + onLinesOfTheirOwn + done(8)},
          {"xn_1-070000.sql", heading(Current, false) + catalogue + current + done(7)}},
         "xn_1-080000.sql",
         Current,
         false},
        {"the marker's text in comments, inside another text and in another column only",
         {{"xn_1-080000.sql", catalogue + notTheName + done(8)}},
         "xn_1-080000.sql",
         Older,
         false},
        {"a whole backup whose part of the set is of the older release, another set's of this one",
         {{"whole.sql", part("xn_2") + catalogue + current + part("xn_1") + catalogue + older + done(10)},
          {"xn_1-090000-half-upgraded.sql", journal + current + done(9)}},
         "whole.sql",
         Older,
         false},
        {"a whole backup whose part of the set is of this release",
         {{"whole.sql", part("xn_0") + catalogue + older + part("xn_1") + catalogue + current + done(10)},
          {"xn_1-090000.sql", heading(Current, false) + catalogue + current + done(9)}},
         "whole.sql",
         Current,
         false},
        {"this release by its mark, whatever became of the catalogue's function",
         {{"xn_1-080000.sql", heading(Current, false) + catalogue + older + marked + done(8)},
          {"xn_1-070000.sql", heading(Current, false) + catalogue + current + done(7)}},
         "xn_1-080000.sql",
         Current,
         false},
        {"a mark that is not this release's",
         {{"xn_1-080000.sql", catalogue + older + otherMark + done(8)}},
         "xn_1-080000.sql",
         Older,
         false},
        {"half-way through an upgrade, by its journal, whatever its mark says",
         {{"xn_1-090000.sql", journal + current + marked + done(9)}},
         "xn_1-090000.sql",
         HalfUpgraded,
         false},
        {"half-way through an upgrade, by its journal",
         {{"xn_1-090000.sql", journal + current + done(9)}},
         "xn_1-090000.sql",
         HalfUpgraded,
         false},
    };
    for (const auto &[holds, files, chosen, release, beforeUpgrade] : cases) {
        SCOPED_TRACE(holds);
        // Files of the case before would otherwise compete for the newest backup.
        QDir(folder.path("backup")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder.path("backup/2026-03-05")));
        for (const auto &[name, text] : files)
            ASSERT_TRUE(paths::writeFile(folder.path("backup/2026-03-05/" + name), text));
        const std::optional<backup_files::Backup> found = backup_files::newestOf("xn_1");
        ASSERT_TRUE(found);
        EXPECT_EQ(QFileInfo(found->path).fileName(), chosen);
        EXPECT_EQ(found->release, release);
        EXPECT_EQ(found->beforeUpgrade, beforeUpgrade);
    }
}

} // namespace
