/*
 * Breaks a connection, a transaction or a whole server under a Transaction and checks what the
 * later calls may still do. With nothing pending, statements carry on over a new connection; with
 * something lost, they fail until a rollback. In DbRecovery, db is the session that suffers, while
 * shop works on the same database to kill it, compete with it and read what was kept. The restart
 * and hang tests run a PrivateServer of their own, since they kill or pause it. Hung statements
 * run on a second thread, so that the test can resume the server.
 */
#include "platform/db/server_action.h"
#include "support/outcomes.h"
#include "support/printers.h"
#include "support/private_server.h"
#include "support/test_database.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

#include <future>

namespace {

const QString createItems = "create table item (id int primary key)";

// The row stays pending, as these sessions run with autocommit off; the caller commits or rolls
// back.
bool add(Transaction &db, int id)
{
    return db.execute("insert into item values (?)", {id});
}

class DbRecovery : public testing::Test
{
protected:
    void SetUp() override
    {
        shop.run(createItems);
        ASSERT_TRUE(db.connect(shop.options()));
    }

    // Waits until the process list no longer shows the session, since KILL only marks it to end.
    // Without the wait, db's next statement could still reach the old session.
    void cutConnection()
    {
        const Value id = db.selectRow("select connection_id()")[0];
        shop.run("kill " + id.toText());
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return shop.value("select id from information_schema.processlist where id = ?", {id}).isNull();
        }));
    }

    // Read over shop's session: rows pending in db do not show, but rows pending in shop.db() do.
    QString committed() { return shop.value("select group_concat(id order by id) from item").toText(); }

    // Reads, writes and commits are all refused, and a failed commit does not clear that state,
    // hence the second one. The rollback does, and a select then works again.
    void expectRefusalUntilRollback()
    {
        EXPECT_FALSE(add(db, 50));
        EXPECT_TRUE(db.selectRow("select 1").failed());
        EXPECT_FALSE(db.executeImmediate("commit"));
        EXPECT_FALSE(isStored(db.commit()));
        EXPECT_FALSE(isStored(db.commit()));
        EXPECT_NE(db.error().code, 0);
        EXPECT_TRUE(db.rollback());
        EXPECT_EQ(db.selectRow("select 1")[0], 1);
    }

    TestDatabase shop;
    Transaction db;
};

TEST_F(DbRecovery, WithNothingPendingEveryKindOfStatementGoesOn)
{
    const QString settings = "select @@autocommit, @@tx_isolation, @@sql_mode, @@character_set_client,"
                             " @@innodb_lock_wait_timeout, database()";
    const ValueList before = db.selectRow(settings).values;
    // Both differ from the server's usual defaults, so a new connection that skipped its setup
    // would fail the first use below.
    ASSERT_EQ(before.mid(0, 2), (ValueList{0, "READ-COMMITTED"}));

    // Each use leaves nothing pending, so the next cut finds nothing to lose. Row 1 is committed
    // and row 2 rolled back, which leaves "1" at the end.
    const std::function<bool()> uses[] = {
        [&] { return db.selectRow(settings).values == before; },
        [&] { return add(db, 1) && isStored(db.commit()); },
        [&] { return add(db, 2) && db.rollback(); },
        [&] { return db.executeImmediate("create table other (id int)"); },
        [&] { return db.describe("select * from item").has_value(); },
        [&] { return isStored(db.commit()); },
    };
    for (const auto &use : uses) {
        cutConnection();
        EXPECT_TRUE(use()) << db.error().text.toStdString();
        EXPECT_EQ(db.error().code, 0);
    }
    EXPECT_EQ(committed(), "1");
}

TEST_F(DbRecovery, HalfATransactionNeverCommits)
{
    shop.run("insert into item values (1)");
    // Three ways to have something to lose: an insert, a delete behind a comment, and a select
    // that changes nothing but locks rows.
    const std::function<bool()> starts[] = {
        [&] { return add(db, 2); },
        [&] { return db.executeImmediate("/* first */ DELETE from item"); },
        [&] { return db.selectRow("select id from item for update").ok(); },
    };
    // Each would run on a new connection without the lost first half. The create table matters
    // too, as the server commits implicitly before such a statement.
    const std::function<bool()> sequels[] = {
        [&] { return add(db, 3); },
        [&] { return db.selectRow("select 1").ok(); },
        [&] { return db.executeImmediate("create table other (id int)"); },
        [&] { return isStored(db.commit()); },
    };
    for (const auto &start : starts) {
        for (const auto &sequel : sequels) {
            ASSERT_TRUE(start());
            cutConnection();
            EXPECT_FALSE(sequel());
            expectRefusalUntilRollback();
            EXPECT_EQ(committed(), "1");
        }
    }
}

TEST_F(DbRecovery, TheVictimOfADeadlockCannotCommitTheRest)
{
    for (const char *blocked :
         {"insert into item values (10)", "select id from item where id >= 10 for update",
          "create temporary table copy select id from item where id >= 10 for update"}) {
        // The server undoes the smaller of the two transactions, whichever closes the circle.
        Transaction &rival = shop.db();
        // 31 rows against db's one make db the smaller transaction, and so the victim. The rival
        // waits for db's row 1 and db for the rival's rows from 10 up.
        ASSERT_TRUE(rival.execute("insert into item select seq from seq_10_to_40"));
        ASSERT_TRUE(add(db, 1));
        auto rivalAdded = std::async(std::launch::async, [&] { return add(rival, 1); });
        EXPECT_FALSE(db.selectAll(blocked));
        EXPECT_EQ(db.error().code, 1213);
        EXPECT_TRUE(rivalAdded.get());
        rival.rollback();

        expectRefusalUntilRollback();
        EXPECT_EQ(committed(), "");
    }
}

TEST_F(DbRecovery, ALockTimeOutFailsOnlyItsStatement)
{
    // With no time to wait, the insert of the row that shop holds fails at once.
    ASSERT_TRUE(db.executeImmediate("set innodb_lock_wait_timeout = 0"));
    ASSERT_TRUE(add(shop.db(), 1) && add(db, 2));
    EXPECT_FALSE(add(db, 1));
    EXPECT_EQ(db.error().code, 1205);
    EXPECT_TRUE(isStored(db.commit()));
    // Row 2 outlived the failed statement and was committed. Row 1 is still pending in shop's own
    // session, which is where this reads.
    EXPECT_EQ(committed(), "1,2");
}

TEST(DbServerRestart, TheNextStatementTriesAgainUntilTheServerIsBack)
{
    PrivateServer server(PrivateServer::Network::Loopback);
    TestDatabase shop(server.options());
    Transaction &db = shop.db();
    shop.run(createItems);
    shop.run("insert into item values (1)");

    // A billion rows cannot all have arrived when the server dies. The loop drains what did, and
    // the cursor must then report a failure, not an end of data.
    const auto cursor = db.openCursor("select seq from seq_1_to_1000000000");
    ASSERT_TRUE(cursor && cursor->next());
    server.kill();
    while (cursor->next()) {
    }
    EXPECT_TRUE(cursor->failed());
    // This insert never reached a server, so nothing is pending and row 3 can follow without a
    // rollback.
    EXPECT_FALSE(add(db, 2));
    EXPECT_TRUE(db.error().isLostServer());
    EXPECT_EQ(db.error().text, DbError::lostServerText);

    server.start();
    ASSERT_TRUE(add(db, 3));
    server.kill();
    server.start();
    // Row 3 was pending when the server died. The server is back before db notices, yet neither
    // the insert nor the commit may pass as if row 3 were still there.
    EXPECT_FALSE(add(db, 4) || isStored(db.commit()));
    db.rollback();
    EXPECT_EQ(shop.value("select group_concat(id) from item"), "1");
}

TEST(DbServerRestart, OnlyAServerFoundGoneAtOnceIsStartedAgain)
{
    PrivateServer server;
    ConnectOptions options = server.options();
    options.timeoutSeconds = 2;
    int restarts = 0;
    server_action::setRestarter([&](const ConnectOptions &, QString *) {
        ++restarts;
        server.start();
        return true;
    });
    // The restarter refers to server and restarts, so it is taken away before they are destroyed.
    const auto forget = qScopeGuard([] { server_action::setRestarter(nullptr); });

    server.kill();
    Transaction db;
    EXPECT_TRUE(db.connect(options)) << db.error().text.toStdString();
    EXPECT_EQ(restarts, 1);

    // A paused server is there but does not answer, so the connect fails without calling the
    // restarter and the count stays at 1.
    server.pause();
    EXPECT_FALSE(db.connect(options));
    server.resume();
    EXPECT_EQ(restarts, 1);
}

// A server that is stopped rather than dead answers nothing, on its local socket too.
TEST(DbServerHang, AStatementFailsAfterTheTimeLimitAndNothingOfItsTransactionIsKept)
{
    PrivateServer server;
    ConnectOptions options = server.options();
    // Long enough that a busy machine's ordinary statements keep within it.
    options.silenceSeconds = 3;
    options.timeoutSeconds = 3;
    Transaction db;
    ASSERT_TRUE(db.connect(options));
    ASSERT_TRUE(db.executeImmediate("create database hang") && db.executeImmediate("use hang"));
    ASSERT_TRUE(db.executeImmediate(createItems));

    // Each round starts a transaction with its own number.
    const auto whileHung = [&](int round, const std::function<bool()> &use) {
        ASSERT_TRUE(add(db, round));
        server.pause();
        auto outcome = std::async(std::launch::async, use);
        const bool answered = outcome.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        // Resumed before the assertion can leave the function: the future of std::async waits for
        // its thread when destroyed, and that thread may be waiting for the server.
        server.resume();
        ASSERT_TRUE(answered) << "the statement waited for the stopped server";
        EXPECT_FALSE(outcome.get());
        EXPECT_EQ(db.error().text.section('\n', -1), DbError::lostServerText);
        EXPECT_FALSE(isStored(db.commit()));
        db.rollback();
    };
    whileHung(10, [&] { return add(db, 11); });
    whileHung(20, [&] { return db.selectRow("select count(*) from item").ok(); });
    // The server may or may not carry out a commit that it got before it stopped.
    whileHung(30, [&] { return isStored(db.commit()); });

    // Rows 10, 11 and 20 must all be gone; row 30 may be there or not.
    EXPECT_EQ(db.selectRow("select count(*) from item where id <> 30")[0], 0);
    EXPECT_TRUE(add(db, 40) && isStored(db.commit()));
}

// One action waits for a silent server once: what follows in it fails at once, and the next action tries
// again.
TEST(DbServerHang, AfterOneSilenceTheRestOfTheActionFailsAtOnce)
{
    PrivateServer server;
    ConnectOptions options = server.options();
    options.silenceSeconds = 3;
    options.timeoutSeconds = 3;
    Transaction db;
    ASSERT_TRUE(db.connect(options));
    ASSERT_TRUE(db.executeImmediate("create database hang") && db.executeImmediate("use hang"));
    ASSERT_TRUE(db.executeImmediate(createItems));

    server.pause();
    struct Outcome {
        bool anySucceeded = false;
        qint64 afterFirstMs = 0;
        QStringList texts;
    };
    auto action = std::async(std::launch::async, [&] {
        // All calls in this lambda belong to one action, so those after the first select know of
        // its silence.
        const server_action::Scope scope;
        Outcome outcome;
        outcome.anySucceeded = db.selectRow("select count(*) from item").ok();
        outcome.texts << db.error().text;
        // The first select may use up its three seconds. The rest together get 1.5, half of one
        // limit, so a second wait would show.
        QElapsedTimer rest;
        rest.start();
        // A write, a reconnect after the lost connection, a commit and a rollback.
        outcome.anySucceeded |= add(db, 1);
        outcome.texts << db.error().text;
        outcome.anySucceeded |= db.selectRow("select 1").ok();
        outcome.texts << db.error().text;
        outcome.anySucceeded |= isStored(db.commit());
        db.rollback();
        outcome.afterFirstMs = rest.elapsed();
        return outcome;
    });
    const bool answered = action.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    server.resume();
    ASSERT_TRUE(answered);
    const Outcome outcome = action.get();
    EXPECT_FALSE(outcome.anySucceeded);
    EXPECT_LT(outcome.afterFirstMs, 1500) << "the action waited for the server more than once";
    EXPECT_EQ(outcome.texts, QStringList(3, DbError::lostServerText));

    // The action is over and rolled back, so db tries the server again; row 1 was never stored.
    EXPECT_TRUE(add(db, 2) && isStored(db.commit()));
    EXPECT_EQ(db.selectRow("select group_concat(id) from item")[0], "2");
}

} // namespace
