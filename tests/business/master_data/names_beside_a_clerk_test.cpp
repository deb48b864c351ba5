#include "business/master_data/name_twins.h"
#include "context/context.h"
#include "support/shared_shop.h"
#include "support/widgets.h"

namespace {

// This process stores a customer the way the record windows and the imports do, while a clerk's program at
// another machine saves a delivery note that adds a customer of a name that looks the same.
class NamesBesideAClerk : public SharedShopTest
{
protected:
    NamesBesideAClerk()
    {
        root.run("delete from contacts_tbl");
        ConnectOptions options = server.options();
        options.database = root.value("select database()").toText();
        EXPECT_TRUE(sqlca().connect(options));
    }
    ~NamesBesideAClerk() override
    {
        sqlca().rollback();
        resetContext();
        root.run("delete from contacts_tbl");
    }

    int lockWaits()
    {
        return root
            .value(
                "select count(*) from information_schema.processlist where info like 'insert into max_tbl%'")
            .toInt();
    }
};

// The clerk's save comes between this process's check and its commit: it waits for the commit, then finds
// the customer stored and refuses its own, so that one of the two names is stored and no note is.
TEST_F(NamesBesideAClerk, aSecondCustomerOfALookAlikeNameAddedAtTheSameMomentIsRefused)
{
    const auto clerk = newClerk();
    clerk->order({"new Acme 1"});
    ASSERT_TRUE(clerk->finish());
    const name_twins::Kind customers{"客户", "contacts_tbl", "kh_bm", "kh_mc", {}};
    const std::optional<QString> refusal = name_twins::refusal(customers, "ACME", {});
    ASSERT_EQ(refusal, QString());
    ASSERT_TRUE(
        sqlca().execute("insert into contacts_tbl (kh_bm, kh_mc, lb_bm) values ('ZZ01', 'ACME', '000')"));

    clerk->order({"save"});
    EXPECT_TRUE(widgets::waitUntil([&] { return lockWaits() > 0 || clerk->unfinished() == 0; }));
    EXPECT_GT(lockWaits(), 0) << "the clerk's save does not wait for this one";
    ASSERT_TRUE(sqlca().commit().match([] { return true; }, [] { return false; }, [] { return false; }));
    ASSERT_TRUE(clerk->finish());

    EXPECT_EQ(clerk->messages, QStringList{"“Acme”与已有的客户“ACME”（ZZ01）同名，请从列表中选择"});
    EXPECT_EQ(root.value("select group_concat(concat(kh_bm, ' ', kh_mc)) from contacts_tbl"), "ZZ01 ACME");
    EXPECT_EQ(root.value("select count(*) from vrn_main_tbl"), 0);
}

} // namespace
