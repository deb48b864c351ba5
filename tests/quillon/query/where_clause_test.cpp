/*
 * Checks how an extra condition is worked into an existing select, first by comparing the
 * rewritten text and then by running a query on a real database. The text tests share one helper
 * that takes the rewriting function as a parameter, which brings out how the three functions
 * differ over limit and union. The last test takes another route, where the condition serves a
 * single retrieval and the stored select stays as it was.
 */
#include "quillon/query/where_clause.h"
#include "support/printers.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

// The list gets no connection, since the rewriting works on the text alone. A result of 1 is
// expected even where the condition is empty and nothing changes.
QString narrowed(NarrowedSelect::Narrowing narrow, const QString &select, const QString &condition = "x=1")
{
    RowStore list;
    list.setDefinition(Definition{.select = select, .columns = {{.name = "a"}}});
    EXPECT_EQ(narrow(list, condition), 1);
    return list.select();
}

TEST(WhereClause, TheConditionGoesBehindTheTopLevelWhere)
{
    // The texts must match down to the blanks. And binds tighter than or, xor and ||, so a where
    // with one of these at its top level is bracketed first: "y=2 or z=3 and (x=1)" would let in
    // rows with y=2 whatever x is. An or already inside brackets gets no second pair, and the '
    // limit ' in a string is not taken for a clause.
    const std::pair<const char *, const char *> cases[] = {
        {"select a from t", "select a from t WHERE (x=1)"},
        {"select a from t where y=2", "select a from t WHERE y=2 and (x=1)"},
        {"select a from t where y=2 order by a", "select a from t WHERE y=2  and (x=1) order by a"},
        {"select a, count(*) from t group by a", "select a, count(*) from t  WHERE (x=1) group by a"},
        {"select a, count(*) from t where y=2 group by a order by a",
         "select a, count(*) from t WHERE y=2  and (x=1) group by a order by a"},
        {"SELECT a FROM t WHERE y=2 ORDER BY a", "SELECT a FROM t WHERE y=2  and (x=1) ORDER BY a"},
        {"select a from t where y=2 order by a limit 100",
         "select a from t WHERE y=2  and (x=1) order by a "},
        {"select a from t where y=2 order by a LIMIT 100",
         "select a from t WHERE y=2  and (x=1) order by a "},
        {"select a from t where y=2 limit 100", "select a from t WHERE y=2  and (x=1)"},
        {"select a from t where y=2 or z=3", "select a from t WHERE (y=2 or z=3) and (x=1)"},
        {"select a from t where y=2 xor z=3 order by a",
         "select a from t WHERE (y=2 xor z=3) and (x=1) order by a"},
        {"select a from t where y=2||z=3", "select a from t WHERE (y=2||z=3) and (x=1)"},
        {"select a from t where (y=2 or z=' limit ')",
         "select a from t WHERE (y=2 or z=' limit ') and (x=1)"},
        {"select a from t union select a from u where y=2",
         "select a from t  WHERE (x=1) union select a from u WHERE y=2 and (x=1)"},
    };
    for (const auto &[before, after] : cases)
        EXPECT_EQ(narrowed(gf_add_where, before), QString(after));
    EXPECT_EQ(narrowed(gf_add_where, "select a from t limit 1", ""), "select a from t limit 1");
}

TEST(WhereClause, ADropDownKeepsItsLimit)
{
    // gf_add_where drops the limit from this same select.
    EXPECT_EQ(narrowed(gf_add_where_dwchild, "select a from t where y=2 order by a limit 100"),
              "select a from t WHERE y=2  and (x=1) order by a limit 100");
    EXPECT_EQ(narrowed(gf_add_where_dwchild, "select a from t limit 100"),
              "select a from t  WHERE (x=1) limit 100");
}

TEST(WhereClause, GroupedPartsAreNarrowedUpToOneWithoutWhere)
{
    EXPECT_EQ(narrowed(gf_insert_where,
                       "select a from t where y=1 group by a union all select a from u where z=2 group by a"),
              "select a from t WHERE y=1  and (x=1) group by a union all select a from u WHERE z=2  and "
              "(x=1) group by a");
    // The part without a where stays as it is, so the rows from u are not held to x=1.
    EXPECT_EQ(narrowed(gf_insert_where,
                       "select a from t where y=1 group by a union all select a from u group by a"),
              "select a from t WHERE y=1  and (x=1) group by a union all select a from u group by a");
}

TEST(WhereClause, OneRetrievalGetsTheRightRowsAndLeavesTheSelectAsItWas)
{
    TestDatabase database;
    database.run("create table t (id int, credit_limit int)");
    database.run("insert into t values (1, 10), (2, 20), (3, 30), (4, 40)");
    // The inner where and limit, the column credit_limit, and keywords parted by line breaks and
    // tabs could each mislead a search for the outer clauses.
    const QString select = "select id, credit_limit, (select max(id) from t u where u.id < 3 limit 1)\nfrom "
                           "t\nwhere\tid = 1 or id > :above\norder\nby id desc limit 1";
    RowStore list;
    list.setTransaction(&database.db());
    list.setDefinition(Definition{.select = select,
                                  .arguments = {"above"},
                                  .columns = {{.name = "id"}, {.name = "credit"}, {.name = "most"}}});

    // The old where admits ids 1, 3 and 4, and the condition drops 1, whose credit is 10. Two rows
    // also show that the outer limit 1 was lifted. The quoted :x? must stay text and take no
    // argument.
    ASSERT_EQ(retrieveWhere(list, "credit_limit > 15 and ':x?' <> '\"~'", {2}).countOrFailure(), 2);
    EXPECT_EQ(list.text(1, "id") + list.text(2, "id"), "43");
    EXPECT_EQ(list.select(), select);

    RowStore empty;
    EXPECT_TRUE(retrieveWhere(empty, "x=1").failed());
}

} // namespace
