// A new account set, from the creation window's confirmation to its listing, against the same statements
// sent through the bare client library.

#include "bare_connection.h"
#include "context/context.h"
#include "platform/db/sql_text.h"
#include "support/central_schema.h"
#include "support/program_folder.h"
#include "support/scripted.h"
#include "support/widgets.h"
#include "tabrel/account_sets/f_generate_user.h"
#include "tabrel/account_sets/set_creation.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"
#include "tabrel/startup/f_regedit_odbc.h"

#include <QScopeGuard>

namespace {

// For statements that answer with no rows. One that does yield rows goes through firstColumn(),
// because a result must be taken off the connection before the next statement can be sent.
void send(MYSQL *connection, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    bench::require(mysql_real_query(connection, text.constData(), text.size()) == 0, "a bare statement");
}

// Also used where the answer itself is of no interest, as with get_lock and release_lock, just to
// clear the result from the connection. A NULL cell becomes a null QByteArray.
QList<QByteArray> firstColumn(MYSQL *connection, const QString &sql)
{
    send(connection, sql);
    MYSQL_RES *result = mysql_store_result(connection);
    QList<QByteArray> values;
    while (MYSQL_ROW row = mysql_fetch_row(result))
        values << QByteArray(row[0]);
    mysql_free_result(result);
    return values;
}

} // namespace

BENCH_RATIO(create_set, 3)
{
    const TempProgramFolder folder;
    CentralSchema central;
    const ScriptedDialogs dialogs;
    const auto closeWindows = qScopeGuard(widgets::destroyWindows);
    context().gs_account = CentralSchema::account;
    const QString schema = central.name();

    // Runs untimed before both sides, so that either creates its set with none registered. The
    // databases are found through user_database_tbl, so its rows go last.
    const auto dropSets = [&] {
        bench::require(connectToCentralSchema(), "connecting to the central schema");
        for (const ValueList &set : central.rows("select database_name from user_database_tbl"))
            central.run("drop database " + set[0].toText());
        central.run("delete from user_database_tbl");
    };
    const QObject window;
    const auto createOurs = [&] {
        bench::require(!SetCreation().run("总店", Value(), {window, [](bool) {}}), "creating the set");
    };

    const bench::BareConnection bare = bench::connectBare(installation::connectOptions(schema));
    // The inserts that follow the last create statement form one transaction, which lasts until
    // mysql_commit(). MySQL commits by itself at each create statement, whatever this setting
    // says.
    mysql_autocommit(bare.get(), false);
    const auto createBare = [&] {
        const QString set = "xn" + f_generate_user();
        // One row from either half means that the name is taken, by a registered set or by a
        // database of that name.
        bench::require(
            firstColumn(bare.get(), QString("select 1 from %1.user_database_tbl where database_name = '%2'"
                                            " union all select 1 from information_schema.schemata"
                                            " where schema_name = '%2' limit 1")
                                        .arg(schema, set))
                .isEmpty(),
            "a free name");
        // Read in full now and sent further down, once the tables they may refer to exist.
        const QList<QByteArray> routines =
            firstColumn(bare.get(), QString("select syn from %1.trigger_tbl order by id").arg(schema));
        // With a timeout of 0 the server answers at once instead of waiting for another holder.
        firstColumn(bare.get(), "select get_lock('" + set + "', 0)");
        // The comment marks the database as unfinished until the alter statement after the commit
        // clears it, so a creation that stops halfway stays recognisable.
        send(bare.get(), "create database " + set + " " + set_templates::characterSet + " comment " +
                             sql::literal(set_templates::unfinishedMark));
        // From here an unqualified table name means the new set, while %1 still points to the
        // central schema that serves as the template.
        bench::require(mysql_select_db(bare.get(), qUtf8Printable(set)) == 0, "choosing the bare set");
        for (const QString &table : set_templates::tables())
            send(bare.get(), QString("create table %2 like %1.%2").arg(schema, table));
        for (const QByteArray &routine : routines)
            send(bare.get(), QString::fromUtf8(routine));
        for (const QString &table : set_templates::copiedTables())
            send(bare.get(), QString("insert into %2 select * from %1.%2").arg(schema, table));
        // Of these tables the new set takes over just the rows with lb_bm '000'.
        for (const QString &table : set_templates::categoryTables())
            send(bare.get(),
                 QString("insert into %2 select * from %1.%2 where lb_bm = '000'").arg(schema, table));
        send(bare.get(), QString("insert into %1.user_database_tbl values ('admin', '%2', '总店', null)")
                             .arg(schema, set));
        bench::require(!mysql_commit(bare.get()), "the bare commit");
        send(bare.get(), "alter database " + set + " comment ''");
        firstColumn(bare.get(), "select release_lock('" + set + "')");
    };
    const bench::Costs costs =
        bench::times({.run = createOurs, .prepare = dropSets}, {.run = createBare, .prepare = dropSets}, 11);
    // The preparation clears what earlier rounds left, so the set made in the last round is still
    // there.
    dropSets();
    return costs;
}
