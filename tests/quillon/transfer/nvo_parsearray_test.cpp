/*
 * Checks how records whose fields are parted by ˇ become rows of a store and, through it, rows of
 * a database table. The fixture ties the store to a real table with a primary key, so the tests
 * can compare what the store holds with what was saved.
 */
#include "quillon/transfer/nvo_parsearray.h"

#include "platform/data/row_store.h"
#include "support/printers.h"
#include "support/scripted.h"
#include "support/test_database.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class OnlineRows : public testing::Test
{
protected:
    OnlineRows()
    {
        database.run("create table part (code varchar(4) primary key, name varchar(20), stock int)");
        store.setDefinition(
            *Definition::fromJson(R"({"select": "select code, name, stock from part", "table": "part",
            "columns": [{"name": "code", "key": true}, {"name": "name"}, {"name": "stock", "type": "long"}]})",
                                  "parts", nullptr));
        store.setTransaction(&database.db());
    }

    bool parse(QStringList records) { return nvo_parsearray::of_parse(records, store, "零件"); }
    // Joins the whole table into one value in the order of the codes; an empty table gives null,
    // which equals Value().
    Value saved() { return database.value("select group_concat(code, name, stock order by code) from part"); }

    TestDatabase database;
    ScriptedDialogs dialogs;
    RowStore store;
};

TEST_F(OnlineRows, recordsBecomeTabSeparatedLines)
{
    // A tab within a field is dropped, as it would pass for a separator once ˇ has become a tab. A
    // missing line end is added but not doubled, and blank records stay as they are.
    QStringList records{"a\tbˇc\r\n", "aˇˇbˇ", "  ", ""};
    nvo_parsearray::of_arrayreplace(records);
    EXPECT_THAT(records, ElementsAre("ab\tc\r\n", "a\t\tb\t\r\n", "  ", ""));
}

TEST_F(OnlineRows, onlyTheFormWithoutAFlagSaves)
{
    // The call with the flag puts row 09 into the store, and the empty list after it leaves that
    // row alone, yet 09 never reaches the table.
    QStringList records{"09ˇ弹簧ˇ1"};
    EXPECT_TRUE(nvo_parsearray::of_parse(records, store, "零件", true));
    EXPECT_TRUE(parse({}));
    EXPECT_EQ(store.rowCount(), 1);
    EXPECT_TRUE(parse({"01ˇ螺丝ˇ100", "02ˇ螺母ˇ5"}));
    EXPECT_EQ(saved(), "01螺丝100,02螺母5");
}

TEST_F(OnlineRows, aBadRecordOrAFailedSaveIsReportedAndNothingIsSaved)
{
    // The second record has four fields for three columns, so reading stops there with only the
    // first row in the store. In the next call the repeated key makes the save fail, and the first
    // row must not remain in the table either.
    EXPECT_FALSE(parse({"01ˇ螺丝ˇ100", "02ˇ螺ˇ母ˇ5", "03ˇ垫片ˇ1"}));
    EXPECT_EQ(store.rowCount(), 1);
    EXPECT_FALSE(parse({"01ˇ螺丝ˇ100", "01ˇ重复ˇ1"}));
    EXPECT_THAT(
        dialogs.texts(),
        ElementsAre("请先在网上修改零件[02\t螺\t母\t5\r\n],删除掉各字段里的非法字符[ˇ]", "零件保存失败!"));
    EXPECT_EQ(saved(), Value());
}

} // namespace
