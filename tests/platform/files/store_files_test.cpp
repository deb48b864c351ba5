/*
 * Checks how rows pass between a store and a file, and how single cells become column values. The
 * fixture gives each test a store of the goods definition, which holds one row, and one path in a
 * temporary folder. import() writes bytes to that path and imports them, leaving the reason of a
 * failure in error; the tests then look at the store's rows, counted from 1.
 */
#include "platform/files/store_export.h"
#include "platform/files/store_import.h"

#include "support/goods_list.h"
#include "support/printers.h"
#include "support/program_folder.h"

#include <gmock/gmock.h>

namespace {

using files::Format;
using testing::ElementsAre;

class StoreFiles : public testing::Test
{
protected:
    StoreFiles() { store.setDefinition(goodsList()); }

    // Returns what importFile returns: the number of rows taken, or -1 with the reason in error.
    int import(const QByteArray &content, const files::ImportRange &range = {})
    {
        EXPECT_TRUE(paths::writeFile(path, content));
        return files::importFile(store, path, range, &error);
    }

    TempProgramFolder folder;
    const QString path = folder.path("goods.txt");
    RowStore store;
    QString error;
};

TEST_F(StoreFiles, savedRowsAreImportedAgainWithoutPasswords)
{
    for (const Format format : {Format::Text, Format::Xml, Format::Dbf, Format::Xls, Format::Xlsx}) {
        // Goes back to one row; otherwise the next round would save the imported row too, and the
        // count would no longer be 1.
        store.setDefinition(goodsList());
        ASSERT_TRUE(files::saveStore(store, path, format, {false, encodings::Encoding::Utf16Le}));
        ASSERT_EQ(files::importFile(store, path, {}, &error), 1) << qPrintable(error);
        EXPECT_EQ(storedRow(store, 2), "1|007|螺丝|12.50|2024-01-05|b|内部|") << int(format);
        EXPECT_EQ(store.rowState(2), RowState::NewChanged);
    }
}

TEST_F(StoreFiles, aRangeTakesSomeRowsAndFieldsIntoLaterColumns)
{
    // Rows 2 to 4 are 01, a blank line and 02. The blank one is not counted, so 2 come in and 02
    // becomes store row 3. The 9 lies outside fields 2 to 3, so the 1.00 is not from the file.
    EXPECT_EQ(import("t\tt\tt\nx\t01\t垫片\t9\n\nx\t02\t螺母\t9\nx\t03\t弹簧\t9\n",
                     {.firstRow = 2, .lastRow = 4, .firstField = 2, .lastField = 3, .firstColumn = 2}),
              2);
    EXPECT_EQ(storedRow(store, 3), "|02|螺母|1.00||||");
}

TEST_F(StoreFiles, oneBadRowLeavesTheListAsItWas)
{
    // Where there is data, row 1 is good: a count of still 1 shows that it is not kept alone. The
    // surplus text is a ninth field for eight columns.
    const std::pair<QByteArray, QString> cases[] = {
        {"2\t01\n3\t02\t垫片\tabc\n", "第 2 行第 4 列的内容无效: abc"},
        {"2\t01\n3\t0123456789\n", "第 2 行第 2 列的内容无效: 0123456789"},
        {"2\t01\n3\t02\t垫片\t0.004\n", "第 2 行第 4 列的内容无效: 0.004"},
        {"2\t01\n3\t\t\t\t\t\t\t\tsurplus\n", "第 2 行的列数过多"},
        {"", "文件中没有数据"},
    };
    for (const auto &[content, text] : cases) {
        EXPECT_EQ(import(content), -1);
        EXPECT_EQ(error, text);
        EXPECT_EQ(store.rowCount(), 1);
    }
}

TEST_F(StoreFiles, cellsAreReadAsPeopleWriteThem)
{
    const QDate day(2024, 1, 5);
    const QDateTime moment(day, QTime(9, 30));
    const struct {
        Value cell;
        ColumnType type;
        // std::nullopt is a refusal, an empty Value a blank cell. 45296 is a spreadsheet's day
        // number for 2024-01-05.
        std::optional<Value> expected;
    } cases[] = {
        {"1,200.50", ColumnType::Decimal, *Decimal::parse(u"1200.5")},
        {"1,2", ColumnType::Decimal, std::nullopt},
        {" －１，２００．５ ", ColumnType::Decimal, *Decimal::parse(u"-1200.5")},
        {"３", ColumnType::Long, 3},
        {"NaN", ColumnType::Number, std::nullopt},
        {"inf", ColumnType::Number, std::nullopt},
        {1001, ColumnType::Char, "1001"},
        {"2024/1/5", ColumnType::Date, day},
        {"2024年1月5日", ColumnType::Date, day},
        {20240105, ColumnType::Date, day},
        {45296, ColumnType::Date, day},
        {moment, ColumnType::Date, day},
        {"2024-1-5 9:30", ColumnType::DateTime, moment},
        {day, ColumnType::DateTime, day.startOfDay()},
        {"9:30", ColumnType::Time, moment.time()},
        {"2024-02-30", ColumnType::Date, std::nullopt},
        {" ", ColumnType::Date, Value()},
    };
    for (const auto &[cell, type, expected] : cases)
        EXPECT_EQ(files::cellAs(cell, {.type = type}), expected) << qPrintable(cell.toText());
}

TEST_F(StoreFiles, shownCellsCanBeTheTextsOnTheScreen)
{
    const files::Table table = files::shownTable(store, files::shownElements(store), files::Cells::AsText);
    EXPECT_THAT(table.rows.first().first(6),
                ElementsAre("007", "螺丝", "12.50", "2024-01-05", "盒", "it's 25"));
}

} // namespace
