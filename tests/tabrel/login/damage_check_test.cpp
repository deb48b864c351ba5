// A set whose tables the private server's recovery after a crash has damaged is not opened for work: the
// choice of it checks every table, names the damage and offers the way out.

#include "context/context.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/db/server_action.h"
#include "platform/ui/data_view.h"
#include "platform/ui/window.h"
#include "quillon/frame/backup_files.h"
#include "quillon/frame/database_backup.h"
#include "quillon/frame/function_launcher.h"
#include "quillon/frame/set_restore.h"
#include "quillon/lists/dw_keysearch.h"
#include "support/central_schema.h"
#include "support/login_test.h"
#include "support/older_set.h"
#include "support/private_server.h"
#include "support/program_folder.h"
#include "support/restore_process.h"
#include "support/scripted.h"
#include "support/views.h"
#include "support/widgets.h"
#include "tabrel/account_sets/catalogue_files.h"
#include "tabrel/account_sets/f_generate_user.h"
#include "tabrel/install/installation.h"
#include "tabrel/install/installer.h"
#include "tabrel/install/private_server.h"
#include "tabrel/login/backup_restore.h"
#include "tabrel/login/damage_check.h"
#include "tabrel/login/w_database_list.h"
#include "tabrel/login/w_testuser_longin.h"
#include "tabrel/startup/f_regedit_odbc.h"
#include "tabrel/upgrade/f_autoupdate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <gmock/gmock.h>
#include <thread>

#include <csignal>
#include <unistd.h>

using namespace widgets;
using testing::HasSubstr;

namespace {

constexpr auto runBefore = "2026-03-05 08:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 100\n"
                           "2026-03-05 08:00:01 0 [Note] mariadbd: ready for connections.\n";
constexpr auto cleanStop = "2026-03-05 17:00:01 0 [Note] mariadbd: Shutdown complete\n";
constexpr auto thisRun = "2026-03-06 09:00:00 tabrel starts the server: a program found it dead\n"
                         "2026-03-06 09:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 300\n"
                         "2026-03-06 09:00:01 0 [Note] mariadbd: ready for connections.\n";
// A start after thisRun, which ended without stopping cleanly.
constexpr auto laterRun = "2026-03-07 08:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 500\n";
// The run that a program started during work, once it had found the server of thisRun gone.
constexpr auto restartedRun =
    "2026-03-06 10:00:00 tabrel starts the server: a program found it dead\n"
    "2026-03-06 10:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 400\n"
    "2026-03-06 10:00:00 0 [Note] InnoDB: Starting crash recovery from checkpoint\n"
    "2026-03-06 10:00:01 0 [Note] mariadbd: ready for connections.\n";

// The program folder of a private server: its socket and its log are where the program looks for them,
// in the folder "database" of the current folder.
class InTheFolder
{
public:
    InTheFolder(const TempProgramFolder &folder, const PrivateServer &server)
    {
        QDir().mkpath(folder.path("database"));
        QFile::link(server.socketPath(), folder.path("database/mysql.sock"));
        QDir::setCurrent(folder.path());
    }
    ~InTheFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous = QDir::currentPath();
};

class DamageAfterACrash : public testing::Test
{
protected:
    DamageAfterACrash()
    {
        resetContext();
        context().gs_account = CentralSchema::account;
        // As on a user's machine, the settings name no server.
        EXPECT_TRUE(installation::server.set(""));
        set = central.addAccountSet("总店");
        shop.run("insert into " + set + ".contacts_tbl (kh_bm, kh_mc) values ('01', '甲'), ('02', '乙')");
    }
    ~DamageAfterACrash() override
    {
        Transaction::setReopenCheck(nullptr);
        Transaction::setDamageWayOut(nullptr);
        widgets::destroyWindows();
        sqlca().disconnect();
        resetContext();
    }

    void writeLog(const QByteArray &log)
    {
        ASSERT_TRUE(paths::writeFile(folder.path("database/server.log"), log));
    }

    int checksMade()
    {
        return shop
            .value("select variable_value from information_schema.global_status"
                   " where variable_name = 'COM_CHECK'")
            .toInt();
    }

    int setTables()
    {
        return shop
            .value("select count(*) from information_schema.tables where table_schema in (?, ?)"
                   " and table_type = 'BASE TABLE'",
                   {central.name(), set})
            .toInt();
    }

    // Garbage over one page of the table's file while the server is stopped, as a recovery that went
    // wrong leaves it; page 3 is the root of the rows, page 4 that of the first secondary index.
    void damage(const QString &table, int page) { damageIn(set, table, page); }
    void damageIn(const QString &schema, const QString &table, int page)
    {
        const QString data = shop.value("select @@datadir").toText();
        // Its last pages written out, so that no recovery writes over the garbage; the test server's log
        // lies beside its data folder, and holds the stops of earlier damage.
        const QString log = QDir(data).filePath("../log");
        const auto stops = [&] { return paths::readFile(log).value_or("").count("Shutdown complete"); };
        const qsizetype before = stops();
        (void)shop.db().executeImmediate("shutdown");
        ASSERT_TRUE(widgets::waitUntil([&] { return stops() > before; }));
        server.kill();
        QFile file(QDir(data).filePath(schema + '/' + table + ".ibd"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(qint64(page) * 16384));
        ASSERT_EQ(file.write(QByteArray(16384, '\xa5')), 16384);
        file.close();
        server.start();
    }

    // As docs/backup.md writes it: every database in one file, the central schema first.
    QString writeWholeBackup(const QStringList &options = {})
    {
        const QString path = QDir(backup_files::folder()).filePath("tabrel-2026-03-05.sql");
        QDir().mkpath(backup_files::folder());
        QProcess dump;
        dump.setStandardOutputFile(path);
        dump.start("mariadb-dump",
                   QStringList{"--no-defaults", "--socket=" + server.socketPath(), "--user=root",
                               "--single-transaction", "--routines", "--triggers"} +
                       options + QStringList{"--databases", central.name(), set});
        EXPECT_TRUE(dump.waitForFinished(60'000) && dump.exitCode() == 0)
            << dump.readAllStandardError().data();
        return path;
    }

    // The set's own backup, as the classic frame writes it at its exit.
    QString writeSetBackup(const QString &of = {})
    {
        EXPECT_TRUE(connectToDatabase(of.isEmpty() ? set : of));
        DatabaseBackup backup;
        const std::optional<QString> written = backup.run();
        EXPECT_TRUE(written) << backup.errorText().toStdString();
        sqlca().disconnect();
        return written.value_or("");
    }

    // A set of the older release, upgraded as --upgrade does it, after its backup of the set as it was;
    // sqlca is left connected to it.
    QString upgradedSet()
    {
        EXPECT_EQ(catalogue_files::writeUpgradeFiles(central.db(), central.name(), folder.path()), QString());
        const QString older = "xn" + f_generate_user();
        shop.run("create database " + older + " character set utf8mb4 collate utf8mb4_general_ci");
        EXPECT_TRUE(connectToDatabase(older));
        ConnectOptions options = sqlca().connectOptions().value();
        options.commitTokens = false;
        Transaction olderRelease;
        EXPECT_TRUE(olderRelease.connect(options));
        EXPECT_EQ(older_set_fixture::fill(olderRelease, central.name()), QString());
        olderRelease.disconnect();
        const UpgradeResult upgraded = f_autoupdate();
        EXPECT_EQ(upgraded.outcome, UpgradeRun::Outcome::Upgraded) << upgradeMessage(upgraded).toStdString();
        return older;
    }

    // The databases into which restores have moved the set's tables.
    QStringList asideDatabases()
    {
        QStringList names;
        for (const ValueList &row : shop.rows("select schema_name from information_schema.schemata"
                                              " where schema_name like ? order by 1",
                                              {set + "\\_damaged\\_%"}))
            names << row.value(0).toText();
        return names;
    }

    int tablesIn(const QString &pattern)
    {
        return shop
            .value("select count(*) from information_schema.tables where table_schema like ?", {pattern})
            .toInt();
    }

    QString choose(std::function<void(w_database_list &)> action)
    {
        EXPECT_TRUE(connectToCentralSchema());
        widgets::inNextModal<w_database_list>(std::move(action));
        return windows::open(std::make_unique<w_database_list>()).result.text();
    }
    static void goOn(w_database_list &window) { clickButton(&window, "下一步"); }
    // 下一步, and the list closes whether or not the set opened.
    QString goOnAndClose()
    {
        return choose([](w_database_list &window) {
            goOn(window);
            window.close();
        });
    }

    PrivateServer server;
    TempProgramFolder folder;
    InTheFolder here{folder, server};
    CentralSchema central{server.options()};
    TestConnection shop{server.options()};
    ScriptedDialogs dialogs;
    QString set;
};

TEST_F(DamageAfterACrash, aCleanStopAsksNothingAndAnUncleanOneChecksEachSchemaOnce)
{
    writeLog(QByteArray(runBefore) + cleanStop + thisRun);
    EXPECT_EQ(choose(goOn), "Y");
    EXPECT_EQ(checksMade(), 0);
    EXPECT_EQ(sqlca().database(), set);

    writeLog(QByteArray(runBefore) + cleanStop + thisRun + laterRun);
    EXPECT_EQ(choose(goOn), "Y");
    const int tables = setTables();
    EXPECT_EQ(checksMade(), tables);
    // Found sound since this run of the server began, they are not checked again.
    EXPECT_EQ(choose(goOn), "Y");
    EXPECT_EQ(checksMade(), tables);
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

TEST_F(DamageAfterACrash, aDamagedSecondaryIndexIsRebuiltOnYesAndCheckedAgain)
{
    damage("contacts_tbl", 4);
    writeLog(QByteArray(runBefore) + thisRun);
    dialogs.answer(dialogs::Answer::No);
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(choose([&](w_database_list &window) {
                  goOn(window);
                  EXPECT_EQ(sqlca().database(), central.name());
                  goOn(window);
              }),
              "Y");
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 3);
    EXPECT_THAT(told[0].toStdString(),
                HasSubstr(("恢复时损坏了账套“总店”所用的表：\n" + set +
                           ".contacts_tbl：InnoDB: The B-tree of index kh_bm is corrupted.")
                              .toStdString()));
    EXPECT_THAT(told[0].toStdString(), HasSubstr("只有索引损坏，重建这些表即可修复。是否现在重建？"));
    EXPECT_EQ(told[1], "账套“总店”已损坏，暂时不能使用。");
    // The server has marked the index since, and says so.
    EXPECT_THAT(told[2].toStdString(),
                HasSubstr((set + ".contacts_tbl：InnoDB: Index kh_bm is marked as corrupted").toStdString()));
    EXPECT_THAT(told[2].toStdString(), HasSubstr("是否现在重建？"));
    EXPECT_EQ(shop.value("select count(*) from " + set + ".contacts_tbl where kh_bm = '02'").toInt(), 1);
    EXPECT_EQ(shop.rows("check table " + set + ".contacts_tbl extended").value(0).value(3), Value("OK"));
}

// Only damage that leaves the rows whole is offered a rebuild; a wording not known here is not taken for it.
TEST(DamageCheck, onlyASecondaryIndexIsTakenForDamageThatARebuildMends)
{
    const std::pair<const char *, bool> cases[] = {
        {"InnoDB: The B-tree of index kh_bm is corrupted.", true},
        {"InnoDB: Index kh_bm is marked as corrupted", true},
        {"Index 'made' contains 5 entries, should be 4.", true},
        {"InnoDB: The B-tree of index PRIMARY is corrupted.", false},
        {"Index 'GEN_CLUST_INDEX' contains 5 entries, should be 4.", false},
        {"InnoDB: Unpurged clustered index record in table `xnvrn_1`.`sh_detail_tbl`", false},
        {"Index for table 'sh_detail_tbl' is corrupt; try to repair it", false},
        {"Table `xnvrn_1`.`contacts_tbl` is corrupted. Please drop the table and recreate.", false},
    };
    for (const auto &[said, secondary] : cases)
        EXPECT_EQ(damage_check::isSecondaryIndexDamage(said), secondary) << said;
}

// A restore that ran out of room is told as a full disk, with the folder: the words of the client and of the
// server's log as they stand after a full disk, and some that only look like one.
TEST(DamageCheck, aFullDiskIsFoundWithItsFolderInTheClientsWordsOrTheServersLog)
{
    const QString data = "/shop/database/data";
    const struct {
        const char *said;
        const char *log;
        std::optional<QString> folder;
    } cases[] = {
        {"ERROR 1114 (HY000) at line 154: The table 'sh_detail_tbl' is full",
         "2026-12-30 21:00:01 12 [ERROR] InnoDB: Write to file ./xnvrn_1_restoring/sh_detail_tbl.ibd failed "
         "at "
         "offset 4194304, 1048576 bytes should have been written, only 0 were written. Operating system "
         "error "
         "number 28. Check that your OS and file system support files of this size.\n",
         data},
        {"ERROR 3 (HY000) at line 20: Error writing file '/var/tmp/MYa1b2' (Errcode: 28 \"No space left on "
         "device\")",
         "", "/var/tmp"},
        {"ERROR 1114 (HY000) at line 9: The table '#sql-temptable-1' is full",
         "2026-12-30 21:00:01 12 [Warning] mariadbd: Disk is full writing "
         "'/proc/self/cwd/#sql-temptable-1.MAI' "
         "(Errcode: 28 \"No space left on device\"). Waiting for someone to free space...\n",
         data},
        {"ERROR 1021 (HY000) at line 7: Disk full ('/shop/database/data/xnvrn_1_restoring/t.ibd'); waiting "
         "for "
         "someone to free some space... (errno: 28 \"No space left on device\")",
         "", data},
        // A table can be full for other reasons than the disk.
        {"ERROR 1114 (HY000) at line 154: The table 'sh_detail_tbl' is full", "", std::nullopt},
        {"ERROR 1064 (42000) at line 28: You have an error in your SQL syntax",
         "2026-12-30 21:00:01 12 [Note] InnoDB: page 28 of space 280\n", std::nullopt},
    };
    for (const auto &[said, log, folder] : cases)
        EXPECT_EQ(backup_restore::fullDiskFolder(said, log, data), folder) << said;
}

// Rows that may be lost come back from the newest backup of the set, which is named with its date.
TEST_F(DamageAfterACrash, aDamagedTableIsRestoredFromTheNewestBackupOnYes)
{
    ASSERT_TRUE(connectToDatabase(set));
    DatabaseBackup backup;
    const std::optional<QString> written = backup.run();
    ASSERT_TRUE(written) << backup.errorText().toStdString();
    const QString older = QFileInfo(*written).dir().filePath(set + "-080000.sql");
    ASSERT_TRUE(paths::writeFile(older, "-- Dump completed\n"));
    QFile stale(older);
    ASSERT_TRUE(
        stale.open(QIODevice::ReadWrite) &&
        stale.setFileTime(QFileInfo(*written).lastModified().addDays(-1), QFileDevice::FileModificationTime));
    stale.close();
    const QString away = folder.path("away");
    ASSERT_TRUE(QDir().rename(backup_files::folder(), away));
    sqlca().disconnect();
    shop.run("insert into " + set + ".contacts_tbl (kh_bm, kh_mc) values ('03', '丙')");
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + thisRun);

    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(choose([&](w_database_list &window) {
                  goOn(window);
                  ASSERT_TRUE(QDir().rename(away, backup_files::folder()));
                  goOn(window);
              }),
              "Y");
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 3) << told.join("\n--\n").toStdString();
    EXPECT_THAT(
        told[0].toStdString(),
        HasSubstr((set + ".contacts_tbl：Table `" + set + "`.`contacts_tbl` is corrupted.").toStdString()));
    EXPECT_THAT(told[0].toStdString(), HasSubstr(("备份文件夹 " + backup_files::folder() + " 中没有 " + set +
                                                  " 的完整备份，无法恢复。")
                                                     .toStdString()));
    const QString date = QFileInfo(*written).lastModified().toString("yyyy-MM-dd hh:mm");
    EXPECT_THAT(told[1].toStdString(),
                HasSubstr((set + "：" + *written + "（备份于 " + date + "）").toStdString()));
    EXPECT_THAT(told[1].toStdString(), HasSubstr("备份之后保存的单据需要重新录入。是否现在恢复？"));
    EXPECT_THAT(told[2].toStdString(), HasSubstr(("已用备份恢复：\n" + set + "：" + *written).toStdString()));
    EXPECT_EQ(shop.value("select group_concat(kh_bm order by kh_bm) from " + set + ".contacts_tbl"),
              Value("01,02"));
    // The tables replaced are kept beside, but for the one that the server could not open any more.
    const auto tablesIn = [&](const QString &pattern) {
        return shop
            .value("select count(*) from information_schema.tables where table_schema like ?", {pattern})
            .toInt();
    };
    EXPECT_EQ(tablesIn(set + "\\_damaged\\_%"), tablesIn(set) - 1);
    EXPECT_EQ(tablesIn(set + "\\_restoring"), 0);
}

// A backup's age is when its dump was made, as the file says: an older backup copied back in after a
// newer one has the newer file time, and is still not taken for the newest.
TEST_F(DamageAfterACrash, theNewestBackupIsTheOneWhoseDumpWasMadeLast)
{
    const QString older = writeSetBackup();
    // Its completion line says it was made a day before.
    QByteArray text = paths::readFile(older).value_or("");
    const qsizetype line = text.lastIndexOf("-- Dump completed on ");
    ASSERT_GE(line, 0);
    const QDateTime dayBefore = QDateTime::currentDateTime().addDays(-1);
    text.replace(line, text.indexOf('\n', line) - line,
                 ("-- Dump completed on " + dayBefore.toString("yyyy-MM-dd hh:mm:ss")).toLatin1());
    const QString copiedIn = QFileInfo(older).dir().filePath(set + "-080000.sql");
    ASSERT_TRUE(paths::writeFile(copiedIn, text) && QFile::remove(older));
    shop.run("insert into " + set + ".contacts_tbl (kh_bm, kh_mc) values ('03', '丙')");
    const QString newer = writeSetBackup();
    // The newer one was moved about and kept its old time; the older was copied in just now.
    QFile moved(newer);
    ASSERT_TRUE(moved.open(QIODevice::ReadWrite) &&
                moved.setFileTime(dayBefore.addDays(-1), QFileDevice::FileModificationTime));
    moved.close();
    shop.run("insert into " + set + ".contacts_tbl (kh_bm, kh_mc) values ('04', '丁')");
    // Two notes saved since the newer backup.
    shop.run("insert into " + set +
             ".vrn_main_tbl (bill_no, bill_date, kh_mc) values"
             " ('S001', '2026-03-06', '丁'), ('S002', '2026-03-06', '丁')");
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + thisRun);

    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(choose(goOn), "Y");
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    const QString made = QDateTime::currentDateTime().toString("yyyy-MM-dd");
    EXPECT_THAT(told[0].toStdString(), HasSubstr((set + "：" + newer + "（备份于 " + made).toStdString()));
    EXPECT_THAT(
        told[0].toStdString(),
        HasSubstr(("文件的时间是 " + dayBefore.addDays(-1).toString("yyyy-MM-dd hh:mm")).toStdString()));
    EXPECT_THAT(told[0].toStdString(), testing::Not(HasSubstr(copiedIn.toStdString())));
    EXPECT_EQ(shop.value("select group_concat(kh_bm order by kh_bm) from " + set + ".contacts_tbl"),
              Value("01,02,03"));
    EXPECT_THAT(
        told[1].toStdString(),
        HasSubstr(
            ("损坏前的账套中有 2 张送货单不在备份中，它们保存在数据库 " + set + "_damaged_").toStdString()));
}

// Which release a backup holds is read from its statements, however the dump program laid them out, and
// a heading is believed only where they bear it out.
TEST_F(DamageAfterACrash, aBackupOfThisReleaseIsKnownByItsStatementsWhateverWroteIt)
{
    const QString exit = writeSetBackup();
    const QByteArray written = paths::readFile(exit).value_or("");
    ASSERT_TRUE(written.startsWith("-- tabrel backup of"));
    const QByteArray body = written.mid(written.indexOf('\n') + 1);
    const QString older = upgradedSet();
    sqlca().disconnect();
    const QStringList before =
        QDir(DatabaseBackup::folderOfToday()).entryList({older + "-*-before-upgrade.sql"}, QDir::Files);
    ASSERT_EQ(before.size(), 1);
    const QByteArray olderSet = paths::readFile(DatabaseBackup::folderOfToday() + before[0]).value_or("");
    const QString kept = folder.path("kept");
    ASSERT_TRUE(QDir().rename(backup_files::folder(), kept));
    const QString own = QDir(DatabaseBackup::folderOfToday()).filePath(set + "-080000.sql");
    const QString ownOlder = QDir(DatabaseBackup::folderOfToday()).filePath(older + "-080000.sql");
    const struct {
        const char *what;
        std::function<QString()> write;
        QString database;
        backup_files::Release release;
        bool beforeUpgrade;
    } cases[] = {
        {"the exit's backup", [&] { return paths::writeFile(own, written) ? own : QString(); }, set,
         backup_files::Release::Current, false},
        {"without its heading", [&] { return paths::writeFile(own, body) ? own : QString(); }, set,
         backup_files::Release::Current, false},
        {"headed as the older release's",
         [&] {
             return paths::writeFile(
                        own, backup_files::heading(set, backup_files::Release::Older, true).toUtf8() + body)
                        ? own
                        : QString();
         },
         set, backup_files::Release::Current, false},
        {"the documented whole backup", [&] { return writeWholeBackup(); }, set,
         backup_files::Release::Current, false},
        {"a whole backup of one row to a statement, its columns named",
         [&] {
             return writeWholeBackup({"--skip-extended-insert", "--complete-insert"});
         },
         set, backup_files::Release::Current, false},
        {"the older set before its upgrade",
         [&] { return paths::writeFile(ownOlder, olderSet) ? ownOlder : QString(); }, older,
         backup_files::Release::Older, true},
        {"the older set without its heading",
         [&] {
             return paths::writeFile(ownOlder, olderSet.mid(olderSet.indexOf('\n') + 1)) ? ownOlder
                                                                                         : QString();
         },
         older, backup_files::Release::Older, false},
    };
    for (const auto &[what, write, database, release, beforeUpgrade] : cases) {
        SCOPED_TRACE(what);
        QDir(backup_files::folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(DatabaseBackup::folderOfToday()));
        const QString path = write();
        ASSERT_FALSE(path.isEmpty());
        const std::optional<backup_files::Backup> found = backup_files::newestOf(database);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->path, path);
        EXPECT_EQ(found->release, release);
        EXPECT_EQ(found->beforeUpgrade, beforeUpgrade);
    }
    QDir(backup_files::folder()).removeRecursively();
    ASSERT_TRUE(QDir().rename(kept, backup_files::folder()));
}

// The documented whole backup, newer than the exit's, is the one offered and restored, and nothing that it
// holds is told as lost.
TEST_F(DamageAfterACrash, theNewestWholeBackupIsOfferedOverAnOlderExitsBackup)
{
    const auto notes = [&](const QString &numbers) {
        for (const QString &number : numbers.split(','))
            shop.run("insert into " + set +
                         ".vrn_main_tbl (bill_no, bill_date, kh_mc) values (?, '2026-03-05', '甲')",
                     {number});
    };
    notes("S001,S002,S003");
    const QString exit = writeSetBackup();
    // Made the day before, as its last line says.
    QByteArray text = paths::readFile(exit).value_or("");
    const qsizetype line = text.lastIndexOf("-- Dump completed on ");
    ASSERT_GT(line, 0);
    text.replace(line, text.indexOf('\n', line) - line, "-- Dump completed on 2026-03-04  9:00:00");
    ASSERT_TRUE(paths::writeFile(exit, text));
    notes("S004,S005");
    const QString whole = writeWholeBackup();
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + thisRun);

    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(choose(goOn), "Y");
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), HasSubstr((set + "：" + whole + "（").toStdString()));
    EXPECT_THAT(told[0].toStdString(), testing::Not(HasSubstr("旧版本")));
    EXPECT_THAT(told[1].toStdString(), HasSubstr(("已用备份恢复：\n" + set + "：" + whole).toStdString()));
    EXPECT_THAT(told[1].toStdString(), testing::Not(HasSubstr("不在备份中")));
    EXPECT_EQ(shop.value("select count(*) from " + set + ".vrn_main_tbl").toInt(), 5);
}

// The program finds its server gone in the middle of work and starts it again: the set stays open, and
// what the recovery left is checked before the next statement, which goes on only where it is sound.
TEST_F(DamageAfterACrash, aRestartDuringWorkIsCheckedBeforeTheNextStatement)
{
    damage_check::checkAfterRestarts();
    writeLog(QByteArray(runBefore) + cleanStop + thisRun);
    ASSERT_EQ(choose(goOn), "Y");
    const QString read = "select group_concat(kh_bm order by kh_bm) from contacts_tbl";

    // Gone and back after a clean stop, as when the connection is merely lost: nothing is checked.
    server.kill();
    server.start();
    EXPECT_EQ(sqlca().selectRow(read)[0], Value("01,02"));
    EXPECT_EQ(checksMade(), 0);

    server.kill();
    server.start();
    writeLog(QByteArray(runBefore) + cleanStop + thisRun + restartedRun);
    EXPECT_EQ(sqlca().selectRow(read)[0], Value("01,02"));
    EXPECT_EQ(checksMade(), setTables());
    ASSERT_TRUE(sqlca().execute("insert into contacts_tbl (kh_bm, kh_mc) values ('03', '丙')"));
    ASSERT_TRUE(sqlca().commit().match([] { return true; }, [] { return false; }, [] { return false; }));
    EXPECT_EQ(checksMade(), setTables());
    EXPECT_EQ(dialogs.texts(), QStringList{});

    // The administrator's connection of a restore works in no set, which a box would have to name: it
    // opens again without a check.
    Transaction root;
    ASSERT_TRUE(root.connect({.host = private_server::socket, .user = "root"}));
    server.kill();
    server.start();
    writeLog(QByteArray(runBefore) + cleanStop + thisRun + restartedRun +
             QByteArray(restartedRun).replace("10:00", "11:00").replace("process 400", "process 600"));
    EXPECT_EQ(root.selectRow("select 1")[0], Value(1));
    EXPECT_EQ(checksMade(), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

// Damage that is not mended ends the work in the set: the statement is refused, every window closes, and
// the set is checked again at its next choice, though the server has been stopped cleanly since.
TEST_F(DamageAfterACrash, aSetDamagedDuringWorkIsRefusedAndCheckedAgainAtItsNextChoice)
{
    damage_check::checkAfterRestarts();
    writeLog(QByteArray(runBefore) + cleanStop + thisRun);
    ASSERT_EQ(choose(goOn), "Y");
    windows::open(std::make_unique<Window>());
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + cleanStop + thisRun + restartedRun);

    EXPECT_FALSE(sqlca().execute("insert into contacts_tbl (kh_bm, kh_mc) values ('03', '丙')"));
    EXPECT_EQ(sqlca().error().code, DbError::untrusted);
    EXPECT_EQ(sqlca().error().text, "账套“总店”已损坏，暂时不能使用。");
    EXPECT_TRUE(windows::all().isEmpty()) << "a window of the damaged set stays open";
    const QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_THAT(
        told[0].toStdString(),
        HasSubstr((set + ".contacts_tbl：Table `" + set + "`.`contacts_tbl` is corrupted.").toStdString()));
    EXPECT_THAT(told[0].toStdString(),
                HasSubstr(("中没有 " + set + " 的完整备份，无法恢复。").toStdString()));
    EXPECT_THAT(told[0].toStdString(),
                HasSubstr("账套“总店”已损坏，暂时不能使用，程序将关闭。再次进入系统、选择它时可以修复。"));
    // Refused from now on without another check or box.
    const int checks = checksMade();
    EXPECT_FALSE(sqlca().selectRow("select count(*) from pub_t_func").ok());
    EXPECT_EQ(checksMade(), checks);
    EXPECT_EQ(dialogs.texts(), QStringList{});

    writeLog(QByteArray(runBefore) + cleanStop + thisRun + restartedRun + cleanStop +
             "2026-03-07 08:00:00 0 [Note] Starting MariaDB 10.11.19-MariaDB as process 500\n");
    EXPECT_EQ(choose([&](w_database_list &window) {
                  goOn(window);
                  EXPECT_EQ(sqlca().database(), central.name());
                  window.close();
              }),
              "");
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_THAT(dialogs.texts()[0].toStdString(), HasSubstr("账套“总店”已损坏，暂时不能使用。"));
}

// A function opened as the server comes back damaged shows the check's box alone: the refusal that follows
// it is the one that has been told.
TEST_F(DamageAfterACrash, aFunctionOpenedAsTheCheckFindsDamageTellsItOnce)
{
    damage_check::checkAfterRestarts();
    writeLog(QByteArray(runBefore) + cleanStop + thisRun);
    ASSERT_EQ(choose(goOn), "Y");
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + cleanStop + thisRun + restartedRun);
    {
        const server_action::Scope click;
        FunctionLauncher launcher;
        launcher.ib_notice = true;
        EXPECT_FALSE(launcher.prepare(206002, FunctionLauncher::Parameter::AsStored));
    }
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), HasSubstr("账套“总店”已损坏，暂时不能使用，程序将关闭。"));
    // As the program ends then: the central schema's connection comes back at the next start.
    sqlca().disconnect();
    EXPECT_TRUE(central.db().connect(central.options()));
}

// A crash, then a start that is closed at the choice of a set and a clean stop, then a start that goes on:
// the check that the crash made due is still made.
TEST_F(DamageAfterACrash, aCheckThatACrashMadeDueStaysDueThroughCleanStartsAndStops)
{
    writeLog(QByteArray(runBefore) + thisRun);
    damage_check::recordUncleanEnds();
    writeLog(QByteArray(runBefore) + thisRun + cleanStop + laterRun);
    damage_check::recordUncleanEnds();
    EXPECT_EQ(checksMade(), 0);
    EXPECT_EQ(choose(goOn), "Y");
    EXPECT_EQ(checksMade(), setTables());
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

// The whole backup names the set far down the file, after the central schema; only the set's part of it is
// loaded, apart, and switched in.
TEST_F(DamageAfterACrash, theDocumentedWholeBackupRestoresTheSetThatStandsLastInIt)
{
    // A set's triggers come with its tables.
    ConnectOptions inSet = server.options();
    inSet.database = set;
    TestConnection(inSet).run("create trigger named before insert on contacts_tbl for each row"
                              " set new.kh_mc = concat(new.kh_mc, '店')");
    const QString backup = writeWholeBackup();
    const qsizetype named =
        paths::readFile(backup).value_or("").indexOf("-- Current Database: `" + set.toUtf8());
    ASSERT_GT(named, 64 * 1024);
    shop.run("insert into " + set + ".contacts_tbl (kh_bm, kh_mc) values ('03', '丙')");
    shop.run("insert into " + central.name() + ".ver_tbl values ('9.99')");
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + thisRun);

    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(choose(goOn), "Y");
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    const QString date = QFileInfo(backup).lastModified().toString("yyyy-MM-dd hh:mm");
    EXPECT_THAT(told[0].toStdString(),
                HasSubstr((set + "：" + backup + "（备份于 " + date + "）").toStdString()));
    EXPECT_THAT(told[1].toStdString(), HasSubstr(("已用备份恢复：\n" + set + "：" + backup).toStdString()));
    EXPECT_EQ(shop.value("select group_concat(kh_bm order by kh_bm) from " + set + ".contacts_tbl"),
              Value("01,02"));
    EXPECT_EQ(shop.value("select count(*) from " + central.name() + ".ver_tbl where ver_no = '9.99'").toInt(),
              1);
    EXPECT_EQ(tablesIn(set + "\\_restoring"), 0);
    shop.run("insert into " + set + ".contacts_tbl (kh_bm, kh_mc) values ('04', '丁')");
    EXPECT_EQ(shop.value("select kh_mc from " + set + ".contacts_tbl where kh_bm = '04'"), Value("丁店"));
}

// A statement of a whole backup that the client refuses is named by its line in the file, though the
// client was fed the set's part only.
TEST_F(DamageAfterACrash, aRefusedStatementOfAWholeBackupIsNamedByItsLineInTheFile)
{
    const QString backup = writeWholeBackup();
    QByteArray text = paths::readFile(backup).value_or("");
    const qsizetype section = text.indexOf("-- Current Database: `" + set.toUtf8() + "`");
    ASSERT_GT(section, 0);
    const qsizetype at = text.indexOf("\nINSERT INTO ", section) + 1;
    ASSERT_GT(at, section);
    text.insert(at, "THIS IS NO STATEMENT;\n");
    const int line = int(text.left(at).count('\n')) + 1;
    ASSERT_TRUE(paths::writeFile(backup, text));
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + thisRun);
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(goOnAndClose(), "");
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[1].toStdString(), HasSubstr("ERROR 1064"));
    EXPECT_THAT(
        told[1].toStdString(),
        HasSubstr(("出错的是备份文件 " + backup + " 的第 " + QString::number(line) + " 行").toStdString()));
}

// The client's child processes, whichever program started them.
void killClients()
{
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        const QByteArray stat = paths::readFile("/proc/" + entry + "/stat").value_or("");
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0 || !stat.contains("(mariadb)"))
            continue;
        if (stat.mid(close + 2).split(' ').value(1).toInt() == getpid())
            ::kill(entry.toInt(), SIGKILL);
    }
}

// A restore that does not end well leaves the damaged set as it was and marked: the next choice says so and
// opens it only once a restore has ended well.
TEST_F(DamageAfterACrash, aRestoreCutOffLeavesTheSetUntouchedAndTheNextChoiceSaysSo)
{
    const QString good = writeSetBackup();
    const QByteArray dump = paths::readFile(good).value_or("");
    const qsizetype middle = dump.indexOf("\nINSERT INTO ");
    ASSERT_GT(middle, 0);
    const QString bad = QFileInfo(good).dir().filePath(set + "-235959.sql");
    struct Case {
        const char *cut;
        QByteArray file;
        const char *said;
    };
    const Case cases[] = {
        {"a bad statement", dump.left(middle) + "\nTHIS IS NO STATEMENT;" + dump.mid(middle), "ERROR 1064"},
        {"a killed client",
         dump.left(middle) + '\n' + QByteArray("DO 0;\n").repeated(400'000) + dump.mid(middle),
         "数据库的客户程序没有完成恢复"},
    };
    damage("contacts_tbl", 3);
    const int tables = tablesIn(set);
    for (const Case &given : cases) {
        SCOPED_TRACE(given.cut);
        ASSERT_TRUE(paths::writeFile(bad, given.file));
        writeLog(QByteArray(runBefore) + thisRun);
        QTimer killer;
        QObject::connect(&killer, &QTimer::timeout, killClients);
        if (QByteArray(given.cut) == "a killed client")
            killer.start(50);
        dialogs.answer(dialogs::Answer::Yes);
        EXPECT_EQ(goOnAndClose(), "");
        killer.stop();
        QStringList told = dialogs.takeTexts();
        ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
        EXPECT_THAT(told[1].toStdString(), HasSubstr(("恢复 " + set + " 失败：").toStdString()));
        EXPECT_THAT(told[1].toStdString(), HasSubstr(given.said));
        EXPECT_THAT(told[1].toStdString(), HasSubstr((set + " 中的表没有改动。").toStdString()));
        EXPECT_EQ(tablesIn(set), tables);
        EXPECT_EQ(tablesIn(set + "\\_restoring"), 0);
        EXPECT_EQ(shop.rows("check table " + set + ".contacts_tbl").last().value(3), Value("Corrupt"));
    }

    // As a program killed during the load leaves it: part of the backup loaded apart.
    shop.run("create database " + set + "_restoring");
    shop.run("create table " + set + "_restoring.contacts_tbl (kh_bm varchar(20))");
    ASSERT_TRUE(QFile::remove(bad));
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(choose(goOn), "Y");
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), HasSubstr(("上次用备份恢复 " + set + " 没有完成").toStdString()));
    EXPECT_THAT(told[1].toStdString(), HasSubstr(("已用备份恢复：\n" + set + "：" + good).toStdString()));
    EXPECT_EQ(shop.value("select group_concat(kh_bm order by kh_bm) from " + set + ".contacts_tbl"),
              Value("01,02"));
    EXPECT_EQ(tablesIn(set), tables);
}

// A restore cut off while the damaged tables move aside, and made again, keeps all that they held in the
// one database that the first began; the boxes name it, and every other database on the server is a set
// of the list or the central schema.
TEST_F(DamageAfterACrash, aRestoreCutWhileTheTablesMoveAsideKeepsThemInOnePlace)
{
    writeSetBackup();
    shop.run("insert into " + set + ".contacts_tbl (kh_bm, kh_mc) values ('03', '丙')");
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + thisRun);
    const int tables = tablesIn(set);
    const QString last =
        shop.value("select max(table_name) from information_schema.tables where table_schema = ?", {set})
            .toText();
    // A file of the last table's name, left where the restore moves the damaged tables, stops the move at
    // that table, which is kept where it is. The file is put there as soon as the database that the
    // restore makes for them appears, long before the last table's turn.
    wallclock::freeze(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
    const QString first = set + "_damaged_20260306100000";
    const QString stray = QDir(shop.value("select @@datadir").toText()).filePath(first + '/' + last + ".ibd");
    std::atomic<bool> stop = false;
    std::thread leaver([&] {
        while (!stop && !QFileInfo(stray).dir().exists())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!stop)
            (void)paths::writeFile(stray, QByteArray(65536, '\0'));
    });
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(goOnAndClose(), "");
    stop = true;
    leaver.join();
    ASSERT_TRUE(QFile::exists(stray));
    QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    const auto aside = [&] { return asideDatabases(); };
    ASSERT_EQ(aside().size(), 1);
    EXPECT_THAT(told[1].toStdString(), HasSubstr(("已移走的表在数据库 " + aside()[0] + " 中").toStdString()));
    EXPECT_GT(tablesIn(first), 1);
    const auto standing = [&] {
        return shop.value("select group_concat(table_name order by table_name) from information_schema.tables"
                          " where table_schema = ?",
                          {set});
    };
    // The set says that its restore has begun.
    const Value halfRestored = standing();
    QStringList marked{last, set_restore::markTable};
    marked.sort();
    EXPECT_EQ(halfRestored, Value(marked.join(',')));
    // The next start's install, a sign-in and an upgrade leave it as it is.
    Installer(server.options()).completeAccountSets();
    EXPECT_EQ(standing(), halfRestored);
    ASSERT_TRUE(connectToDatabase(set));
    EXPECT_EQ(f_autoupdate().outcome, UpgradeRun::Outcome::Failed);
    sqlca().disconnect();
    EXPECT_EQ(standing(), halfRestored);
    ASSERT_TRUE(QFile::remove(stray));
    wallclock::freeze(QDateTime(QDate(2026, 3, 6), QTime(10, 5)));

    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(choose(goOn), "Y");
    told += dialogs.takeTexts();
    ASSERT_EQ(told.size(), 4) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[2].toStdString(),
                HasSubstr(("上次没有完成的恢复已把 " + set + " 的一些表移到数据库 " + first).toStdString()));
    EXPECT_THAT(told[3].toStdString(),
                HasSubstr(("损坏的表保存在数据库 " + aside()[0] + " 中").toStdString()));
    ASSERT_EQ(aside().size(), 1);
    // All but the table that the server could not open, which was dropped.
    EXPECT_EQ(tablesIn(aside()[0]), tables - 1);
    EXPECT_EQ(tablesIn(set), tables);
    EXPECT_EQ(shop.value("select group_concat(kh_bm order by kh_bm) from " + set + ".contacts_tbl"),
              Value("01,02"));
    for (const ValueList &row :
         shop.rows("select schema_name from information_schema.schemata where schema_name"
                   " not in ('mysql', 'information_schema', 'performance_schema', 'sys')")) {
        const QString database = row.value(0).toText();
        const bool listed =
            database == central.name() || shop.value("select count(*) from " + central.name() +
                                                         ".user_database_tbl where database_name = ?",
                                                     {database})
                                                  .toInt() > 0;
        EXPECT_TRUE(listed || told.join('\n').contains(database)) << database.toStdString();
    }
    wallclock::freeze(std::nullopt);
}

// A program killed while the box at the end of a restore is open leaves nothing of that restore behind:
// the next restore of the set asks about the database that it then uses, and its box counts and names the
// notes that it set aside there, not those of the first.
TEST_F(DamageAfterACrash, aRestoreKilledAtItsEndBoxLeavesTheNextOneItsOwnRecord)
{
    writeSetBackup();
    const auto note = [&](const char *number) {
        shop.run("insert into " + set +
                     ".vrn_main_tbl (bill_no, bill_date, kh_mc) values (?, '2026-03-06', '甲')",
                 {number});
    };
    note("S1");
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + thisRun);
    {
        RestoreProcess first(folder.path(), set, "总店");
        const QString box = first.awaitEndBox();
        EXPECT_THAT(box.toStdString(), HasSubstr("损坏前的账套中有 1 张送货单不在备份中"));
        first.kill();
    }
    EXPECT_EQ(shop.value("select count(*) from " + set + ".vrn_main_tbl"), Value(0));

    note("S2");
    note("S3");
    damageIn(set, "contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + thisRun + laterRun);
    const QStringList first = asideDatabases();
    ASSERT_EQ(first.size(), 1);
    ASSERT_TRUE(connectToDatabase(set));
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(damage_check::admit("总店"));
    const QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    QStringList made = asideDatabases();
    made.removeAll(first[0]);
    ASSERT_EQ(made.size(), 1);
    const QString aside = made[0];
    // What went there is this restore's: the set's tables, with the two notes saved since the first.
    EXPECT_EQ(tablesIn(aside), tablesIn(set) - 1);
    const Value setAside =
        shop.value("select count(*) from " + aside + ".vrn_main_tbl a where not exists (select 1 from " +
                   set + ".vrn_main_tbl r where r.bill_no = a.bill_no)");
    EXPECT_EQ(setAside, Value(2));
    EXPECT_THAT(told[1].toStdString(), HasSubstr(("损坏的表保存在数据库 " + aside + " 中").toStdString()));
    EXPECT_THAT(
        told[1].toStdString(),
        HasSubstr(QString("损坏前的账套中有 %1 张送货单不在备份中，它们保存在数据库 %2 的 vrn_main_tbl 中。")
                      .arg(setAside.toInteger())
                      .arg(aside)
                      .toStdString()));
    EXPECT_FALSE(told[1].contains(first[0])) << told[1].toStdString();
    // The question named that database, and no earlier restore.
    EXPECT_THAT(told[0].toStdString(),
                HasSubstr(("恢复时把 " + set + " 中现有的表移到数据库 " + aside + " 中。").toStdString()));
    EXPECT_FALSE(told[0].contains(first[0])) << told[0].toStdString();
    sqlca().disconnect();
}

// While another program restores the set, a second one is refused with why and changes nothing; once the
// first has ended, the second restores it.
TEST_F(DamageAfterACrash, oneRestoreOfASetRunsAtATime)
{
    writeSetBackup();
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + thisRun);
    const int tables = tablesIn(set);
    // The other program's connection, holding the set's turn.
    TestConnection other{server.options()};
    ASSERT_EQ(other.value("select get_lock(?, 0)", {"tabrel restore of " + set}), Value(1));
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(goOnAndClose(), "");
    QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[1].toStdString(), HasSubstr(("另一个程序正在用备份恢复 " + set).toStdString()));
    EXPECT_EQ(tablesIn(set), tables);
    EXPECT_EQ(tablesIn(set + "\\_%"), 0);
    // Once the other has begun to move the tables, the set says so: a choice meanwhile is told that the
    // restore is under way, not that it did not end, and is offered nothing.
    shop.run("create table " + set + "." + set_restore::markTable + " (began datetime)");
    EXPECT_EQ(goOnAndClose(), "");
    told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_EQ(told[0], "另一个程序正在用备份恢复 " + set +
                           "，恢复结束之前账套“总店”不能使用。请等那次恢复结束后再选择。");
    EXPECT_EQ(tablesIn(set), tables + 1);

    // Cut off, it is offered as a restore that did not end, and this one ends it.
    ASSERT_EQ(other.value("select release_lock(?)", {"tabrel restore of " + set}), Value(1));
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(choose(goOn), "Y");
    told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), HasSubstr(("上次用备份恢复 " + set + " 没有完成").toStdString()));
    EXPECT_THAT(told[1].toStdString(), HasSubstr("已用备份恢复"));
    EXPECT_EQ(tablesIn(set), tables);
    EXPECT_EQ(shop.value("select group_concat(kh_bm order by kh_bm) from " + set + ".contacts_tbl"),
              Value("01,02"));
}

// A restore that was cut off after its tables had come in is made again, though the set checks sound.
TEST_F(DamageAfterACrash, aSetWhoseRestoreDidNotEndIsRestoredAgainThoughItChecksSound)
{
    const QString good = writeSetBackup();
    shop.run("insert into " + set + ".contacts_tbl (kh_bm, kh_mc) values ('03', '丙')");
    writeLog(QByteArray(runBefore) + cleanStop + thisRun);
    ASSERT_TRUE(paths::writeFile(good, paths::readFile(good).value_or("") +
                                           "THIS IS NO STATEMENT;\n-- Dump completed\n"));
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + cleanStop + thisRun + laterRun);
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(goOnAndClose(), "");
    ASSERT_EQ(dialogs.takeTexts().size(), 2);
    // Mended by hand meanwhile, as docs/backup.md says.
    shop.run("drop table " + set + ".contacts_tbl");
    shop.run("create table " + set + ".contacts_tbl like " + central.name() + ".contacts_tbl");
    dialogs.answer(dialogs::Answer::No);
    EXPECT_EQ(goOnAndClose(), "");
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), HasSubstr(("上次用备份恢复 " + set + " 没有完成").toStdString()));
    EXPECT_EQ(told[1], "账套“总店”已损坏，暂时不能使用。");
}

// The accounts are read from the central schema: after a crash it is checked before the sign-in reads it,
// and restored from the whole backup, which leaves the sets in it alone.
TEST_F(DamageAfterACrash, aDamagedCentralTableIsFoundAtTheSignInAndRestored)
{
    const QString backup = writeWholeBackup();
    // A set made after the backup, which the restored list would lack.
    const QString later = central.addAccountSet("分店");
    const QString away = folder.path("away");
    ASSERT_TRUE(QDir().rename(backup_files::folder(), away));
    shop.run("insert into " + set + ".contacts_tbl (kh_bm, kh_mc) values ('03', '丙')");
    damageIn(central.name(), "user_tbl", 3);
    writeLog(QByteArray(runBefore) + thisRun);
    context().gs_account.clear();
    windows::open(std::make_unique<w_testuser_longin>());
    EXPECT_TRUE(context().gs_account.isEmpty());
    QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), HasSubstr((central.name() + ".user_tbl：").toStdString()));
    EXPECT_THAT(told[0].toStdString(), HasSubstr(("中没有 " + central.name() + " 的完整备份").toStdString()));
    EXPECT_THAT(told[0].toStdString(),
                HasSubstr(("数据库“" + central.name() + "”已损坏，暂时不能使用。").toStdString()));

    ASSERT_TRUE(QDir().rename(away, backup_files::folder()));
    dialogs.answer(dialogs::Answer::Yes);
    bool formShown = false;
    widgets::inNextModal<w_testuser_longin>([&](w_testuser_longin &window) {
        formShown = widgets::waitUntil([&] { return window.dw_logon->rowCount() == 1; });
        window.close();
    });
    windows::open(std::make_unique<w_testuser_longin>());
    EXPECT_TRUE(formShown);
    told = dialogs.texts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(),
                HasSubstr("备份之后建立的账套，数据库还在服务器上的，恢复后会再次列入账套选择。"));
    EXPECT_THAT(told[1].toStdString(),
                HasSubstr(("已用备份恢复：\n" + central.name() + "：" + backup).toStdString()));
    EXPECT_THAT(told[1].toStdString(),
                HasSubstr(("账套“分店”（数据库 " + later + "）在备份之后建立，已再次列入").toStdString()));
    EXPECT_EQ(shop.value("select group_concat(zt_mc order by zt_mc) from " + central.name() +
                             ".user_database_tbl where database_name in (?, ?)",
                         {set, later}),
              Value("分店,总店"));
    EXPECT_GT(shop.value("select count(*) from " + central.name() + ".user_tbl").toInt(), 0);
    EXPECT_EQ(shop.value("select group_concat(kh_bm order by kh_bm) from " + set + ".contacts_tbl"),
              Value("01,02,03"));
}

// After a clean stop nothing is checked, and the sign-in meets the damage itself: it is told in the
// program's words with the way out, which the next start gives.
TEST_F(DamageAfterACrash, damageMetAfterACleanStopIsToldWithTheWayOutThatTheNextStartGives)
{
    damage_check::checkAfterRestarts();
    damageIn(central.name(), "user_tbl", 3);
    writeLog(QByteArray(runBefore) + cleanStop + thisRun);
    context().gs_account.clear();
    widgets::inNextModal<w_testuser_longin>([&](w_testuser_longin &window) {
        ASSERT_TRUE(waitUntil([&] { return window.dw_logon->rowCount() == 1; }));
        views::click(*window.dw_logon, 1, "userid");
        retype(QString(CentralSchema::account) + '\n');
        retype(QString(CentralSchema::password) + '\n');
        window.close();
    });
    windows::open(std::make_unique<w_testuser_longin>());
    EXPECT_TRUE(context().gs_account.isEmpty());
    EXPECT_EQ(checksMade(), 0);
    QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(),
                HasSubstr(("数据库 " + central.name() +
                           " 的表 user_tbl 已损坏。\n退出系统后再次进入时，程序会先检查 " + central.name() +
                           " 的所有表，并提供修复")
                              .toStdString()));
    EXPECT_THAT(told[0].toStdString(), HasSubstr("用最新的备份恢复"));
    EXPECT_THAT(told[0].toStdString(),
                HasSubstr(("（数据库服务器的原话：Table `" + central.name() + "`.`user_tbl` is corrupted.）")
                              .toStdString()));
    EXPECT_THAT(told[0].toStdString(), testing::Not(HasSubstr("drop")));

    // The next start checks the central schema before it reads it, and offers the restore.
    windows::open(std::make_unique<w_testuser_longin>());
    EXPECT_EQ(checksMade(), tablesIn(central.name()));
    told = dialogs.texts();
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), HasSubstr((central.name() + ".user_tbl：").toStdString()));
    EXPECT_THAT(told[0].toStdString(), HasSubstr(("中没有 " + central.name() + " 的完整备份").toStdString()));
}

// A restore of an upgraded set takes a backup of this release. Where the only one is that of the set as it
// was before its upgrade, the question says what restoring it undoes and that an upgrade must follow, and
// the end says that the set is of the older release again.
TEST_F(DamageAfterACrash, anUpgradedSetIsRestoredFromABackupOfThisReleaseOrToldThatTheOnlyOneIsOlder)
{
    const QString upgraded = upgradedSet();
    const QStringList written =
        QDir(DatabaseBackup::folderOfToday()).entryList({upgraded + "-*-before-upgrade.sql"}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    const QString beforeUpgrade = DatabaseBackup::folderOfToday() + written[0];
    shop.run("insert into " + upgraded + ".contacts_tbl (kh_bm, kh_mc) values ('K9', '升级后的客户')");
    // Its catalogue is the administrator's to edit: the set and its backups are known by the program's mark.
    shop.run("delete from " + upgraded + ".pub_t_func where funcname = ?",
             {QString(backup_files::releaseMarker)});
    const QString exitBackup = writeSetBackup(upgraded);
    const auto customers = [&] {
        return shop.value("select count(*) from " + upgraded + ".contacts_tbl where kh_bm = 'K9'").toInt();
    };
    const auto oldBills = [&] {
        return tablesIn(upgraded) > 0
                   ? shop.value("select count(*) from information_schema.tables where table_schema = ?"
                                " and table_name = 'old_bill_tbl'",
                                {upgraded})
                         .toInt()
                   : 0;
    };
    const struct {
        const char *backups;
        QString chosen;
        bool older;
    } cases[] = {
        {"a later backup too", exitBackup, false},
        {"only the one before the upgrade", beforeUpgrade, true},
    };
    // Both restores within one second: the second sets the damaged tables aside in a database of its own.
    wallclock::freeze(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
    for (const auto &[backups, chosen, older] : cases) {
        SCOPED_TRACE(backups);
        if (older) {
            ASSERT_TRUE(QFile::remove(exitBackup));
            // As an earlier build's upgrade left some sets: a comment on the database, which stays there
            // when the tables of the set before its upgrade come back.
            shop.run("alter database " + upgraded + " comment '" + backup_files::upgradedComment + "'");
        }
        // A note saved since the upgrade, which no backup of the older release holds.
        if (older)
            shop.run("insert into " + upgraded +
                     ".vrn_main_tbl (bill_no, bill_date, kh_mc) values ('S9', '2026-03-06', '甲')");
        damageIn(upgraded, "contacts_tbl", 3);
        // Each damage after a crash of its own.
        writeLog(QByteArray(runBefore) + thisRun + (older ? laterRun : ""));
        ASSERT_TRUE(connectToDatabase(upgraded));
        dialogs.answer(dialogs::Answer::Yes);
        EXPECT_TRUE(damage_check::admit("老账套"));
        const QStringList told = dialogs.takeTexts();
        ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
        EXPECT_THAT(told[0].toStdString(), HasSubstr((upgraded + "：" + chosen + "（").toStdString()));
        const auto says = [&](const QString &text, const char *words) {
            EXPECT_EQ(text.contains(words), older) << text.toStdString();
        };
        says(told[0], "这个备份是升级前写下的，其中是旧版本的账套，备份文件夹中没有本版本的备份。用它恢复将撤"
                      "销账套的升级");
        says(told[0], "恢复后账套要再次升级才能在其中工作（以 --upgrade 启动程序");
        EXPECT_THAT(told[1].toStdString(),
                    HasSubstr(("已用备份恢复：\n" + upgraded + "：" + chosen).toStdString()));
        says(told[1], "账套现在是旧版本的，升级后才能在其中工作。");
        says(told[1], "损坏前的账套中有 1 张送货单不在备份中");
        EXPECT_EQ(customers(), older ? 0 : 1);
        EXPECT_EQ(oldBills(), older ? 0 : 1);
        EXPECT_EQ(UpgradeRun::olderRelease(sqlca()), std::optional(older));
        EXPECT_THAT(told[1].toStdString(), HasSubstr(("损坏的表保存在数据库 " + upgraded +
                                                      "_damaged_20260306100000" + (older ? "_2" : "") + " 中")
                                                         .toStdString()));
        sqlca().disconnect();
    }
    wallclock::freeze(std::nullopt);
}

// Two programs show the same offer. The one answered first restores the set; the other, answered after,
// looks again, finds the set sound, and neither restores it again nor moves aside what was saved since.
TEST_F(DamageAfterACrash, twoProgramsAnsweringOneOfferRestoreOnce)
{
    writeSetBackup();
    damage("contacts_tbl", 3);
    writeLog(QByteArray(runBefore) + thisRun);
    ASSERT_TRUE(connectToDatabase(set));
    dialogs.answer(dialogs::Answer::Yes, [&] {
        dialogs.answer(dialogs::Answer::Yes);
        EXPECT_TRUE(damage_check::admit("总店"));
        shop.run("insert into " + set + ".contacts_tbl (kh_bm, kh_mc) values ('09', '其间录入')");
    });
    EXPECT_TRUE(damage_check::admit("总店"));
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 4) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), HasSubstr("是否现在恢复？"));
    EXPECT_THAT(told[1].toStdString(), HasSubstr("是否现在恢复？"));
    EXPECT_THAT(told[2].toStdString(), HasSubstr("已用备份恢复"));
    EXPECT_EQ(told[3], set + " 在提问之后已由另一个程序恢复或修复，再次检查没有发现损坏，这一次没有用备份恢复"
                             "它，也没有改动它的表。");
    EXPECT_EQ(shop.value("select group_concat(kh_bm order by kh_bm) from " + set + ".contacts_tbl"),
              Value("01,02,09"));
    EXPECT_EQ(shop.value("select count(*) from information_schema.schemata where schema_name like ?",
                         {set + "\\_damaged\\_%"})
                  .toInt(),
              1);
}

} // namespace
