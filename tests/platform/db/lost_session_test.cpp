// A network that stalls at a commit leaves the server holding the session, its open transaction and its
// row locks for hours. The program ends that session on its new connection before it asks what became of
// the commit, so that neither its own finding-out nor another user's save waits on those locks.

#include "support/commit_cutter.h"
#include "support/private_server.h"
#include "support/shop_test.h"
#include "support/test_database.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <future>
#include <thread>

namespace {

using Lost = CommitCutter::Lost;

class LostSession : public ShopTest
{
protected:
    LostSession()
    {
        run("create table held_rows (id int primary key, n int not null) engine = InnoDB");
        network.setServerSideKept(true);
    }

    bool isRunning(const Value &thread)
    {
        return value("select count(*) from information_schema.processlist where id = ?", {thread}).toInt() >
               0;
    }

    CommitCutter network;
};

TEST_F(LostSession, isEndedBeforeTheCommitIsFoundOutAndHoldsNoOneUp)
{
    const struct {
        Lost lost;
        bool stored;
    } cases[] = {{Lost::Request, false}, {Lost::Answer, true}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.stored ? "answer lost" : "commit lost");
        run("delete from held_rows");
        run("insert into held_rows values (1, 0)");
        network.cutNextSave(test.lost);
        const Value thread = sqlca().selectRow("select connection_id()")[0];
        ASSERT_TRUE(sqlca().execute("update held_rows set n = n + 1 where id = 1"));

        const bool stored =
            sqlca().commit().match([] { return true; }, [] { return false; }, [] { return false; });
        EXPECT_EQ(stored, test.stored) << qPrintable(sqlca().error().text);
        EXPECT_FALSE(sqlca().lostCommit()) << "not found out at once: " << qPrintable(sqlca().error().text);
        // A killed session may take a moment to end on the server.
        EXPECT_TRUE(widgets::waitUntil([&] { return !isRunning(thread); }, 5000))
            << "the lost session still runs on the server";

        // Another clerk's save of the same row goes through at once.
        run("update held_rows set n = n + 10 where id = 1");
        EXPECT_EQ(value("select n from held_rows where id = 1").toInt(), test.stored ? 11 : 10);
        ASSERT_TRUE(sqlca().execute("update held_rows set n = n + 100 where id = 1"));
        ASSERT_TRUE(sqlca().commit().match([] { return true; }, [] { return false; }, [] { return false; }));
    }
}

// Between the program and a server that it reaches over TCP, as through NAT, a container's port mapping or
// a tunnel: the server sees every session come from the relay's address. The relay stalls the first
// connection that prepares a statement with the text, once the server has taken its execution: neither side
// hears from the other again, and the server keeps the session, its transaction and its locks.
class StallingRelay
{
public:
    StallingRelay(int serverPort, QByteArray stallAfter) : m_stallAfter(std::move(stallAfter))
    {
        std::promise<int> listeningPort;
        std::future<int> listening = listeningPort.get_future();
        m_thread.reset(QThread::create([this, serverPort, port = std::move(listeningPort)]() mutable {
            QTcpServer listener;
            listener.listen(QHostAddress::LocalHost);
            QObject::connect(&listener, &QTcpServer::newConnection,
                             [&] { relay(listener, listener.nextPendingConnection(), serverPort); });
            port.set_value(listener.serverPort());
            QEventLoop().exec();
        }));
        m_thread->start();
        m_port = listening.get();
    }
    ~StallingRelay()
    {
        m_thread->quit();
        m_thread->wait();
    }
    int port() const { return m_port; }

private:
    void relay(QTcpServer &listener, QTcpSocket *program, int serverPort)
    {
        auto *server = new QTcpSocket(program);
        const auto stalled = std::make_shared<bool>(false);
        const auto prepared = std::make_shared<bool>(false);
        QObject::connect(program, &QTcpSocket::readyRead, server, [=, &listener, this] {
            const QByteArray request = program->readAll();
            if (*stalled)
                return;
            server->write(request);
            *stalled = std::exchange(*prepared, false);
            *prepared = !m_stallAfter.isEmpty() && request.contains(m_stallAfter);
            if (*prepared)
                m_stallAfter.clear();
            if (*stalled) {
                // The program's end goes, as a program gives up; the server's stays until the relay ends.
                server->setParent(&listener);
            }
        });
        QObject::connect(server, &QTcpSocket::readyRead, program, [=] {
            if (!*stalled)
                program->write(server->readAll());
        });
        QObject::connect(program, &QTcpSocket::disconnected, server, [=] {
            if (!*stalled)
                server->abort();
        });
        server->connectToHost(QHostAddress::LocalHost, quint16(serverPort));
    }

    QByteArray m_stallAfter; // on the relay's thread only, once it runs
    std::unique_ptr<QThread> m_thread;
    int m_port = 0;
};

bool committed(Transaction &db)
{
    return db.commit().match([] { return true; }, [] { return false; }, [] { return false; });
}

// A clerk's connection stalls after the first write of a save, and the clerk is told, after the limit,
// that the connection broke. The old session still holds the row on the server. The clerk's next save ends
// it, through the relay, and stores at once; so does another clerk's save after it.
TEST(LostSessionThroughARelay, isEndedAtTheClerksNextActionAndHoldsNoOneUp)
{
    constexpr int limit = 2; // seconds
    PrivateServer server(PrivateServer::Network::Loopback);
    TestConnection root(server.options());
    root.run("create database relayed");
    root.run("create table relayed.max_tbl (id int primary key, n int not null) engine = InnoDB");
    root.run("insert into relayed.max_tbl values (1, 0)");
    StallingRelay relay(server.port(), "update max_tbl");
    ConnectOptions options = server.options();
    options.host = "127.0.0.1";
    options.port = relay.port();
    options.database = "relayed";
    options.silenceSeconds = limit;
    Transaction clerk, other;
    ASSERT_TRUE(clerk.connect(options)) << qPrintable(clerk.error().text);
    ASSERT_TRUE(other.connect(options)) << qPrintable(other.error().text);
    const Value stalled = clerk.selectRow("select connection_id()")[0];

    const QString save = "update max_tbl set n = n + 1 where id = 1";
    EXPECT_FALSE(clerk.execute(save));
    EXPECT_TRUE(clerk.error().isLostServer()) << qPrintable(clerk.error().text);
    clerk.rollback();
    EXPECT_EQ(root.value("select count(*) from information_schema.innodb_trx where trx_mysql_thread_id = ?",
                         {stalled}),
              Value(1))
        << "the stalled session should still hold the row";

    for (Transaction *db : {&clerk, &other}) {
        SCOPED_TRACE(db == &clerk ? "the same clerk" : "another clerk");
        QElapsedTimer taken;
        taken.start();
        ASSERT_TRUE(db->execute(save)) << qPrintable(db->error().text);
        ASSERT_TRUE(committed(*db)) << qPrintable(db->error().text);
        EXPECT_LT(taken.elapsed(), limit * 1000) << "held up by the old session";
    }
    EXPECT_EQ(root.value("select n from relayed.max_tbl where id = 1"), Value(2)) << "each save stored once";
    EXPECT_EQ(root.value("select count(*) from information_schema.processlist where id = ?", {stalled}),
              Value(0));
}

// Where the old session cannot be ended, as the account that connects now may not end another's session,
// a save that waits on it names its thread, and the ways that it ends: its own idle limit, which the server's
// global one, changed since it opened, is not.
TEST(LostSessionThroughARelay, oneThatCannotBeEndedIsNamedWithTheWayOut)
{
    PrivateServer server(PrivateServer::Network::Loopback);
    TestConnection root(server.options());
    root.run("create database relayed");
    root.run("create table relayed.max_tbl (id int primary key, n int not null) engine = InnoDB");
    root.run("insert into relayed.max_tbl values (1, 0)");
    root.run("create user clerk@'%' identified by 'clerk'");
    root.run("grant all on relayed.* to clerk@'%'");
    StallingRelay relay(server.port(), "update max_tbl");
    ConnectOptions options = server.options();
    options.host = "127.0.0.1";
    options.port = relay.port();
    options.database = "relayed";
    options.silenceSeconds = 2;
    Transaction db;
    ASSERT_TRUE(db.connect(options)) << qPrintable(db.error().text);
    const QString stalled = db.selectRow("select connection_id()")[0].toText();
    root.run("set global wait_timeout = 60");
    const QString save = "update max_tbl set n = n + 1 where id = 1";
    EXPECT_FALSE(db.execute(save));
    db.rollback();

    options.user = "clerk";
    options.password = "clerk";
    ASSERT_TRUE(db.connect(options)) << qPrintable(db.error().text);
    ASSERT_TRUE(db.execute("set session innodb_lock_wait_timeout = 1"));
    EXPECT_FALSE(db.execute(save));
    const QString told = db.error().text;
    EXPECT_TRUE(told.startsWith(DbError::heldByAnotherText())) << qPrintable(told);
    EXPECT_TRUE(told.contains("线程 " + stalled + "）还在数据库服务器上")) << qPrintable(told);
    EXPECT_TRUE(told.contains("28800 秒（wait_timeout）")) << qPrintable(told);
    EXPECT_TRUE(told.contains("KILL " + stalled)) << qPrintable(told);
    db.rollback();

    // Once an administrator has ended it, nothing more is said of it.
    root.run("kill connection " + stalled);
    ASSERT_TRUE(widgets::waitUntil([&] { return db.execute(save); }, 5000)) << qPrintable(db.error().text);
    EXPECT_EQ(db.error().text, QString());
    ASSERT_TRUE(committed(db));
}

// A wait on another session is told in the clerk's words, the server's kept aside; the transaction stays
// open after a lock wait and can be committed, and a deadlock undoes it until the rollback.
TEST_F(LostSession, aWaitOnAnotherSessionIsToldAsOne)
{
    run("insert into held_rows values (1, 0), (2, 0)");
    Transaction other;
    ASSERT_TRUE(other.connect(testServerOptions(sqlca().database())));
    ASSERT_TRUE(other.execute("set session innodb_lock_wait_timeout = 1"));
    ASSERT_TRUE(sqlca().execute("update held_rows set n = 1 where id = 1"));
    EXPECT_FALSE(other.execute("update held_rows set n = 2 where id = 1"));
    EXPECT_EQ(other.error().code, DbError::lockWaitTimeout);
    EXPECT_EQ(other.error().text, DbError::heldByAnotherText());
    EXPECT_TRUE(other.error().said.contains("Lock wait timeout")) << qPrintable(other.error().said);
    EXPECT_FALSE(other.error().isLostServer());
    EXPECT_FALSE(other.error().endsAction());
    ASSERT_TRUE(committed(sqlca()));
    ASSERT_TRUE(other.execute("update held_rows set n = 2 where id = 1")) << qPrintable(other.error().text);
    ASSERT_TRUE(committed(other));
    EXPECT_EQ(value("select n from held_rows where id = 1"), Value(2));

    // Each holds one row and waits for the other's: the server undoes one of them.
    ASSERT_TRUE(sqlca().execute("update held_rows set n = 3 where id = 1"));
    ASSERT_TRUE(other.execute("update held_rows set n = 4 where id = 2"));
    std::thread waiting([&] { std::ignore = other.execute("update held_rows set n = 4 where id = 1"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool first = sqlca().execute("update held_rows set n = 3 where id = 2");
    waiting.join();
    Transaction &undone = first ? other : sqlca();
    EXPECT_EQ(undone.error().code, DbError::deadlock);
    EXPECT_EQ(undone.error().text, DbError::heldByAnotherText());
    EXPECT_FALSE(undone.execute("update held_rows set n = 5 where id = 1")) << "its work is gone";
    undone.rollback();
    ASSERT_TRUE(committed(first ? sqlca() : other));
}

} // namespace
