#pragma once

#include <QThread>

#include <atomic>
#include <memory>

class QTcpSocket;

// A network between a Shop's sqlca() and the test server that can break at the worst moment.
class CommitCutter
{
public:
    enum class Lost { Nothing, Request, Answer };

    CommitCutter();
    ~CommitCutter();

    // The connection ends at the commit that follows the next write: before the server has it, or before
    // the program has the answer. Later connections are left alone.
    void cutNextSave(Lost what);

private:
    void relay(QTcpSocket *program);

    std::atomic<Lost> m_next = Lost::Nothing;
    std::unique_ptr<QThread> m_thread; // the program's own waits for the database
    int m_port = 0;
};
