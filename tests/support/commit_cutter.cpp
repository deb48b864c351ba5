#include "support/commit_cutter.h"

#include "context/context.h"
#include "support/test_database.h"
#include "tabrel/install/installation.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <future>

CommitCutter::CommitCutter(QString serverSocket, int port)
    : m_serverSocket(serverSocket.isEmpty() ? testServerOptions().host : std::move(serverSocket))
{
    std::promise<int> listeningPort;
    std::future<int> listening = listeningPort.get_future();
    m_thread.reset(QThread::create([this, wanted = quint16(port), port = std::move(listeningPort)]() mutable {
        QTcpServer listener;
        listener.listen(QHostAddress::LocalHost, wanted);
        QObject::connect(&listener, &QTcpServer::newConnection,
                         [&] { relay(listener.nextPendingConnection()); });
        port.set_value(listener.serverPort());
        QEventLoop().exec();
    }));
    m_thread->start();
    m_port = listening.get();
}

CommitCutter::~CommitCutter()
{
    m_thread->quit();
    m_thread->wait();
}

void CommitCutter::cutNextSave(Lost what, Then then, const QString &touching)
{
    m_next = what;
    m_then = then;
    m_touching = touching.toUtf8();
    ConnectOptions options = installation::connectOptions(sqlca().database());
    options.host = "127.0.0.1";
    options.port = m_port;
    requireSuccess(sqlca(), sqlca().connect(options));
}

void CommitCutter::cutNextConnection(Lost what, const QString &touching)
{
    m_next = what;
    m_touching = touching.toUtf8();
}

void CommitCutter::atNextSave(std::function<void()> step)
{
    m_atCommit = std::move(step);
    cutNextSave(Lost::Nothing);
}

void CommitCutter::relay(QTcpSocket *program)
{
    if (m_gone || m_refused.fetch_sub(1) > 0) {
        program->abort();
        return;
    }
    if (m_hung)
        return; // the connection stays open, and the greeting never comes
    const auto committing = std::make_shared<bool>(false);
    // Given a text, every connection waits for a commit that follows it, until one of them is cut.
    const QByteArray touching = m_touching;
    const Lost lost = touching.isEmpty() ? m_next.exchange(Lost::Nothing) : m_next.load();
    const bool away = m_then.exchange(Then::ServerAnswers) == Then::ServerAway;
    const auto atCommit = std::make_shared<std::function<void()>>(std::exchange(m_atCommit, {}));
    // A new connection prepares each statement afresh, and so sends its text once in each transaction that
    // is the first to use it.
    const auto touched = std::make_shared<bool>(false);

    auto *server = new QLocalSocket(program);
    QObject::connect(program, &QTcpSocket::disconnected, server, &QLocalSocket::abort);
    QObject::connect(program, &QTcpSocket::readyRead, server, [=, this] {
        const QByteArray request = program->readAll();
        if (m_gone) {
            program->abort();
            return;
        }
        if (m_hung)
            return;
        // A plain read ends in a commit too. sqlca() is waiting for the answer, and so can be asked.
        *committing = request.endsWith("commit") && sqlca().hasPendingWrites();
        if (!touching.isEmpty()) {
            // What a transaction that ends without its writes committed sent does not count.
            if (request.contains(touching))
                *touched = true;
            else if (request.endsWith("rollback") || (request.endsWith("commit") && !*committing))
                *touched = false;
            *committing = *committing && *touched && lost != Lost::Nothing &&
                          m_next.exchange(Lost::Nothing) != Lost::Nothing;
            if (*committing)
                m_touching.clear();
        }
        if (*committing && *atCommit)
            std::exchange(*atCommit, {})();
        if (*committing && lost == Lost::Request) {
            m_refused = away ? 1 : 0;
            program->abort();
        } else
            server->write(request);
    });
    QObject::connect(server, &QLocalSocket::readyRead, program, [=, this] {
        if (*committing && lost == Lost::Answer) {
            m_refused = away ? 1 : 0;
            program->abort();
        } else
            program->write(server->readAll());
    });
    server->connectToServer(m_serverSocket);
}
