// The function that docs/adding_a_function.md adds, from the guide's own text.

#include "context/context.h"
#include "platform/data/row_store.h"
#include "platform/db/sql_text.h"
#include "quillon/admin/catalogue_tables.h"
#include "support/outcomes.h"
#include "support/shop_test.h"
#include "support/test_database.h"
#include "support/views.h"

#include <QFile>

namespace {

// The code block that follows the line naming the file, as "`db/70_vehicle_table.sql`:".
QString blockOf(const QString &guide, const QString &file)
{
    const qsizetype named = guide.indexOf('`' + file + "`:");
    const qsizetype fence = named < 0 ? -1 : guide.indexOf("```", named);
    const qsizetype body = fence < 0 ? -1 : guide.indexOf('\n', fence) + 1;
    const qsizetype end = body <= 0 ? -1 : guide.indexOf("\n```", body);
    return end < 0 ? QString() : guide.mid(body, end - body);
}

class GuideFunction : public ShopTest
{
protected:
    GuideFunction()
    {
        QFile file(TABREL_SOURCE_DIR "/docs/adding_a_function.md");
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the guide");
        const QString guide = QString::fromUtf8(file.readAll());
        table = blockOf(guide, "db/70_vehicle_table.sql");
        function = blockOf(guide, "db/71_vehicles.sql");
        definition = blockOf(guide, "src/business/vehicles/d_vehicle_list.json");
        // As the installer leaves the central schema, where the table is a template.
        for (const QString &statement : sql::statements(table))
            central.run(statement);
    }

    // A set made before the function came, whether or not the program's own files hold it by now: neither the
    // table nor anything of the function's id.
    void takeTheFunctionAway()
    {
        run("drop table if exists vehicle_tbl");
        ASSERT_TRUE(catalogue::dropDependents(functionId)) << sqlca().error().text.toStdString();
        ASSERT_TRUE(sqlca().execute("delete from pub_t_func where funcid = ?", {functionId}));
        ASSERT_TRUE(isStored(sqlca().commit()));
    }

    // As `cat db/70_vehicle_table.sql db/71_vehicles.sql | mariadb ...` does in the set: statement after
    // statement, each committed, up to the first that fails.
    void runTheOlderSetStep()
    {
        for (const QString &statement : sql::statements(table + '\n' + function))
            run(statement);
    }

    // The table's rows as the guide's list reads them, then what the catalogue holds of the function.
    QString vehiclesAndFunction()
    {
        RowStore list;
        list.setDefinition(views::definition(definition));
        list.setTransaction(&sqlca());
        if (list.retrieve().failed())
            return "the list cannot be read: " + sqlca().error().text;
        QStringList plates;
        for (int row = 1; row <= list.rowCount(); ++row)
            plates << list.text(row, "plate");
        plates.sort();
        sqlca().rollback();
        return plates.join(' ') + " | " +
               rows(
                   "select concat_ws(' ', (select count(*) from pub_t_func where funcid = 206030),"
                   " (select group_concat(methid order by ordernum separator '') from pub_t_funcmeth"
                   "  where funcid = 206030),"
                   " (select group_concat(usergh order by usergh) from pub_t_userfunc where funcid = 206030),"
                   " (select count(*) from pub_t_userfuncmeth where funcid = 206030))")
                   .value(0)
                   .value(0)
                   .toText();
    }

    static constexpr qint64 functionId = 206030;
    TestDatabase central;
    QString table, function, definition;
};

TEST_F(GuideFunction, itsStepForAnOlderSetAddsEachRowOnceBeforeOrAfterTheSignIn)
{
    ASSERT_FALSE(table.isEmpty() || function.isEmpty() || definition.isEmpty()) << "the guide has changed";
    const QString whole = "自提 | 1 ADST 0000,4 7";
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "after the sign-in" : "before the sign-in");
        startAgain();
        ASSERT_NO_FATAL_FAILURE(takeTheFunctionAway());
        if (signedIn) {
            // What the sign-in makes of a table in copiedTables(): the template with its rows.
            const QString name = sql::quotedName(central.name()).value_or(QString());
            run("create table vehicle_tbl like " + name + ".vehicle_tbl");
            run("insert into vehicle_tbl select * from " + name + ".vehicle_tbl");
        }
        runTheOlderSetStep();
        EXPECT_EQ(vehiclesAndFunction(), whole);
        // A clerk's vehicle, a grant taken from the clerks, and the step once more: nothing comes back or
        // twice.
        run("insert into vehicle_tbl (plate) values ('沪A12345')");
        run("delete from pub_t_userfuncmeth where funcid = 206030 and usergh = '4' and methid = 'T'");
        runTheOlderSetStep();
        EXPECT_EQ(vehiclesAndFunction(), "沪A12345 自提 | 1 ADST 0000,4 6");
    }
}

} // namespace
