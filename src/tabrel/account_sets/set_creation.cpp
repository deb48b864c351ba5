#include "tabrel/account_sets/set_creation.h"

#include "context/context.h"
#include "platform/db/sql_text.h"
#include "platform/ui/input.h"
#include "quillon/util/window_functions.h"
#include "tabrel/account_sets/f_generate_user.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"
#include "tabrel/startup/f_regedit_odbc.h"

#include <QScopeGuard>

namespace {

void showProgress(const QString &step, qint64 percent)
{
    WindowFunctions::pub_f_process(step, Decimal::fromUnits(percent, 2));
}

// The part of a stage's percentage that is reached with its item `index`, counted from 0.
qint64 share(int percent, qsizetype index, const QStringList &items)
{
    return qRound64(double(percent * (index + 1)) / double(items.size()));
}

bool committed(bool stepSucceeded)
{
    if (stepSucceeded && sqlca().commit())
        return true;
    sqlca().rollback();
    return false;
}

// Neither listed nor left behind by a run that was cut off.
QString unusedDatabaseName()
{
    QString name;
    do
        name = "xn" + f_generate_user();
    while (sqlca()
               .selectRow("select 1 from user_database_tbl where database_name = ? union all "
                          "select 1 from information_schema.schemata where schema_name = ? limit 1",
                          {name, name})
               .ok());
    return name;
}

} // namespace

SetCreation::Outcome SetCreation::run(const Value &name, const Value &remark)
{
    const WaitPointer waiting;
    const auto stopProgress = qScopeGuard(&WindowFunctions::pub_f_process_stop);
    m_central = installation::centralSchema.value();
    showProgress("创建数据库", 1);
    m_database = unusedDatabaseName();
    // Listed only once it is whole: a run cut off by a kill or a lost server leaves nothing to choose.
    Outcome failure = build();
    if (!failure)
        failure = registerSet(name, remark);
    if (failure)
        undo();
    else
        showProgress("创建完成", 100);
    return failure;
}

SetCreation::Outcome SetCreation::registerSet(const Value &name, const Value &remark)
{
    const QString table = sql::quotedName(m_central).value_or("") + ".user_database_tbl";
    if (!committed(sqlca().execute("insert into " + table + " values (?, ?, ?, ?)",
                                   {context().gs_account, m_database, name, remark})))
        return Failure{"创建用户数据库表失败", "提示"};
    return std::nullopt;
}

SetCreation::Outcome SetCreation::build()
{
    const std::optional<QStringList> routines = set_templates::routines(sqlca(), m_central);
    if (!routines)
        return Failure{"创建存诸过程fail"};
    m_databaseCreated = committed(set_templates::createDatabase(sqlca(), m_database));
    if (!m_databaseCreated)
        return Failure{"fail"};
    showProgress("连接数据库", 10);
    connectToDatabase(m_database); // without it, the first table fails

    if (const Outcome failure = createTables())
        return failure;
    if (const Outcome failure = createRoutines(*routines))
        return failure;
    return copyRows();
}

SetCreation::Outcome SetCreation::createTables()
{
    const QStringList &tables = set_templates::tables();
    showProgress("创建表", 15);
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (!committed(set_templates::createTable(sqlca(), m_central, tables[i])))
            return Failure{" create fail"};
        showProgress("创建表" + tables[i], 15 + share(40, i, tables));
    }
    return std::nullopt;
}

SetCreation::Outcome SetCreation::createRoutines(const QStringList &statements)
{
    for (qsizetype i = 0; i < statements.size(); ++i) {
        if (!committed(sqlca().executeImmediate(statements[i])))
            return Failure{QString("创建存诸过程fail%1行").arg(i + 1)};
        showProgress("创建存诸过程", 60 + share(20, i, statements));
    }
    return std::nullopt;
}

SetCreation::Outcome SetCreation::copyRows()
{
    const auto copy = [this](const QString &table) {
        return committed(set_templates::copyRows(sqlca(), m_central, table));
    };
    const QStringList &tables = set_templates::copiedTables();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (!copy(tables[i]))
            return Failure{"import fail"};
        showProgress("初始化表" + tables[i], 80 + share(20, i, tables));
    }
    if (!copy("cp_lb_tbl"))
        return Failure{"import cp_lb_tbl fail"};
    if (!copy("kh_lb_tbl"))
        return Failure{"import KH_lb_tbl fail"};
    return std::nullopt;
}

void SetCreation::undo()
{
    connectToCentralSchema();
    if (m_databaseCreated)
        committed(sqlca().executeImmediate("drop database " + sql::quotedName(m_database).value()));
}
