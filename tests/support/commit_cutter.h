#pragma once

#include <QByteArray>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class QTcpSocket;

// A network between a Shop's sqlca() and the test server that can break at the worst moment, or for a while.
class CommitCutter
{
public:
    enum class Lost { Nothing, Request, Answer };
    // After the cut, the server answers a new connection, or refuses the one that the program opens next, so
    // that the commit cannot find out at once and leaves it to the next action.
    enum class Then { ServerAnswers, ServerAway };

    // To the server that the tests share, or to the one at that socket; at a port of the system's choice,
    // or at that one.
    explicit CommitCutter(QString serverSocket = {}, int port = 0);
    ~CommitCutter();

    // The connection ends at the commit that follows the next write: before the server has it, or before
    // the program has the answer. Later connections are left alone. Given a text, such as a table's name,
    // the commits of transactions that sent no statement with it go through first, on this connection and
    // on those opened later, until one is cut.
    void cutNextSave(Lost what, Then then = Then::ServerAnswers, const QString &touching = {});
    // The same for the next connection that the program opens of its own, as to another database, where
    // the settings name the cutter: 127.0.0.1 at port().
    void cutNextConnection(Lost what, const QString &touching = {});
    int port() const { return m_port; }
    // Runs the step, on a thread of its own, at the commit that follows the next write, just before the
    // commit goes on to the server; such as stopping the server.
    void atNextSave(std::function<void()> step);
    // While it is gone, the server seems to have died: each connection breaks at its next request, and no
    // new one gets through.
    void setServerGone(bool gone) { m_gone = gone; }
    // While it hangs, the server takes requests and new connections but answers nothing.
    void setServerHung(bool hung) { m_hung = hung; }

private:
    void relay(QTcpSocket *program);

    QString m_serverSocket;
    std::atomic<Lost> m_next = Lost::Nothing;
    std::atomic<Then> m_then = Then::ServerAnswers;
    QByteArray m_touching;            // for the connection that cutNextSave() opened
    std::function<void()> m_atCommit; // for the connection that cutNextSave() or atNextSave() opened
    std::atomic<bool> m_gone = false;
    std::atomic<int> m_refused = 0; // connections still to refuse
    std::atomic<bool> m_hung = false;
    std::unique_ptr<QThread> m_thread; // the program's own waits for the database
    int m_port = 0;
};
