/*
 * Tests the support code that other tests rest on. Two shops built one after the other show that
 * changes to rows, tables and triggers do not carry over. Two private servers, with a CommitCutter
 * relaying the port of one to the socket of the other, show that a foreign server is noticed both
 * when a server starts and when a connection is opened again. The last two tests show that a test
 * reads apart from the program's own transaction, and that wrong notes are reported together with
 * the server's check of its tables.
 */
#include "quillon/frame/set_release.h"
#include "support/commit_cutter.h"
#include "support/outcomes.h"
#include "support/printers.h"
#include "support/private_server.h"
#include "support/shared_shop.h"
#include "support/shop_test.h"
#include "tabrel/account_sets/set_templates.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(ShopFixture, leavesNothingOfOneTestForTheNext)
{
    const QString addProduct = "insert into cp_tbl (cp_bm) values ('A')";
    {
        Shop shop;
        shop.addFunction({999001, "测试", "w_test", {{"S", "保存", "ue_save"}}});
        EXPECT_EQ(context().str_lastfunc.efname, "测试");
        EXPECT_EQ(shop.value("select count(*) from pub_t_userfuncmeth where funcid = 999001"), 2);
        shop.run("update bas_operators set name_op = '改过'");
        shop.run("alter table msg_tbl add extra int");
        shop.run("rename table fz_tbl to moved");
        shop.run("create trigger refuse before insert on dept_tbl for each row signal sqlstate '45000'");
        // Goes through the program's own connection and is not committed, so the first shop also
        // ends with a transaction open.
        ASSERT_TRUE(sqlca().execute(addProduct));
    }
    Shop shop;
    EXPECT_EQ(shop.value("select count(*) from pub_t_func where funcid = 999001"), 0);
    EXPECT_EQ(shop.value("select name_op from bas_operators"), "系统操作员");
    EXPECT_EQ(shop.rows("show columns from msg_tbl").size(), 2);
    // If fz_tbl were made anew while the renamed table stayed, the count would be one too high.
    EXPECT_EQ(shop.value("select count(*) from information_schema.tables where table_schema = database()"
                         " and table_name <> ?",
                         {QString(set_release::markTable)}),
              Value(qlonglong(set_templates::tables().size())));
    // The trigger of the first shop would refuse this insert.
    EXPECT_TRUE(sqlca().execute("insert into dept_tbl () values ()"));
    ASSERT_TRUE(sqlca().execute(addProduct));
    // Rolling the first insert back would not be enough: InnoDB does not take back a number it has
    // handed out, and this row would get 2.
    EXPECT_EQ(sqlca().lastInsertId(), 1);
}

// A test server that comes back finds its port taken by a relay to another test's server. It must neither
// take that server for its own nor go on without a port.
TEST(ShopFixture, aTestServerRefusesAnotherServerAtItsPort)
{
    PrivateServer other;
    PrivateServer own(PrivateServer::Network::Loopback);
    // Frees the port, which the relay then takes; own still knows the number and asks for it again
    // in start().
    own.kill();
    const CommitCutter relay(other.socketPath(), own.port());
    try {
        own.start();
        ADD_FAILURE() << "the server of another test was taken for the test's own";
    } catch (const std::runtime_error &refused) {
        EXPECT_THAT(refused.what(), testing::HasSubstr("another server answers at port"));
        EXPECT_THAT(refused.what(), testing::HasSubstr("Address already in use"));
    }
}

// Later, the test's server dies and another answers at its address. A connection that is opened again there,
// as a lost one is, says so, whether that server lets it in or refuses it.
TEST(ShopFixture, aConnectionOpenedAgainSaysWhenAnotherServerAnswers)
{
    PrivateServer other;
    PrivateServer own(PrivateServer::Network::Loopback);
    TestConnection root(own.options());
    root.run("create database mine");
    ConnectOptions inMine = own.options();
    inMine.database = "mine";
    // The other server has no database of this name, so it refuses this connection when it is
    // opened again, while it can let root in.
    TestConnection inDatabase(inMine);
    own.kill();
    const CommitCutter relay(other.socketPath(), own.port());
    for (TestConnection *connection : {&root, &inDatabase}) {
        EXPECT_FALSE(connection->db().executeImmediate("create database written"));
        EXPECT_THAT(connection->db().error().text.toStdString(),
                    testing::HasSubstr("127.0.0.1:" + std::to_string(own.port()) + " is not the test's own"))
            << connection->name().toStdString();
    }
    // A failed statement could still have reached the wrong server, so that server is asked
    // directly, past the relay.
    const QString written = "select count(*) from information_schema.schemata where schema_name = 'written'";
    EXPECT_EQ(TestConnection(other.options()).value(written), 0);
}

using SignedInShop = ShopTest;

TEST_F(SignedInShop, seesOnlyWhatTheProgramHasCommitted)
{
    ASSERT_TRUE(
        sqlca().execute("update bas_operators set name_op = '甲' where code_operator = ? and roleid = ?",
                        {context().gs_userid, context().gs_roleid}));
    // The update is not committed yet, and value() reads over another connection, so it still
    // finds the old name.
    EXPECT_EQ(value("select name_op from bas_operators"), context().gs_username);
    ASSERT_TRUE(isStored(sqlca().commit()));
    EXPECT_EQ(value("select name_op from bas_operators"), "甲");
}

using SharedShop = SharedShopTest;

// Wrong rows may be the server's damage as well as the program's; the failure says which.
TEST_F(SharedShop, wrongNotesComeWithTheServersCheckOfTheirTables)
{
    // A head without lines, written past the program, is what expectWholeNotes has to object to.
    root.run("insert into vrn_main_tbl (bill_no, bill_date, kh_mc) values ('2026-01-011', '2026-01-01', "
             "'客户1-2')");
    testing::TestPartResultArray failures;
    {
        // Collects the failures of this thread instead of letting them fail the test. It must be
        // gone before the checks below, or their own failures would be swallowed too.
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        expectWholeNotes();
    }
    // The wrong rows come first and the server's check last. With fewer than two failures the
    // messages below could not be told apart, and with none there would be nothing to index.
    ASSERT_GE(failures.size(), 2);
    EXPECT_THAT(failures.GetTestPartResult(0).message(),
                testing::HasSubstr("heads without exactly their lines"));
    EXPECT_THAT(failures.GetTestPartResult(failures.size() - 1).message(),
                testing::HasSubstr("The server finds its tables sound"));
}
