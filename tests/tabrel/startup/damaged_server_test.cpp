// A private server that its damaged data folder keeps from starting is told at the start of the program,
// in its own words, and on 是 the folder is set aside and the newest whole backup loaded into a new one.

#include "platform/core/paths.h"
#include "support/program_folder.h"
#include "support/scripted.h"
#include "support/side_program.h"
#include "support/test_database.h"
#include "support/widgets.h"
#include "tabrel/install/private_server.h"
#include "tabrel/login/w_testuser_longin.h"
#include "tabrel/startup/damaged_server.h"
#include "tabrel/startup/tabrel.h"

#include <QDir>
#include <QProcess>
#include <QThread>
#include <gmock/gmock.h>

#include <array>
#include <csignal>
#include <sys/file.h>
#include <thread>

using testing::HasSubstr;

namespace {

constexpr auto wholeBackup =
    "-- Current Database: `vrn`\n"
    "CREATE DATABASE IF NOT EXISTS `vrn` DEFAULT CHARACTER SET utf8mb4;\nUSE `vrn`;\n"
    "CREATE TABLE `kept_tbl` (`note` varchar(20)) DEFAULT CHARSET=utf8mb4;\n"
    "INSERT INTO `kept_tbl` VALUES ('昨天的单据');\n"
    "-- Dump completed on 2026-03-05 17:30:05\n";

class DamagedDataFolder : public testing::Test
{
protected:
    // The program folder has a blank in its name, which the tool that makes a data folder would split at.
    // The private server's files are relative to the current folder, which at the start is the program's.
    DamagedDataFolder()
    {
        QDir().mkpath(path("database"));
        QDir().mkpath(path("backup"));
        paths::setProgramFolder(home);
        QDir::setCurrent(home);
    }
    QString path(const QString &name) const { return QDir(home).filePath(name); }
    ~DamagedDataFolder() override
    {
        widgets::destroyWindows();
        const pid_t server = pid_t(paths::readFile("database/server.pid").value_or("").trimmed().toInt());
        if (server > 0 && private_server::isRunning()) {
            kill(server, SIGTERM);
            EXPECT_TRUE(widgets::waitUntil([] { return !private_server::isRunning(); }, 60'000));
        }
        QDir::setCurrent(m_previous);
    }

    // A data folder whose server stops at its start, as one that a recovery damaged.
    void makeDamagedFolder()
    {
        // Made under a plain name and moved in: the data folder does not know where it lies.
        QProcess install;
        install.start("mariadb-install-db", {"--no-defaults", "--datadir=" + folder.path("data"),
                                             "--skip-test-db", "--auth-root-authentication-method=normal"});
        ASSERT_TRUE(install.waitForFinished(120'000) && install.exitCode() == 0);
        ASSERT_TRUE(QDir().rename(folder.path("data"), path("database/data")));
        // The system tablespace's first page overwritten, as a recovery that went wrong can leave it.
        QFile system(path("database/data/ibdata1"));
        ASSERT_TRUE(system.open(QIODevice::ReadWrite) && system.write(QByteArray(16384, '\x5a')) == 16384);
        system.close();
        ASSERT_EQ(private_server::launch("started with --start-server"), private_server::Launch::Started);
        ASSERT_TRUE(widgets::waitUntil([] { return !private_server::isRunning(); }, 60'000));
    }

    TempProgramFolder folder;
    const QString home = folder.path("程序 文件夹");
    ScriptedDialogs dialogs;

private:
    QString m_previous = QDir::currentPath();
};

TEST_F(DamagedDataFolder, isToldAtTheStartAndOnYesSetAsideAndRestoredFromTheNewestBackup)
{
    makeDamagedFolder();
    // A set made after the backup, which the restore cannot bring back.
    ASSERT_TRUE(QDir().mkpath(path("database/data/xnvrn_12345678")));
    const QString backup = path("backup/tabrel-2026-03-05.sql");
    ASSERT_TRUE(paths::writeFile(backup, wholeBackup));

    dialogs.answer(dialogs::Answer::Yes);
    bool signInShown = false;
    widgets::inNextModal<w_testuser_longin>([&](w_testuser_longin &) {
        signInShown = true;
        widgets::press(Qt::Key_Escape);
    });
    EXPECT_FALSE(tabrel().open("w_main2"));
    EXPECT_TRUE(signInShown);

    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), HasSubstr("数据库服务器无法启动。它的日志 "));
    EXPECT_THAT(told[0].toStdString(),
                HasSubstr("InnoDB: Plugin initialization aborted with error Data structure corruption"));
    EXPECT_THAT(told[0].toStdString(),
                HasSubstr("可以建立新的数据文件夹，用最新的备份恢复，再把损坏的移到一旁（不会删除）：\n" +
                          backup.toStdString()));
    const QStringList aside = QDir(path("database")).entryList({"data-damaged-*"}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1) << told[1].toStdString();
    EXPECT_TRUE(QFile::exists(path("database/" + aside[0] + "/ibdata1")));
    EXPECT_THAT(
        told[1].toStdString(),
        HasSubstr(
            ("损坏的数据文件夹保存在 " + QDir(path("database/" + aside[0])).absolutePath()).toStdString()));
    EXPECT_THAT(
        told[1].toStdString(),
        HasSubstr(
            "以下账套没有恢复：\n数据库 xnvrn_12345678 在损坏的数据文件夹中，但备份中没有它，没有恢复"));
    TestConnection root({.host = path("database/mysql.sock"), .user = "root"});
    EXPECT_EQ(root.value("select note from vrn.kept_tbl"), Value("昨天的单据"));
    EXPECT_EQ(root.value("select count(*) from mysql.user where user = 'dba'").toInt(), 1);
    // The client's login lay in the program's own folder, and went with the restore.
    EXPECT_TRUE(QDir(path("private")).exists());
    EXPECT_EQ(QDir(path("private")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Two programs in the folder show the same offer. The one answered first restores the folder; the other,
// answered after, finds its server running and sets nothing aside.
TEST_F(DamagedDataFolder, twoProgramsAnsweringOneOfferRestoreOnce)
{
    makeDamagedFolder();
    ASSERT_TRUE(paths::writeFile(path("backup/tabrel-2026-03-05.sql"), wholeBackup));
    dialogs.answer(dialogs::Answer::Yes, [&] {
        dialogs.answer(dialogs::Answer::Yes);
        EXPECT_TRUE(damaged_server::startsOrIsMended());
    });
    EXPECT_TRUE(damaged_server::startsOrIsMended());
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 4) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[2].toStdString(), HasSubstr("恢复了数据"));
    EXPECT_THAT(told[3].toStdString(), HasSubstr("数据文件夹在提问之后已由另一个程序恢复"));
    EXPECT_EQ(QDir(path("database")).entryList({"data-damaged-*"}, QDir::Dirs).size(), 1);
    TestConnection root({.host = path("database/mysql.sock"), .user = "root"});
    EXPECT_EQ(root.value("select note from vrn.kept_tbl"), Value("昨天的单据"));
}

// Another program's script starts the server again on the damaged folder as this program starts: what the
// log says is read once that start has ended, and the offer is made, not taken for a server that starts.
TEST_F(DamagedDataFolder, aStartThatAnotherScriptHasUnderWayIsAwaitedBeforeTheLogIsRead)
{
    makeDamagedFolder();
    ASSERT_TRUE(paths::writeFile(path("backup/tabrel-2026-03-05.sql"), wholeBackup));
    const QByteArray log = paths::readFile(path("database/server.log")).value_or("");
    const qsizetype begun = log.lastIndexOf("] Starting MariaDB ");
    ASSERT_GT(begun, 0);
    const qsizetype firstLine = log.lastIndexOf('\n', begun) + 1;
    const qsizetype secondLine = log.indexOf('\n', begun) + 1;
    QFile turn(path("database/turn.lock"));
    ASSERT_TRUE(turn.open(QIODevice::WriteOnly) && flock(turn.handle(), LOCK_EX | LOCK_NB) == 0);
    QFile written(path("database/server.log"));
    ASSERT_TRUE(written.open(QIODevice::Append) &&
                written.write(log.mid(firstLine, secondLine - firstLine)) > 0 && written.flush());
    std::thread script([&] {
        QThread::msleep(500);
        written.write(log.mid(secondLine));
        written.close();
        turn.close();
    });
    dialogs.answer(dialogs::Answer::No);
    EXPECT_FALSE(damaged_server::startsOrIsMended());
    script.join();
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), HasSubstr("可以建立新的数据文件夹，用最新的备份恢复"));
}

// The other program restored the folder while the question waited, and its server has stopped since: the
// folder is no longer the damaged one, and is neither restored again nor set aside.
TEST_F(DamagedDataFolder, aFolderRestoredWhileTheQuestionWaitedIsNotRestoredAgainOnceItsServerStopped)
{
    makeDamagedFolder();
    ASSERT_TRUE(paths::writeFile(path("backup/tabrel-2026-03-05.sql"), wholeBackup));
    dialogs.answer(dialogs::Answer::Yes, [&] {
        dialogs.answer(dialogs::Answer::Yes);
        ASSERT_TRUE(damaged_server::startsOrIsMended());
        const pid_t server = pid_t(paths::readFile("database/server.pid").value_or("").trimmed().toInt());
        ASSERT_GT(server, 0);
        kill(server, SIGTERM);
        ASSERT_TRUE(widgets::waitUntil([] { return !private_server::isRunning(); }, 60'000));
    });
    EXPECT_FALSE(damaged_server::startsOrIsMended());
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 4) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[2].toStdString(), HasSubstr("恢复了数据"));
    EXPECT_THAT(told[3].toStdString(),
                HasSubstr("它已不是损坏的那个。这一次没有恢复，也没有改动数据文件夹。"));
    EXPECT_EQ(QDir(path("database")).entryList({"data-damaged-*"}, QDir::Dirs).size(), 1);
    EXPECT_FALSE(QDir(path("database/data.restoring")).exists());
}

// A program of the tests' own in the program folder that it is started in, answering the data folder's
// offer with 是 once the test says so, which it waits for in a file "answer" there. It writes each text
// that it showed on a line of its own.
const SideProgram::Entry answersTheOffer("answers the data folder's offer", [] {
    paths::setProgramFolder(QDir::currentPath());
    ScriptedDialogs dialogs;
    dialogs.answer(dialogs::Answer::Yes, [] {
        SideProgram::tell("asked");
        while (!QFile::exists("answer"))
            QThread::msleep(5);
    });
    const bool started = damaged_server::startsOrIsMended();
    for (const QString &text : dialogs.texts())
        SideProgram::tell("told " + QString(text).replace('\n', ' '));
    SideProgram::tell(started ? "ended started" : "ended left");
    return EXIT_SUCCESS;
});

// Two programs show the offer and are answered at once: one restores the folder, the other is told that
// another program restores it, or has restored it, and sets nothing aside.
TEST_F(DamagedDataFolder, twoProgramsAnsweredAtOnceRestoreTheFolderOnce)
{
    makeDamagedFolder();
    ASSERT_TRUE(paths::writeFile(path("backup/tabrel-2026-03-05.sql"), wholeBackup));
    const VirtualDisplay display;
    std::array<std::optional<SideProgram>, 2> programs;
    for (std::optional<SideProgram> &program : programs) {
        program.emplace("answers the data folder's offer", display, home);
        ASSERT_EQ(program->await("asked").size(), 1) << program->silence().toStdString();
    }
    ASSERT_TRUE(paths::writeFile(path("answer"), {}));
    QStringList lasts;
    for (std::optional<SideProgram> &program : programs) {
        QString last;
        for (QStringList told; !(told = program->await("told", 600'000)).isEmpty();)
            last = told.mid(1).join(' ');
        ASSERT_FALSE(program->silence().contains("still running")) << program->silence().toStdString();
        lasts << last;
    }
    lasts.sort();
    const auto restored =
        std::ranges::count_if(lasts, [](const QString &text) { return text.contains("恢复了数据"); });
    EXPECT_EQ(restored, 1) << lasts.join("\n--\n").toStdString();
    const auto other =
        std::ranges::find_if_not(lasts, [](const QString &text) { return text.contains("恢复了数据"); });
    ASSERT_NE(other, lasts.end()) << lasts.join("\n--\n").toStdString();
    EXPECT_TRUE(
        other->startsWith("另一个程序正在用备份恢复数据文件夹。这一次没有恢复，也没有改动数据文件夹。") ||
        other->startsWith("数据文件夹在提问之后已由另一个程序恢复"))
        << other->toStdString();
    EXPECT_EQ(QDir(path("database")).entryList({"data-damaged-*"}, QDir::Dirs).size(), 1);
    EXPECT_FALSE(QDir(path("database/data.restoring")).exists());
    TestConnection root({.host = path("database/mysql.sock"), .user = "root"});
    EXPECT_EQ(root.value("select note from vrn.kept_tbl"), Value("昨天的单据"));
}

// A restore of the data folder that another program in the folder makes: a start meanwhile is told and
// leaves, and so is a program answered while it runs; neither removes what the other has made. Once that
// one has ended, this one restores.
TEST_F(DamagedDataFolder, aProgramThatMeetsAnotherRestoringTheFolderIsToldAndTouchesNothing)
{
    makeDamagedFolder();
    ASSERT_TRUE(paths::writeFile(path("backup/tabrel-2026-03-05.sql"), wholeBackup));
    const QByteArray damaged = paths::readFile(path("database/data/ibdata1")).value_or("");
    const QString theirs = path("database/data.restoring/theirs");
    std::optional<QFile> otherTurn;
    const auto anotherRestores = [&] {
        ASSERT_TRUE(QDir().mkpath(path("database/data.restoring")) && paths::writeFile(theirs, "loading"));
        otherTurn.emplace(path("database/restore.lock"));
        ASSERT_TRUE(otherTurn->open(QIODevice::WriteOnly) &&
                    flock(otherTurn->handle(), LOCK_EX | LOCK_NB) == 0);
    };
    const auto untouched = [&] {
        EXPECT_TRUE(QFile::exists(theirs));
        EXPECT_EQ(paths::readFile(path("database/data/ibdata1")).value_or(""), damaged);
        EXPECT_EQ(QDir(path("database")).entryList({"data-damaged-*"}, QDir::Dirs), QStringList());
    };

    ASSERT_NO_FATAL_FAILURE(anotherRestores());
    EXPECT_FALSE(damaged_server::startsOrIsMended());
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"另一个程序正在用备份恢复数据文件夹。请等它结束后再启动程序。"});
    untouched();

    otherTurn.reset();
    dialogs.answer(dialogs::Answer::Yes, [&] { ASSERT_NO_FATAL_FAILURE(anotherRestores()); });
    EXPECT_FALSE(damaged_server::startsOrIsMended());
    QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    EXPECT_EQ(
        told[1],
        "另一个程序正在用备份恢复数据文件夹。这一次没有恢复，也没有改动数据文件夹。请等它结束后再启动程序。");
    untouched();

    otherTurn.reset();
    ASSERT_TRUE(QDir(path("database/data.restoring")).removeRecursively());
    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_TRUE(damaged_server::startsOrIsMended());
    told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[1].toStdString(), HasSubstr("恢复了数据"));
    TestConnection root({.host = path("database/mysql.sock"), .user = "root"});
    EXPECT_EQ(root.value("select note from vrn.kept_tbl"), Value("昨天的单据"));
}

// A start in a folder without its database folder cannot open the restore's lock file: it says so, and not
// that another program restores.
TEST_F(DamagedDataFolder, aStartThatCannotOpenTheLockFileSaysSo)
{
    ASSERT_TRUE(QDir(path("database")).removeRecursively());
    EXPECT_FALSE(damaged_server::startsOrIsMended());
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{QString("无法打开锁文件 %1（%2），程序没有启动。")
                              .arg(path("database/restore.lock"), qt_error_string(ENOENT))});
}

// A backup that the client does not load to its end leaves the damaged folder where it was, and the next
// start says that the restore did not finish.
TEST_F(DamagedDataFolder, aRestoreThatFailsLeavesTheFolderAndTheNextStartSaysSo)
{
    makeDamagedFolder();
    const QByteArray damaged = paths::readFile(path("database/data/ibdata1")).value_or("");
    QByteArray backup = wholeBackup;
    backup.insert(backup.indexOf("INSERT"), "THIS IS NO STATEMENT;\n");
    ASSERT_TRUE(paths::writeFile(path("backup/tabrel-2026-03-05.sql"), backup));

    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_FALSE(tabrel().open("w_main2"));
    QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 2) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[1].toStdString(), HasSubstr("恢复没有完成：数据库的客户程序没有完成恢复："));
    EXPECT_THAT(told[1].toStdString(), HasSubstr("ERROR 1064 (42000) at line 5"));
    EXPECT_THAT(told[1].toStdString(), HasSubstr("没有改动。"));
    EXPECT_EQ(paths::readFile(path("database/data/ibdata1")).value_or(""), damaged);
    EXPECT_EQ(QDir(path("database")).entryList({"data-damaged-*"}, QDir::Dirs), QStringList());
    EXPECT_FALSE(QFile::exists(path("database/restoring.sock"))) << "the server of the restore still runs";

    dialogs.answer(dialogs::Answer::No);
    EXPECT_FALSE(tabrel().open("w_main2"));
    told = dialogs.texts();
    ASSERT_EQ(told.size(), 1) << told.join("\n--\n").toStdString();
    EXPECT_THAT(told[0].toStdString(), HasSubstr("上次用备份恢复没有完成，数据文件夹没有改动。"));
    EXPECT_THAT(told[0].toStdString(), HasSubstr("Data structure corruption"));
    EXPECT_FALSE(QDir(path("database/data.restoring")).exists());
}

} // namespace
