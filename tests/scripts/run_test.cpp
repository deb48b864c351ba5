/*
 * Starts scripts/run as a child process, with a small shell program in place of the windowed one,
 * and checks how the private database server is set up, shared, recovered and stopped. Start owns
 * the script's process: a test reads its output until the program is up, sends SQL through its
 * input, and ends it by closing that input or by a signal. RunScript supplies the program folder
 * and watches the server from outside, through its lock and pid files. The greeting has to be read
 * before the first question, or it would be taken for the answer.
 */
#include "platform/core/paths.h"
#include "support/child_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <sys/file.h>

#include <csignal>

using testing::HasSubstr;

namespace {

// Milliseconds, so three minutes, for a single wait and not for a whole test: outputUntil begins a
// new span whenever output arrives.
constexpr int patience = 180'000;

// Stands in for the program's windows only: it answers each line of SQL on its input from the database.
constexpr auto windowless = R"sh(#!/bin/bash
[[ $1 == --* ]] && exec "$REAL_PROGRAM" "$@"
echo "started $1"
while read -r statement; do
    echo "$(mariadb --no-defaults --socket=database/mysql.sock --user=root -Nse "$statement" 2>&1)"
done
exit 7
)sh";

// One scripts/run, from its start until the program in it is up or the script has ended.
class Start
{
public:
    Start(const QString &executable, const QString &home)
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        // The shell program hands a call whose first argument begins with "--" to this one. The
        // argument given below does not, so there it goes on to the loop that answers SQL.
        environment.insert("REAL_PROGRAM", QCoreApplication::applicationDirPath() + "/tabrel");
        environment.insert("TABREL_EXECUTABLE", executable);
        environment.insert("TABREL_HOME", home);
        m_script.setProcessEnvironment(environment);
        m_script.setProcessChannelMode(QProcess::MergedChannels);
        child_process::keepApart(m_script);
        m_script.start(TABREL_SOURCE_DIR "/scripts/run", {"an argument"});
    }
    ~Start() { finish(); }

    // Returns once the output ends with the given text, or with whatever has come when the script
    // ends or stays silent too long. A start that fails thus gives its message.
    std::string outputUntil(const QByteArray &end = "started an argument\n")
    {
        QByteArray output = m_script.readAll();
        while (!output.endsWith(end) && m_script.waitForReadyRead(patience))
            output += m_script.readAll();
        return output.toStdString();
    }
    // The statement must be one line, and so must its answer, as reading may stop after the first
    // of several; hence group_concat in the tests. An update answers with an empty line, which
    // tells that it is done.
    std::string ask(const QByteArray &statement)
    {
        m_script.write(statement + '\n');
        return outputUntil("\n");
    }
    // The end of the input ends the shell program's loop, and its exit code 7 comes back through
    // the script.
    int finish()
    {
        m_script.closeWriteChannel();
        return status();
    }
    // Leaves the input open, for a script that a signal is to end.
    int status()
    {
        m_script.waitForFinished(patience);
        return m_script.exitCode();
    }
    void signal(int number)
    {
        if (const QString refused = child_process::signal(m_script.processId(), number); !refused.isEmpty())
            ADD_FAILURE() << "scripts/run: " << refused.toStdString();
    }

private:
    QProcess m_script;
};

class RunScript : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(paths::writeFile(executable, windowless));
        QFile::setPermissions(executable, QFile::ReadOwner | QFile::ExeOwner);
    }

    // The lock is tried and not kept: closing the file on return gives it back. A missing lock
    // file counts as no server.
    bool serverIsRunning() const
    {
        QFile lock(home + "/database/server.lock");
        return lock.open(QIODevice::ReadOnly) && flock(lock.handle(), LOCK_EX | LOCK_NB) != 0;
    }

    void killServer() const
    {
        const int server = paths::readFile(home + "/database/server.pid").value().trimmed().toInt();
        // Text that is no number turns into 0, and kill with 0 would strike the test's own process
        // group.
        ASSERT_GT(server, 0);
        kill(server, SIGKILL);
    }

    QTemporaryDir folder;
    QString executable = folder.filePath("program");
    // Too long for the name of a socket.
    QString home = folder.filePath("我的 文件夹 it's/" + QString(40, u'长'));
};

TEST_F(RunScript, twoStartsShareOnePrivateServerAndTheLastStopsIt)
{
    Start first(executable, home);
    // Started before the first has been waited for, so that both may find the database not yet
    // made. Either may then be the one that greets, which is why the greeting is counted over both
    // outputs.
    Start second(executable, home);
    const QString greetings = QString::fromStdString(first.outputUntil() + second.outputUntil());
    EXPECT_EQ(greetings.count("account admin and the password 683"), 1) << greetings.toStdString();
    EXPECT_EQ(
        first.ask("select user_no, @@skip_networking, @@innodb_flush_log_at_trx_commit from vrn.user_tbl"),
        "admin\t1\t1\n");
    // Qt keeps the group's permissions in 0x70 and those of others in 0x07. A folder for its owner
    // alone gives 0x7700, which leaves 0; one that the group may read gives 0x7740, which leaves
    // 0x40.
    EXPECT_EQ(QFile::permissions(home + "/database").toInt() & 0x77, 0);

    EXPECT_EQ(first.finish(), 7);
    EXPECT_EQ(second.ask("select ver_no from vrn.ver_tbl"), "1.00\n");
    second.signal(SIGTERM);
    EXPECT_EQ(second.status(), 128 + SIGTERM);
    EXPECT_FALSE(serverIsRunning());
}

TEST_F(RunScript, startsAgainAfterACrashWithAllThatWasCommitted)
{
    // What a crash during the very first start leaves.
    ASSERT_TRUE(QDir().mkpath(home + "/database/data.new/mysql"));
    {
        Start crashing(executable, home);
        ASSERT_THAT(crashing.outputUntil(), HasSubstr("started"));
        crashing.ask("update vrn.user_tbl set user_no = 'renamed'");
        // SIGKILL gives the script no chance to stop the server, which is therefore killed on its
        // own. The update was answered before, so it is committed.
        crashing.signal(SIGKILL);
        killServer();
    }
    Start again(executable, home);
    EXPECT_EQ(again.outputUntil(), "started an argument\n");
    EXPECT_EQ(again.ask("select group_concat(user_no) from vrn.user_tbl"), "renamed\n");
    again.finish();
    EXPECT_FALSE(serverIsRunning());
}

// The program had loaded a backup into a data folder apart and found it sound, and was cut off while that
// took the damaged folder's place: the next start finishes the switch and keeps the damaged folder.
TEST_F(RunScript, finishesTheSwitchToARestoredDataFolderThatWasCutOff)
{
    {
        Start first(executable, home);
        ASSERT_THAT(first.outputUntil(), HasSubstr("started"));
        first.ask("update vrn.user_tbl set user_no = 'restored'");
    }
    // The end of the block above has ended the script and with it the server, whose data folder
    // must not be renamed while it runs.
    ASSERT_FALSE(serverIsRunning());
    ASSERT_TRUE(QDir().rename(home + "/database/data", home + "/database/data.restored"));
    ASSERT_TRUE(QDir().mkpath(home + "/database/data"));
    ASSERT_TRUE(paths::writeFile(home + "/database/data/ibdata1", QByteArray(16384, 'x')));
    Start again(executable, home);
    EXPECT_EQ(again.outputUntil(), "started an argument\n");
    EXPECT_EQ(again.ask("select group_concat(user_no) from vrn.user_tbl"), "restored\n");
    const QStringList aside = QDir(home + "/database").entryList({"data-damaged-*"}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QFile::exists(home + "/database/" + aside[0] + "/ibdata1"));
    EXPECT_FALSE(QFile::exists(home + "/database/data.restored"));
}

TEST_F(RunScript, aSecondStartBringsBackTheServerOfAProgramThatIsStillOpen)
{
    Start open(executable, home);
    ASSERT_THAT(open.outputUntil(), HasSubstr("started"));
    killServer();
    EXPECT_THAT(open.ask("select 1"), HasSubstr("ERROR"));

    Start second(executable, home);
    EXPECT_EQ(second.outputUntil(), "started an argument\n");
    second.finish();
    EXPECT_EQ(open.ask("select user_no from vrn.user_tbl"), "admin\n");
    open.finish();
    EXPECT_FALSE(serverIsRunning());
}

TEST_F(RunScript, startsNoServerWhenOneIsConfigured)
{
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(paths::writeFile(home + "/tabrel.conf", "[database]\nserver=db.example\n"));
    // The temporary Start is destroyed at the end of this statement, so the script has ended
    // before the folder is looked for.
    EXPECT_EQ(Start(executable, home).outputUntil(), "started an argument\n");
    EXPECT_FALSE(QFile::exists(home + "/database"));
}

TEST_F(RunScript, saysWhyItCannotStart)
{
    ASSERT_TRUE(QDir().mkpath(folder.filePath("unreadable/tabrel.conf")));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("damaged/database/data")));
    const std::pair<QString, const char *> cases[] = {
        {executable + "/below a file", "cannot use the program folder"},
        {"/proc", "cannot write to the program folder"},
        {folder.filePath("unreadable"), "无法读取设置文件"},
    };
    for (const auto &[programFolder, message] : cases) {
        Start start(executable, programFolder);
        EXPECT_THAT(start.outputUntil(), HasSubstr(message));
        // The script's own code; a 7 would mean that the program had been started.
        EXPECT_EQ(start.finish(), 1);
    }
    // A server that does not start on its data folder is left to the program, which tells the user why.
    Start start(executable, folder.filePath("damaged"));
    EXPECT_THAT(
        start.outputUntil(),
        HasSubstr("the database server does not start; the program tells why\nstarted an argument\n"));
    EXPECT_EQ(start.finish(), 7);
}

} // namespace
