/*
 * Derives a grid definition from a select run against a test database and checks names, types,
 * captions and arguments. A statement with an unknown column or one that is no select must be
 * refused.
 */
#include "platform/data/definition.h"
#include "support/printers.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

TEST(DefinitionFromSelect, MakesAGridWithUsableNames)
{
    TestDatabase database;
    database.run(
        "create table goods (id int, name varchar(20), price decimal(12,3), made datetime, note text)");
    QString error;
    const auto d = Definition::fromSelect(
        database.db(),
        "select id, name as 名称, price, made, id, id + 1, id as id_t, note from goods where id > :low",
        &error);
    ASSERT_TRUE(d) << qPrintable(error);

    QStringList columns;
    for (const Column &column : d->columns)
        columns.append(column.name + ' ' + column.typeName());
    // The second id becomes id_1, and the unnamed id + 1 becomes compute. The alias id_t turns
    // into id_t_1, since id_t is already the caption of id.
    EXPECT_EQ(
        columns.first(7).join(", "),
        "id long, 名称 char(20), price decimal(12,3), made datetime, id_1 long, compute long, id_t_1 long");
    EXPECT_EQ(d->columns[1].dbName, "goods.name");
    EXPECT_EQ(d->element("compute_t")->text, "id + 1");
    EXPECT_LT(d->element("note")->width, 1500);
    EXPECT_EQ(d->arguments, QStringList{"low"});

    EXPECT_FALSE(Definition::fromSelect(database.db(), "select lost from goods", &error));
    EXPECT_TRUE(error.contains("lost")) << qPrintable(error);
    EXPECT_FALSE(Definition::fromSelect(database.db(), "delete from goods", &error));
}

} // namespace
