#include "support/commit_cutter.h"
#include "support/printers.h"
#include "support/private_server.h"
#include "support/shop_test.h"
#include "tabrel/account_sets/set_templates.h"

#include <gmock/gmock.h>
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
        ASSERT_TRUE(sqlca().execute(addProduct));
    }
    Shop shop;
    EXPECT_EQ(shop.value("select count(*) from pub_t_func where funcid = 999001"), 0);
    EXPECT_EQ(shop.value("select name_op from bas_operators"), "系统操作员");
    EXPECT_EQ(shop.rows("show columns from msg_tbl").size(), 2);
    EXPECT_EQ(shop.rows("show tables").size(), set_templates::tables().size());
    EXPECT_TRUE(sqlca().execute("insert into dept_tbl () values ()"));
    ASSERT_TRUE(sqlca().execute(addProduct));
    EXPECT_EQ(sqlca().lastInsertId(), 1);
}

// A test server that comes back finds its port taken by a relay to another test's server. It must neither
// take that server for its own nor go on without a port.
TEST(ShopFixture, aTestServerRefusesAnotherServerAtItsPort)
{
    PrivateServer other;
    PrivateServer own(PrivateServer::Network::Loopback);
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

using SignedInShop = ShopTest;

TEST_F(SignedInShop, seesOnlyWhatTheProgramHasCommitted)
{
    ASSERT_TRUE(
        sqlca().execute("update bas_operators set name_op = '甲' where code_operator = ? and roleid = ?",
                        {context().gs_userid, context().gs_roleid}));
    EXPECT_EQ(value("select name_op from bas_operators"), context().gs_username);
    ASSERT_TRUE(sqlca().commit());
    EXPECT_EQ(value("select name_op from bas_operators"), "甲");
}
