#pragma once

#include "platform/db/transaction.h"

#include <QProcess>
#include <QTemporaryDir>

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

    void kill();  // at once, as a power cut would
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

private:
    QStringList commonArguments() const;
    void reservePort();

    QTemporaryDir m_folder;
    int m_port = 0;
    int m_portReservation = -1;
    QProcess m_process;
};
