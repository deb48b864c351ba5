#include "platform/core/clock.h"
#include "platform/core/ini.h"
#include "quillon/frame/database_backup.h"
#include "support/private_server.h"
#include "support/shop_test.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

using Backup = ShopTest;

TEST_F(Backup, liesInTheFolderOfTheDayUnderTheConfiguredPath)
{
    wallclock::freeze(QDateTime({2026, 3, 5}, {17, 30, 5}));
    const std::pair<QString, QString> cases[] = {
        {"", folder.path("backup/2026-03-05/")},
        {"备份\\", folder.path("备份/2026-03-05/")},
        {"/srv/备份", "/srv/备份/2026-03-05/"},
    };
    for (const auto &[configured, expected] : cases) {
        ini::write("config.ini", "boot", "bakpath", configured);
        EXPECT_EQ(DatabaseBackup::folderOfToday(), QDir::cleanPath(expected) + '/');
    }
    wallclock::freeze({});
}

TEST_F(Backup, reportsItsProgressAndLeavesNoPasswordBehind)
{
    // A temporary folder of this test's own, as other tests' backups may run meanwhile.
    const QTemporaryDir temporary;
    const QByteArray systemTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const auto restore = qScopeGuard(
        [&] { systemTemporary.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", systemTemporary); });
    QList<double> progress;
    DatabaseBackup backup;
    backup.onProgress = [&](const QString &text, double done) {
        EXPECT_TRUE(text.startsWith("备份数据到" + DatabaseBackup::folderOfToday()));
        progress << done;
    };
    const std::optional<QString> file = backup.run();
    ASSERT_TRUE(file) << backup.errorText().toStdString();
    EXPECT_TRUE(
        paths::readFile(*file).value_or("").trimmed().split('\n').last().startsWith("-- Dump completed"));
    ASSERT_GE(progress.size(), 3);
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_GT(progress[progress.size() - 2], 0.9);
    EXPECT_EQ(progress.last(), 1);
    EXPECT_EQ(QDir::temp().path(), QDir(temporary.path()).path());
    EXPECT_TRUE(QDir::temp().entryList({"tabrel-backup-*"}).isEmpty());
    EXPECT_TRUE(QDir(DatabaseBackup::folderOfToday()).entryList({"*.part"}).isEmpty());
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
    options.silenceSeconds = 2;
    ASSERT_TRUE(sqlca().connect(options));
    server.pause();
    DatabaseBackup backup;
    const std::optional<QString> file = backup.run();
    server.resume();
    EXPECT_FALSE(file);
    EXPECT_EQ(backup.errorText(), QString("备份没有完成：") + DbError::lostServerText);
    EXPECT_TRUE(QDir(DatabaseBackup::folderOfToday()).entryList(QDir::Files).isEmpty());
}

// The dump program of a machine whose backup disk is full.
TEST_F(Backup, aFullDiskIsToldInChineseWithTheFolderAndTheToolsOwnWords)
{
    const QTemporaryDir programs;
    const QString fake = programs.filePath("mariadb-dump");
    ASSERT_TRUE(
        paths::writeFile(fake, "#!/bin/sh\necho 'mariadb-dump: Got errno 28 on write' >&2\nexit 2\n"));
    ASSERT_TRUE(QFile::setPermissions(fake, QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(programs.path()) + ':' + path);
    DatabaseBackup backup;
    const std::optional<QString> file = backup.run();
    qputenv("PATH", path);
    EXPECT_FALSE(file);
    EXPECT_EQ(backup.errorText(), "备份没有完成：备份文件夹 " + DatabaseBackup::folderOfToday() +
                                      " 所在的磁盘已满。\nmariadb-dump: Got errno 28 on write");
    EXPECT_TRUE(QDir(DatabaseBackup::folderOfToday()).entryList(QDir::Files).isEmpty());
}

TEST_F(Backup, failsWithAReasonWithoutAConnection)
{
    sqlca().disconnect();
    DatabaseBackup backup;
    EXPECT_FALSE(backup.run());
    EXPECT_EQ(backup.errorText(), "没有连接账套的数据库，无法备份");
}

} // namespace
