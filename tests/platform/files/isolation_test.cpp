/*
 * Checks that readIsolated() turns a failing reader into a FileError and that its process does not
 * outlive the program. The last test forks a program of its own to kill, and learns the reader's
 * process id through a pipe.
 */
#include "platform/files/isolation.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Isolation, aReaderThatDiesIsAnError)
{
    const auto dying = [] {
        std::raise(SIGSEGV);
        return files::Rows{{1}};
    };
    EXPECT_THROW(files::readIsolated(dying), files::FileError);
}

TEST(Isolation, aReaderCannotTakeAllMemory)
{
    // Asks for 2 GiB in one block, which has to fail as an error here and not exhaust the machine.
    const auto greedy = [] { return files::Rows{{QByteArray(2LL << 30, 'x').size()}}; };
    EXPECT_THROW(files::readIsolated(greedy), files::FileError);
}

// Gone, or ended and only waiting to be reaped by whoever took it over.
bool hasEnded(pid_t process)
{
    QFile status(QString("/proc/%1/stat").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = status.readAll();
    // The state follows the program's name, which stands in parentheses and may itself hold spaces
    // or ")", so the last one counts.
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < 2 || state >= line.size() || line[state] == 'Z' || line[state] == 'X';
}

// A program killed while its reader works leaves no reader behind, which would hold its memory and time
// for nobody.
TEST(Isolation, theReaderEndsWithAKilledProgram)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        close(ends[0]);
        files::readIsolated([&] {
            const pid_t reader = getpid();
            std::ignore = write(ends[1], &reader, sizeof reader);
            // Outlasts both waits below, so the reader cannot end by itself and pass the test.
            sleep(50);
            return files::Rows{};
        });
        _exit(0);
    }
    // With this copy open, the pipe would never report its end if the child died before writing.
    close(ends[1]);
    pid_t reader = 0;
    pollfd told{ends[0], POLLIN, 0};
    const bool heard = poll(&told, 1, 20'000) == 1 && read(ends[0], &reader, sizeof reader) == sizeof reader;
    close(ends[0]);
    // Killed and reaped before the first assertion, which would return and leave it running.
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    ASSERT_TRUE(heard);
    ASSERT_GT(reader, 0);
    const QDeadlineTimer patience(10'000);
    while (!hasEnded(reader) && !patience.hasExpired())
        QThread::msleep(20);
    const bool ended = hasEnded(reader);
    if (!ended)
        kill(reader, SIGKILL);
    EXPECT_TRUE(ended);
}

} // namespace
