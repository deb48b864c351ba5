#pragma once

#include "platform/db/transaction.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>

// A MariaDB server of the test's own, for losing it and getting it back. It runs from the start and takes
// a few seconds to set up; a failure to start throws. `TestDatabase shop(server.options())` gives a database.
// Every connection of the test process to its address, the first and each one opened again after a loss,
// fails with "... is not the test's own" when another server answers there.
class PrivateServer
{
public:
    enum class Network { SocketOnly, Loopback };

    explicit PrivateServer(Network network = Network::SocketOnly);
    ~PrivateServer();

    void kill(); // at once, as a power cut would
    // The same from any thread, in the middle of what the test's own thread is doing; kill() or start()
    // afterwards collects it.
    void killFromAnyThread();
    void start(); // again, with the same data and address; returns when it answers
    // Stops it and lets it go on, as a server that hangs without dying. Either fails the test when the server
    // is not running; pause() throws.
    void pause();
    void resume();
    bool isPaused() const; // every thread of it is stopped

    // For root, who has no password; over TCP if the server listens there.
    ConnectOptions options() const;
    QString socketPath() const { return m_folder.filePath("socket"); }
    int port() const { return m_port; } // 0 without a network

    // With TABREL_TEST_SERVER_AS_PROGRAM set, the server is made and run as the program makes and runs its
    // own private server (install/private_server.cpp, scripts/private_server.sh), with none of the smaller,
    // quicker settings of the tests; it still listens where the test wants it. For telling whether what a
    // test meets after a crash also comes to a user's server.
    static bool likeTheProgram();
    // TABREL_TEST_SERVER_OPTIONS adds options of the server's own, separated by blanks, to those above, such
    // as --innodb-flush-method=fsync, for comparing settings under the crash suites.

    // awaitCheckpoint() has the server flush its changed pages and returns once its checkpoint has come up to
    // all that it had written when called, or false after two minutes; `meanwhile` runs while it waits. So a
    // recovery can start from a later checkpoint, as on a shop's server, which has its idle moments. With
    // TABREL_TEST_SERVER_ONE_CHECKPOINT set, movingCheckpoint() is false, and a test that asks it recovers
    // every time from the checkpoint that the installation left, for comparing the two.
    static bool movingCheckpoint();
    bool awaitCheckpoint(const std::function<void()> &meanwhile);

    // How many checkpoints the recoveries since the first start began from, by the server's log. The log
    // holds every start; after a failed test it is kept, with the data folder, and its end is shown.
    int checkpointsRecoveredFrom() const;

private:
    QStringList commonArguments() const;
    void reservePort();
    QString logPath() const { return m_folder.filePath("log"); }

    QTemporaryDir m_folder;
    int m_port = 0;
    int m_portReservation = -1;
    QProcess m_process;
    int m_starts = 0;
};
