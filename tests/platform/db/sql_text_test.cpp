/*
 * Checks how the sql functions find keywords, replace named arguments, classify statements and
 * quote values and names. The first three tests compare text alone. The last one sends the quoted
 * results to a real server, which has to read back what was put in.
 */
#include "platform/db/sql_text.h"
#include "support/printers.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlText, FindsOnlyTopLevelKeywords)
{
    // Matches keep their spelling and are joined with bars; words in parentheses, quotes, comments
    // or longer names do not count. In "1--1" the dashes lack a space after them, so they start no
    // comment. The last result ends in three bars: a separator and the || operator.
    const std::pair<QString, QString> cases[] = {
        {"select a from t\tWHERE(a)or b Group\r\n by a having 1 order/**/by a limit 1 union select 2",
         "WHERE|or|Group\r\n by|having|order/**/by|limit|union"},
        {"select (select 1 where 1 or 2), t.limit, :where, @or, `order by`, where_x, 或or from t", ""},
        {R"(select 'it''s \' where', "(", `\` from t where 1)", "where"},
        {"select 1--1 where # or\n -- or\n /* or */ 1 limit 1", "where|limit"},
        {"select 'unfinished where \\", ""},
        {"select a|b from t where a xor b || c", "where|xor|||"},
    };
    for (const auto &[text, expected] : cases) {
        QStringList found;
        for (const auto &position : sql::topLevelKeywords(text))
            found << text.sliced(position.start, position.end - position.start);
        EXPECT_EQ(found.join(u'|'), expected);
    }
}

TEST(SqlText, NamedArgumentsBecomeMarks)
{
    const auto result =
        sql::toPositional("select ':no', @n:=1 /* :no */ from t where a=:As_A or b in (:b,:as_a)");
    EXPECT_EQ(result.text, "select ':no', @n:=1 /* :no */ from t where a=? or b in (?,?)");
    // One lower-case name for each mark, in order, so an argument used twice is listed twice.
    EXPECT_EQ(result.names, (QStringList{"as_a", "b", "as_a"}));
}

TEST(SqlText, ALockingReadCountsAsAWrite)
{
    using enum sql::Effect;
    for (const auto &[text, effect] : {std::pair{"(select 'for update', t.update, share from t)", Read},
                                       {"select 1 from t FOR\nUPDATE", Write},
                                       {"select 1 from t lock in share mode", Write},
                                       {"with x as (select 1) delete from t", Write},
                                       {"-- select\n alter table t", Definition},
                                       {"call p()", Other}})
        EXPECT_EQ(sql::effectOf(text), effect) << text;
}

TEST(SqlText, TheServerReadsLiteralsAndNamesAsGiven)
{
    TestDatabase shop;
    for (const Value &value : ValueList{"\\' or 1=1 -- ?", "货\\", QString::fromUtf8("a\0b", 3), Value(), -7,
                                        Decimal::fromUnits(1250, 2), QByteArray("\0\xff", 2)})
        EXPECT_EQ(shop.value("select " + sql::literal(value)), value);

    const QString name = "a`; 名";
    EXPECT_EQ(shop.db().describe("select 1 as " + sql::quotedName(name).value()).value()[0].name, name);
    // The last name has 65 characters, one more than the server allows.
    for (const QString &bad : {QString(), QString("a "), QString("a\nb"), QString(65, u'a')})
        EXPECT_FALSE(sql::quotedName(bad));
}

} // namespace
