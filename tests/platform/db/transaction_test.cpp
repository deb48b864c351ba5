/*
 * Runs a Transaction against a real database and checks values, errors, locks, cursors and the
 * reuse of statements, then how a connection is made. In DbStatements, db is the session under
 * test and shop a second session on the same database, which prepares the tables and sees what
 * others would see. Writes on db stay pending until a commit, so a count through shop tells
 * pending work from stored work. The DbConnect tests open their own connections, with accounts,
 * limits and named sources that the fixture does not cover.
 */
#include "platform/core/data_sources.h"
#include "support/outcomes.h"
#include "support/printers.h"
#include "support/program_folder.h"
#include "support/test_database.h"

#include <QScopeGuard>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <tuple>

namespace {

class DbStatements : public testing::Test
{
protected:
    void SetUp() override
    {
        // The unique name of at most 8 characters gives the tests two ways to make an insert fail:
        // a duplicate and a longer text.
        shop.run("create table item (id int auto_increment primary key, name varchar(8) unique)");
        ASSERT_TRUE(db.connect(shop.options()));
    }
    bool add(const QString &name) { return db.execute("insert into item (name) values (?)", {name}); }
    // Counts over shop's session, so db's pending rows are left out, but a row pending in
    // shop.db() is included.
    int committedRows() { return shop.value("select count(*) from item").toInt(); }

    TestDatabase shop;
    Transaction db;
};

TEST_F(DbStatements, EveryTypeComesBackAsItWent)
{
    const QDate day(2024, 2, 29);
    const struct {
        const char *column;
        Value value;
    } cases[] = {
        {"bigint", std::numeric_limits<qint64>::min()},
        {"tinyint", -5},
        {"tinyint unsigned", 200},
        {"bigint unsigned", *Decimal::parse(u"18446744073709551615")},
        {"decimal(30,4)", *Decimal::parse(u"-12345678901234567890123456.7800")},
        {"decimal(30,4)", *Decimal::parse(u"-0.0050")},
        {"double", 0.1},
        {"varchar(20)", "飞鹊😀 '\\; ?"},
        {"varchar(20)", ""},
        {"varchar(20)", Value()},
        {"mediumtext", QString(100'000, u'货')},
        {"blob", QByteArray("\0\xff'", 3).repeated(200)},
        {"blob", QByteArray()},
        {"date", day},
        {"time", QTime(23, 59, 58)},
        {"datetime", QDateTime(day, QTime(8, 7, 6))},
    };
    for (const auto &[column, value] : cases) {
        SCOPED_TRACE(column);
        shop.run(QString("create or replace table sample (v %1)").arg(column));
        shop.run("insert into sample values (?)", {value});
        // Unlike =, the <=> operator matches null with null, so the null case finds its row too.
        // The value is sent once to be stored and once to be compared.
        const Value back = shop.value("select v from sample where v <=> ?", {value});
        EXPECT_EQ(back.type(), value.type());
        EXPECT_EQ(back.toBytes(), value.toBytes());
    }
}

// The values of one statement share the room that they are sent from, and a later run of the same
// statement takes it over.
TEST_F(DbStatements, EachValueOfAStatementKeepsItsOwn)
{
    const QString select = "select ?, ?, ?, ?, ?, ?";
    // Place by place, the second run has a value of another length or type, so bytes or lengths
    // left over from the first would show.
    const QList<ValueList> runs = {
        {"货品名称", *Decimal::parse(u"1234.5600"), "", QByteArray("\0b", 2), Value(), "飞鹊😀"},
        {"a", *Decimal::parse(u"7"), "长一点的第二个名称", QByteArray(), 3, QString(QChar(0xd800)) + "b"},
    };
    for (const ValueList &values : runs) {
        const std::optional<QList<ValueList>> rows = db.selectAll(select, values);
        ASSERT_TRUE(rows && rows->size() == 1);
        for (qsizetype i = 0; i < values.size(); ++i)
            EXPECT_EQ(rows->first()[i].toBytes(), values[i].toBytes()) << i;
    }
}

TEST_F(DbStatements, ATimeWithMillisecondsMatchesTheRowItWasSavedTo)
{
    // The column holds whole seconds, so the row is found again only if the 900 milliseconds are
    // dropped both from the stored value and from the one compared.
    const QDateTime stamp(QDate(2024, 1, 1), QTime(8, 0, 0, 900));
    shop.run("create table sample (v datetime)");
    shop.run("insert into sample values (?), ('0000-00-00')", {stamp});
    EXPECT_EQ(shop.value("select count(*) from sample where v = ?", {stamp}), 1);
    // The zero date sorts lowest, so min picks it; it is no real date and comes back as null.
    EXPECT_TRUE(shop.value("select min(v) from sample").isNull());
}

TEST_F(DbStatements, ASingleRowSelectTellsNoRowFromErrors)
{
    ASSERT_TRUE(add("a") && add("b"));
    EXPECT_EQ(db.selectRow("select id, name from item where name = ?", {"b"}).values, (ValueList{2, "b"}));
    EXPECT_TRUE(db.selectRow("select id from item where name = ?", {"c"}).noRow());
    EXPECT_EQ(db.error().code, 0);
    // Too many rows, an unknown column and a missing argument are errors, not an absent row. In
    // the last select the subquery gives one row for id 1 and two for id 2, so it fails only at
    // the second row.
    for (const char *sql : {"select id from item", "select nothing from item", "select ?",
                            "select (select id from item where id <= i.id) from item i order by id"}) {
        EXPECT_TRUE(db.selectRow(sql).failed()) << sql;
        EXPECT_NE(db.error().code, 0) << sql;
    }
    // The failed selects undid nothing, so both inserts can still be committed.
    EXPECT_TRUE(isStored(db.commit()));
    EXPECT_EQ(committedRows(), 2);
}

TEST_F(DbStatements, WritesReportKeysCountsAndErrors)
{
    ASSERT_TRUE(add("a") && add("b"));
    EXPECT_EQ(db.lastInsertId(), 2);
    ASSERT_TRUE(db.execute("update item set name = name"));
    // Setting a name to itself changes nothing, yet both rows count: the number is of rows
    // matched, not of rows changed.
    EXPECT_EQ(db.affectedRows(), 2);
    ASSERT_TRUE(db.execute("delete from item where id = ?", {99}));
    EXPECT_EQ(db.affectedRows(), 0);
    EXPECT_FALSE(add("far too long"));
    EXPECT_FALSE(db.execute("update item set name = ?", {qQNaN()}));
    EXPECT_FALSE(db.executeImmediate("delete from item; delete from item"));
    EXPECT_FALSE(add("a"));
    EXPECT_TRUE(db.rollback());
    // The rollback succeeded but left the error of the failed insert in place, so a caller can
    // roll back first and report afterwards.
    EXPECT_EQ(db.error().code, DbError::duplicateKey);
}

TEST_F(DbStatements, OnlyCommittedWorkIsSeenAndThenAtOnce)
{
    // Left pending in shop's session, so committedRows includes it: 1 before db commits and 2
    // after.
    ASSERT_TRUE(shop.db().execute("insert into item values (100, 'theirs')"));
    {
        // The scope ends without a commit, which undoes the insert; db therefore counts only "b"
        // below.
        Transaction::Scope abandoned(db);
        ASSERT_TRUE(add("a"));
    }
    Transaction::Scope work(db);
    ASSERT_TRUE(add("b"));
    EXPECT_EQ(db.selectRow("select count(*) from item")[0], 1);
    EXPECT_EQ(committedRows(), 1);
    ASSERT_TRUE(isStored(work.commit()));
    EXPECT_EQ(committedRows(), 2);

    ASSERT_TRUE(add("c"));
    // A second disconnect succeeds as well. The pending "c" is lost, and a statement after a
    // deliberate disconnect does not connect again.
    EXPECT_TRUE(db.disconnect() && db.disconnect());
    EXPECT_FALSE(add("d") || isStored(db.commit()));
    EXPECT_EQ(committedRows(), 2);
}

TEST_F(DbStatements, NeitherAReadNorAFailedWriteLeavesALock)
{
    shop.run("insert into item (name) values ('a'), ('b')");
    // LOCK TABLES WRITE waits for what an open transaction of a client holds on the table. An ALTER TABLE
    // would also collide with the server's own work: it locks the statistics tables that every DDL elsewhere
    // writes, and it waits for the purge and statistics tasks that read the table.
    const auto isFree = [&] {
        // With nowait, a lock held elsewhere makes this fail at once instead of waiting.
        const bool free = shop.db().executeImmediate("lock tables item write nowait");
        std::ignore = shop.db().executeImmediate("unlock tables");
        shop.db().rollback();
        return free;
    };
    // A locking read held open shows first that isFree can return false; otherwise the loop below
    // would prove nothing.
    Transaction holder;
    ASSERT_TRUE(holder.connect(shop.options()) && holder.execute("select id from item for update"));
    EXPECT_FALSE(isFree());
    holder.rollback();
    // The last two uses fail, on an unknown column and on a name that is already there, and must
    // not leave a transaction open either.
    const std::function<void()> uses[] = {
        [&] { db.selectAll("select * from item"); },
        [&] { db.selectRow("select * from item where 1 = 0"); },
        [&] { db.openCursor("select * from item")->next(); },
        [&] { db.describe("select * from item"); },
        [&] { db.selectRow("select nothing from item"); },
        [&] { add("a"); },
    };
    for (const auto &use : uses) {
        use();
        EXPECT_FALSE(db.hasPendingWrites());
        EXPECT_TRUE(isFree());
    }
}

TEST_F(DbStatements, TriggersAndProceduresGoAsOneText)
{
    ASSERT_TRUE(
        db.executeImmediate("create procedure two(n char(1)) begin insert into item (name) values (n);"
                            " select name from item; select 2; end"));
    EXPECT_FALSE(db.hasPendingWrites());
    // The call gives two results; the row comes from the first, and the second must be read past
    // before the connection can serve the next call.
    EXPECT_EQ(db.selectRow("call two(?)", {"a"})[0], "a");
    EXPECT_TRUE(db.execute("call two(?)", {"b"}));
    EXPECT_TRUE(db.executeImmediate("call two('c')"));
    EXPECT_EQ(committedRows(), 0);
    ASSERT_TRUE(isStored(db.commit()));
    EXPECT_EQ(committedRows(), 3);

    ASSERT_TRUE(add("d"));
    // The column exists already, so the change fails, but the server commits the pending "d"
    // before it tries. Nothing is pending afterwards, and the count is 4.
    EXPECT_FALSE(db.executeImmediate("alter table item add name int"));
    EXPECT_FALSE(db.hasPendingWrites());
    EXPECT_EQ(db.selectRow("select count(*) from item")[0], 4);
}

TEST_F(DbStatements, CachedStatementsFollowChangedTablesAndDatabases)
{
    ASSERT_TRUE(add("a") && isStored(db.commit()));
    EXPECT_EQ(db.selectRow("select * from item").values, (ValueList{1, "a"}));
    // Another session changes the table between two runs of the same text, so a statement kept
    // from the first run must give the new columns and types.
    shop.run("alter table item modify id decimal(5,1), add extra int default 7");
    EXPECT_EQ(db.selectRow("select * from item").values, (ValueList{1, "a", 7}));
    shop.run("alter table item modify extra varchar(5)");
    {
        const auto cursor = db.openCursor("select * from item");
        ASSERT_TRUE(cursor && cursor->columns().size() == 3);
        EXPECT_EQ(cursor->columns()[0].type, Value::Type::Decimal);
        EXPECT_EQ(cursor->columns()[2].type, Value::Type::Text);
    }

    TestDatabase other;
    other.run("create table item as select 5 as five");
    // The same select now means a table in another database, so the statement kept for the old one
    // must not answer.
    ASSERT_TRUE(db.executeImmediate("use " + other.name()));
    EXPECT_EQ(db.database(), other.name());
    EXPECT_EQ(db.selectRow("select * from item").values, ValueList{5});
}

TEST_F(DbStatements, StatementsArePreparedOnceAndNotHoarded)
{
    const auto counter = [&](const QString &name) {
        return db
            .selectRow("select variable_value from information_schema.session_status where variable_name = ?",
                       {name})[0]
            .toInt();
    };
    // This call prepares the counting query itself. Later calls reuse it, so the 50 inserts of one
    // text add exactly 1.
    const int before = counter("com_stmt_prepare");
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(add(QString::number(i)));
    EXPECT_EQ(counter("com_stmt_prepare"), before + 1);

    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(db.selectRow(QString("select %1").arg(i))[0], i);
    // Statements prepared less those closed are the ones still held on the server: of 300
    // different texts, fewer than 100 may remain.
    EXPECT_LT(counter("com_stmt_prepare") - counter("com_stmt_close"), 100);
}

TEST_F(DbStatements, ACursorStreamsAndFailsWhenInterrupted)
{
    // Row n has n times 100 characters, up to 3000, so each row needs more room than the one
    // before.
    const QString sql = "select repeat('x', seq * 100), seq from seq_1_to_30";
    auto cursor = db.openCursor(sql);
    size_t rows = 0;
    while (cursor->next())
        EXPECT_EQ(cursor->raw(0), std::string(++rows * 100, 'x'));
    EXPECT_EQ(rows, 30u);
    // The cursor was read to its end, so a later statement does not count as an interruption.
    EXPECT_TRUE(add("a"));
    EXPECT_FALSE(cursor->failed());

    cursor = db.openCursor(sql);
    ASSERT_TRUE(cursor->next());
    // Rows are still to come here: the insert goes through and the cursor fails, so that a
    // shortened result is not taken for a whole one.
    EXPECT_TRUE(add("b"));
    EXPECT_FALSE(cursor->next());
    EXPECT_TRUE(cursor->failed());

    cursor = db.openCursor(sql);
    db.disconnect();
    EXPECT_FALSE(cursor->next());
}

TEST_F(DbStatements, DescribeGivesColumnsWithoutValues)
{
    // The mark gets no value, as describing does not need one.
    const auto columns = db.describe("select i.name as title, 1.25 * id from item i where id = ?").value();
    ASSERT_EQ(columns.size(), 2);
    // The alias is the name and the table's own column name the original. A computed column has no
    // table, and its scale of 2 comes from 1.25.
    EXPECT_EQ((ValueList{columns[0].name, columns[0].table, columns[0].original, columns[0].length}),
              (ValueList{"title", "item", "name", 8}));
    EXPECT_EQ(columns[1].type, Value::Type::Decimal);
    EXPECT_EQ((ValueList{columns[1].table, columns[1].scale}), (ValueList{"", 2}));
    EXPECT_FALSE(db.describe("select nothing"));
}

TEST(DbConnect, AnyPasswordConnectsAndNoneReachesAMessage)
{
    TestDatabase shop;
    const QString account = shop.name() + "@localhost";
    shop.run("create user " + account + " identified by 'se;cr''et=密'");
    // An account belongs to the whole server, not to shop's database, so it must be dropped
    // separately.
    const auto dropUser = qScopeGuard([&] { shop.run("drop user " + account); });

    Transaction db;
    ConnectOptions options{.host = shop.options().host, .user = shop.name(), .password = "se;cr'et=密"};
    EXPECT_TRUE(db.connect(options));
    // Wrong on purpose: the server repeats the text near a syntax error, which would carry the
    // password into the message.
    EXPECT_FALSE(db.executeImmediate("alter user x y identified by 'secret'"));
    EXPECT_FALSE(db.error().text.contains("secret"));

    options.password = "secret";
    EXPECT_FALSE(db.connect(options) || db.isConnected());
    EXPECT_EQ(db.error().code, 1045);
    EXPECT_FALSE(db.error().text.contains("secret"));
}

TEST(DbConnect, ASilentServerTimesOut)
{
    // The port accepts connections but never sends the greeting that a client waits for, so only
    // the limit of one second ends the attempt.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    Transaction db;
    EXPECT_FALSE(db.connect({.host = "127.0.0.1", .port = silent.serverPort(), .timeoutSeconds = 1}));
    EXPECT_FALSE(db.error().text.isEmpty());
}

TEST(DbConnect, ASourceSuppliesWhatIsNotGiven)
{
    const TempProgramFolder folder;
    TestDatabase shop;
    Transaction db;
    EXPECT_FALSE(db.connectSource("books", {}));
    EXPECT_TRUE(db.error().text.contains("books"));

    // The source is set as BOOKS and opened as books, and its keys vary in case too. The user
    // passed in wins over the uid of the source, and the database name in capitals still leads to
    // shop's.
    data_sources::set("BOOKS", "Database", shop.name().toUpper());
    data_sources::set("BOOKS", "Driver", folder.path() + "\\myodbc8a.dll");
    data_sources::set("BOOKS", "SERVER", shop.options().host);
    data_sources::set("BOOKS", "uid", "nobody");
    ASSERT_TRUE(db.connectSource("books", {.user = "root"}));
    EXPECT_EQ(db.selectRow("select database()")[0], shop.name());

    data_sources::set("BOOKS", "Driver", "/opt/mysql\\other8.dll");
    // A driver that is not accepted fails the connect with its file named, and the connection open
    // until then does not remain.
    EXPECT_FALSE(db.connectSource("books", {.user = "root"}) || db.isConnected());
    EXPECT_TRUE(db.error().text.contains("other8.dll"));
}

} // namespace
