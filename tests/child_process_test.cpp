#include "support/child_process.h"
#include "support/private_server.h"
#include "support/side_program.h"

#include <QDeadlineTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {

std::atomic<int> continued = 0;

void countContinued(int)
{
    ++continued;
}

// What a shell's fg and an orphaned group's end send, to the group of a program that stands for the tests'
// own: a stopped server of its own must stay stopped through it, and its display must keep its clients.
// Then what pausing and resuming a server that has ended signals. It writes one line for each, since a
// signal to its whole group would stop it.
const SideProgram::Entry signalsToItsGroup("signals to its group", [] {
    // Alone in a group of its own, so that nothing that it signals reaches the tests that started it.
    setpgid(0, 0);
    if (getpgrp() != getpid())
        return EXIT_FAILURE;
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGCONT, countContinued);

    PrivateServer server;
    const VirtualDisplay display;
    QProcess client; // ends when the display resets and drops its clients
    client.setProcessEnvironment(display.environment());
    child_process::keepApart(client);
    client.start("xprop", {"-root", "-spy", "WM_NAME"});
    if (!client.waitForReadyRead(VirtualDisplay::patienceMs))
        return EXIT_FAILURE;
    server.pause();
    kill(-getpgrp(), SIGHUP);
    kill(-getpgrp(), SIGCONT);
    bool stopped = true;
    bool kept = true;
    for (const QDeadlineTimer watch(2000); !watch.hasExpired() && (stopped || kept);) {
        stopped = stopped && server.isPaused();
        kept = kept && !client.waitForFinished(10);
    }
    SideProgram::tell(QString("group signalled: server %1, display %2")
                          .arg(stopped ? "stopped" : "woken", kept ? "kept" : "reset"));
    server.resume();

    server.kill();
    continued = 0;
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter catching(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
        server.resume();
    }
    SideProgram::tell(
        QString("resumed when ended: %1 failure, %2 SIGCONT").arg(failures.size()).arg(continued.load()));
    QString paused = "paused";
    try {
        server.pause();
    } catch (const std::runtime_error &) {
        paused = "refused";
    }
    SideProgram::tell("paused when ended: " + paused);
    return EXIT_SUCCESS;
});

TEST(ChildProcesses, aStoppedServerAndTheDisplayAreApartFromTheTestsGroupWhichNoEndedServerSignals)
{
    const VirtualDisplay display;
    SideProgram side("signals to its group", display);
    EXPECT_EQ(side.await("group").join(' '), "group signalled: server stopped, display kept")
        << side.silence().toStdString();
    EXPECT_EQ(side.await("resumed", 60'000).join(' '), "resumed when ended: 1 failure, 0 SIGCONT")
        << side.silence().toStdString();
    EXPECT_EQ(side.await("paused", 60'000).join(' '), "paused when ended: refused")
        << side.silence().toStdString();
}

} // namespace
