/*
 * Relays connections from a loopback port to the server's local socket, and can break one at a
 * commit. The listener and its event loop have a thread of their own, since the program's thread
 * blocks while it waits for the database. relay() runs there for a new connection, takes over the
 * cut set for it, and installs a handler for each direction. A commit is recognised by the end of
 * the request; the cut falls before it goes on, or when its answer arrives. Atomics carry the
 * settings for the next connection, and m_marking guards those tied to a text.
 */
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
    // Blocks until the thread is listening, so port() gives the real port even when 0 left the
    // choice to the system.
    m_port = listening.get();
}

CommitCutter::~CommitCutter()
{
    // Leaving the event loop ends the thread's function, which destroys the listener on the thread
    // that made it. The wait keeps the members alive until then.
    m_thread->quit();
    m_thread->wait();
}

void CommitCutter::cutNextSave(Lost what, Then then, const QString &touching)
{
    // Set before sqlca() connects below, because relay() takes the cut as the connection arrives.
    if (touching.isEmpty()) {
        m_next = what;
        m_then = then;
    } else {
        cutSaveOf(touching.toUtf8(), what, then);
    }
    ConnectOptions options = installation::connectOptions(sqlca().database());
    options.host = "127.0.0.1";
    options.port = m_port;
    requireSuccess(sqlca(), sqlca().connect(options));
}

void CommitCutter::cutNextConnection(Lost what, const QString &touching, Then then)
{
    if (touching.isEmpty()) {
        m_next = what;
        m_then = then;
    } else {
        cutSaveOf(touching.toUtf8(), what, then);
    }
}

void CommitCutter::atNextSave(std::function<void()> step)
{
    m_atCommit = std::move(step);
    // Nothing is cut here; the call is for its new connection, whose relay() picks up the step.
    cutNextSave(Lost::Nothing);
}

void CommitCutter::routeProgram() const
{
    if (!installation::server.set("127.0.0.1") || !installation::port.set(QString::number(m_port)))
        throw std::runtime_error("cannot write the settings");
}

void CommitCutter::cutSaveOf(const QByteArray &text, Lost what, Then then)
{
    // takeMark() reads these three on the relay's thread, so they change together.
    const QMutexLocker marking(&m_marking);
    m_mark = text;
    m_markedLost = what;
    m_markedThen = then;
}

void CommitCutter::hangAt(const QByteArray &text)
{
    const QMutexLocker marking(&m_marking);
    m_hangAt = text;
}

void CommitCutter::relay(QTcpSocket *program)
{
    // The count drops with each connection that gets this far: 1 refuses one, and the next finds
    // 0. Below zero it refuses nothing, and a cut sets it anew.
    if (m_gone || m_refused.fetch_sub(1) > 0) {
        program->abort();
        return;
    }
    if (m_hung)
        return; // the connection stays open, and the greeting never comes
    // These outlive the call, as both handlers share them. exchange() empties the member, so a
    // later connection does not inherit the cut.
    const auto committing = std::make_shared<bool>(false);
    const auto lost = std::make_shared<Lost>(m_next.exchange(Lost::Nothing));
    const auto away = std::make_shared<bool>(m_then.exchange(Then::ServerAnswers) == Then::ServerAway);
    const auto marked = std::make_shared<bool>(false);
    const auto atCommit = std::make_shared<std::function<void()>>(std::exchange(m_atCommit, {}));

    auto *server = new QLocalSocket(program);
    const auto closing = std::make_shared<QMetaObject::Connection>(
        QObject::connect(program, &QTcpSocket::disconnected, server, &QLocalSocket::abort));
    const auto cut = [=, this] {
        // The program's abort() emits disconnected, which would close the server's side too unless
        // this link is removed first.
        if (m_serverSideKept)
            QObject::disconnect(*closing);
        program->abort();
    };
    QObject::connect(program, &QTcpSocket::readyRead, server, [=, this] {
        const QByteArray request = program->readAll();
        if (m_gone) {
            program->abort();
            return;
        }
        // The lock ends with this statement; takeMark() locks the same mutex, which is not
        // recursive.
        if (const QMutexLocker marking(&m_marking); !m_hangAt.isEmpty() && request.contains(m_hangAt)) {
            m_hangAt.clear();
            m_hung = true;
        }
        if (m_hung)
            return;
        // A plain read ends in a commit too. sqlca() is waiting for the answer, and so can be asked.
        *committing = request.endsWith("commit") && sqlca().hasPendingWrites();
        takeMark(request, *committing, *marked, *lost, *away);
        if (*committing && *atCommit)
            std::exchange(*atCommit, {})();
        if (*committing && *lost == Lost::Request) {
            // Set before the cut, as the program may reconnect as soon as it sees the break.
            m_refused = *away ? 1 : 0;
            cut();
        } else
            server->write(request);
    });
    QObject::connect(server, &QLocalSocket::readyRead, program, [=, this] {
        // The flag stays set until the next request, so what arrives now answers the commit.
        if (*committing && *lost == Lost::Answer) {
            m_refused = *away ? 1 : 0;
            cut();
        } else
            program->write(server->readAll());
    });
    server->connectToServer(m_serverSocket);
}

void CommitCutter::takeMark(const QByteArray &request, bool committing, bool &marked, Lost &lost, bool &away)
{
    const QMutexLocker marking(&m_marking);
    if (m_mark.isEmpty())
        return;
    // What a transaction that ends without its writes committed sent does not count.
    const bool ended = request.endsWith("rollback") || (request.endsWith("commit") && !committing);
    // With "cp_tbl" as the mark, an insert into it sets the flag and a rollback clears it, so a
    // later commit of writes to other tables passes uncut.
    marked = (marked && !ended) || request.contains(m_mark);
    if (!committing || !marked)
        return;
    // The cut moves to this connection, and the emptied mark keeps it from striking another.
    lost = std::exchange(m_markedLost, Lost::Nothing);
    away = std::exchange(m_markedThen, Then::ServerAnswers) == Then::ServerAway;
    m_mark.clear();
}
