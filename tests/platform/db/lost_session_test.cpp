// A network that stalls at a commit leaves the server holding the session, its open transaction and its
// row locks for hours. The program ends that session on its new connection before it asks what became of
// the commit, so that neither its own finding-out nor another user's save waits on those locks.

#include "support/commit_cutter.h"
#include "support/shop_test.h"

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

} // namespace
