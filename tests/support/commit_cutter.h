#pragma once

#include <QMutex>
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
    // the program has the answer. Later connections are left alone. Given a text, such as a table's name, it
    // is the commit of the first transaction that sent a statement with it, on this connection or on those
    // opened later (cutSaveOf()).
    void cutNextSave(Lost what, Then then = Then::ServerAnswers, const QString &touching = {});
    // The same for the next connection that the program opens of its own, as to another database, where
    // the settings name the cutter (routeProgram()).
    void cutNextConnection(Lost what, const QString &touching = {}, Then then = Then::ServerAnswers);
    int port() const { return m_port; }
    // Points the program's settings at this network, so that every connection that it opens goes through it.
    void routeProgram() const;
    // As cutNextSave(), but for the commit of the next transaction that sends a statement holding `text`, on
    // any connection.
    void cutSaveOf(const QByteArray &text, Lost what, Then then = Then::ServerAnswers);
    // Runs the step, on a thread of its own, at the commit that follows the next write, just before the
    // commit goes on to the server; such as stopping the server.
    void atNextSave(std::function<void()> step);
    // While it is gone, the server seems to have died: each connection breaks at its next request, and no
    // new one gets through.
    void setServerGone(bool gone) { m_gone = gone; }
    // While it hangs, the server takes requests and new connections but answers nothing.
    void setServerHung(bool hung) { m_hung = hung; }
    // The server hangs from the first request that holds the text on, that request included, as a server
    // that stops in the middle of an action.
    void hangAt(const QByteArray &text);
    // While set, a cut leaves the server's side of the connection open, as a network that stalls does: the
    // server goes on holding the session, its open transaction and its locks.
    void setServerSideKept(bool kept) { m_serverSideKept = kept; }

private:
    void relay(QTcpSocket *program);
    // The cut of cutSaveOf() for the connection's commit of a transaction that sent its text.
    void takeMark(const QByteArray &request, bool committing, bool &marked, Lost &lost, bool &away);

    QString m_serverSocket;
    std::atomic<Lost> m_next = Lost::Nothing;
    std::atomic<Then> m_then = Then::ServerAnswers;
    std::function<void()> m_atCommit; // for the connection that cutNextSave() or atNextSave() opened
    QMutex m_marking;                 // for the four below
    QByteArray m_mark;                // of cutSaveOf(), until it has cut
    QByteArray m_hangAt;              // of hangAt(), until it hangs
    Lost m_markedLost = Lost::Nothing;
    Then m_markedThen = Then::ServerAnswers;
    std::atomic<bool> m_gone = false;
    std::atomic<int> m_refused = 0; // connections still to refuse
    std::atomic<bool> m_hung = false;
    std::atomic<bool> m_serverSideKept = false;
    std::unique_ptr<QThread> m_thread; // the program's own waits for the database
    int m_port = 0;
};
