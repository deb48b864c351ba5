#include "tabrel/account_sets/set_creation.h"

#include "context/context.h"
#include "platform/core/characters.h"
#include "platform/db/sql_text.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/input.h"
#include "quillon/frame/set_release.h"
#include "quillon/util/window_functions.h"
#include "tabrel/account_sets/f_generate_user.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"
#include "tabrel/startup/connection_return.h"
#include "tabrel/startup/f_regedit_odbc.h"

#include <QScopeGuard>

#include <tuple>

namespace {

// A step that the database refused is told with the database's own words.
QString withAnswer(const QString &step)
{
    const QString answer = sqlca().error().text;
    return answer.isEmpty() ? step : step + "\n" + answer;
}

void showProgress(const QString &step, qint64 percent)
{
    WindowFunctions::pub_f_process(step, Decimal::fromUnits(percent, 2));
}

// The part of a stage's percentage that is reached with its item `index`, counted from 0.
qint64 share(int percent, qsizetype index, const QStringList &items)
{
    return qRound64(double(percent * (index + 1)) / double(items.size()));
}

// Whether the select finds a row; nothing when it fails.
std::optional<bool> found(Transaction &db, const QString &sql, const ValueList &values)
{
    const SingleRow row = db.selectRow(sql, values);
    if (row.failed())
        return std::nullopt;
    return row.ok();
}

SetCreation::Failure failureOf(const Transaction &db, const QString &what)
{
    return {what + db.error().text, "提示"};
}

// A step's own words name the step; when the server stopped answering, that is the cause, and is said.
SetCreation::Failure withServerCause(SetCreation::Failure failure)
{
    const DbError &error = sqlca().error();
    if (error.isLostServer() && !failure.text.contains(error.text))
        failure.text += "\n" + error.text;
    return failure;
}

// A lock named as the database, without waiting or for that many seconds: true when this connection holds
// it now.
std::optional<bool> claimed(Transaction &db, const QString &database, int seconds = 0)
{
    const SingleRow lock = db.selectRow("select get_lock(?, ?)", {database, seconds});
    if (lock.failed() || lock[0].isNull())
        return std::nullopt;
    return lock[0].toInteger() == 1;
}

// A set whose registration is found stored after the run is whole. Its mark goes on a connection of its own,
// as sqlca is wherever the user has gone since.
void markFinishedLater(const QString &database)
{
    Transaction db;
    if (db.connect(installation::connectOptions(database)))
        std::ignore = set_templates::markFinished(db, database);
}

// The run that made the set has ended by then, but its connection, which held the set's lock, may still be
// closing on the server.
constexpr int runEndingSeconds = 2;

// A set whose registration is found not stored, or any of whose earlier steps is found out at all, after
// the run is taken back, as a refused one is: on a
// connection of its own, and only while it still bears the mark of an unfinished set and no row names it.
void dropLater(const QString &central, const QString &database)
{
    Transaction db;
    if (!db.connect(installation::connectOptions(central)) || claimed(db, database, runEndingSeconds) != true)
        return;
    const std::optional<bool> abandoned = found(
        db,
        "select 1 from information_schema.schemata where schema_name = ? and schema_comment = ? and not "
        "exists (select 1 from " +
            sql::quotedName(central).value_or("") + ".user_database_tbl where database_name = ?)",
        {database, set_templates::unfinishedMark, database});
    if (abandoned == true)
        std::ignore = db.executeImmediate("drop database " + sql::quotedName(database).value_or(""));
}

} // namespace

// A step of making the set, which is not listed yet. Whatever became of a step's commit, the set is not
// made until its registration is stored: a step found not stored fails the run, and one whose outcome is
// not known leaves the run to the next action, which finds out and takes back what was made, stored or
// not, and says that the creation was not finished.
SetCreation::Outcome SetCreation::committed(bool stepSucceeded, const QString &step)
{
    sqlca().describeWrite("创建");
    if (!stepSucceeded) {
        const QString told = withAnswer(step);
        sqlca().rollback();
        return Failure{told, "提示"};
    }
    sqlca().takesPart(this, [central = m_central, database = m_database] {
        return [central, database](bool stored) {
            dropLater(central, database);
            // What went through is gone again.
            return !stored;
        };
    });
    return sqlca().commit().match(
        [] { return Outcome(); },
        [&] {
            // Found not stored, the database's words say so.
            const DbError error = sqlca().error();
            sqlca().rollback();
            return Outcome(Failure{step + (error.unanswered ? "\n" + error.text : QString()), "提示"});
        },
        [&] {
            return Outcome(Failure{step + "\n" + sqlca().error().text, "提示", true});
        });
}

std::optional<QString> SetCreation::refusedName(const QString &name)
{
    if (characters::isBlank(name.trimmed()))
        return "请输入账套名称";
    if (const std::optional<characters::Stray> stray = characters::stray(name.trimmed()))
        return "账套名称中不能有" + characters::describe(*stray);
    return std::nullopt;
}

std::optional<QString> SetCreation::takeName(DataView &form)
{
    const QString name = form.text(1, "zt_mc").trimmed();
    form.setItem(1, "zt_mc", name);
    if (const std::optional<QString> refused = refusedName(name)) {
        dialogs::message("提示", *refused);
        form.setCurrentColumn("zt_mc");
        form.setFocus();
        return std::nullopt;
    }
    return name;
}

SetCreation::Outcome SetCreation::run(const QString &name, const Value &remark, Settling settling)
{
    if (const std::optional<QString> refused = refusedName(name))
        return Failure{*refused, "提示"};
    const WaitPointer waiting;
    const auto stopProgress = qScopeGuard(&WindowFunctions::pub_f_process_stop);
    m_central = installation::centralSchema.value();
    ConnectionReturn back;
    showProgress("创建数据库", 1);
    Outcome failure = chooseDatabase(false);
    if (failure)
        return failure;
    failure = build();
    if (!failure)
        failure = registerSet(name.trimmed(), remark, settling);
    if (failure)
        return undone(*failure, back);
    // Listed, the set is whole; a mark left by a lost server is harmless, as nothing touches a listed set.
    std::ignore = set_templates::markFinished(sqlca(), m_database);
    showProgress("创建完成", 100);
    return std::nullopt;
}

SetCreation::Outcome SetCreation::runForNewAccount(const QString &name, const QString &password,
                                                   Settling settling)
{
    if (const std::optional<QString> refused = refusedName(name))
        return Failure{*refused, "提示"};
    const WaitPointer waiting;
    const auto stopProgress = qScopeGuard(&WindowFunctions::pub_f_process_stop);
    m_central = installation::centralSchema.value();
    ConnectionReturn back;
    const std::optional<QString> stored = installation::storedAccountPassword(password);
    if (!stored)
        return Failure{"创建用户表失败", "提示"};
    if (Outcome failure = chooseDatabase(true))
        return failure;
    showProgress("创建数据库", 1);
    Outcome failure = build();
    if (!failure)
        failure = registerAccount(name.trimmed(), *stored, settling);
    if (failure)
        return undone(*failure, back);
    std::ignore = set_templates::markFinished(sqlca(), m_database);
    showProgress("创建完成", 100);
    if (!back.moveBack())
        return Failure{"创建完成，但无法重新连接原来的账套，请重新登录", "提示"};
    return std::nullopt;
}

SetCreation::Outcome SetCreation::removeAbandonedSets()
{
    const WaitPointer waiting;
    m_central = installation::centralSchema.value();
    const QString unfinished = set_templates::unfinishedMark;
    const auto marked =
        sqlca().selectAll("select schema_name from information_schema.schemata where"
                          " (schema_name like ? or schema_name like ?) and schema_comment = ?",
                          {accountSetPattern("xn"), accountSetPattern("XN"), unfinished});
    if (!marked)
        return failureOf(sqlca(), "无法查找没有建成的账套数据库：");
    for (const ValueList &row : *marked) {
        const QString database = row[0].toText();
        const QString cannotDrop = "无法删除没有建成的账套数据库" + database + "：";
        const std::optional<bool> free = claimed(sqlca(), database);
        if (!free)
            return failureOf(sqlca(), cannotDrop);
        if (!*free)
            continue; // a run elsewhere is making it
        const auto release = qScopeGuard([&] { sqlca().selectRow("select release_lock(?)", {database}); });
        // Asked again under the lock, as a run may have finished since the list was read.
        const std::optional<bool> abandoned = found(
            sqlca(),
            "select 1 from information_schema.schemata where schema_name = ? and schema_comment = ? and not "
            "exists (select 1 from " +
                central("user_database_tbl") + " where database_name = ?)",
            {database, unfinished, database});
        if (!abandoned)
            return failureOf(sqlca(), cannotDrop);
        if (!*abandoned)
            continue;
        if (!sqlca().executeImmediate("drop database " + sql::quotedName(database).value_or("")))
            return failureOf(sqlca(), cannotDrop);
        m_removed << database;
    }
    return std::nullopt;
}

// A name that no set has, nor an account for a new one, held for this run.
SetCreation::Outcome SetCreation::chooseDatabase(bool newAccount)
{
    if (!m_claim.connect(installation::connectOptions(m_central)))
        return failureOf(m_claim, "");
    for (;;) {
        const QString generated = f_generate_user();
        m_database = (newAccount ? "XN" : "xn") + generated;
        // Neither listed nor left behind by a run that was cut off.
        std::optional<bool> taken =
            found(sqlca(),
                  "select 1 from " + central("user_database_tbl") +
                      " where database_name = ? union all "
                      "select 1 from information_schema.schemata where schema_name = ? limit 1",
                  {m_database, m_database});
        if (newAccount && taken == false)
            taken =
                found(sqlca(), "select 1 from " + central("user_tbl") + " where user_no = ?", {generated});
        if (!taken)
            return failureOf(sqlca(), "");
        if (*taken)
            continue;
        const std::optional<bool> held = claimed(m_claim, m_database);
        if (!held)
            return failureOf(m_claim, "");
        if (*held) {
            if (newAccount)
                m_account = generated;
            return std::nullopt;
        }
    }
}

SetCreation::Outcome SetCreation::registerSet(const QString &name, const Value &remark,
                                              const Settling &settling)
{
    return registered(sqlca().execute("insert into " + central("user_database_tbl") + " values (?, ?, ?, ?)",
                                      {context().gs_account, m_database, name, remark}),
                      settling);
}

// Both rows in one transaction.
SetCreation::Outcome SetCreation::registerAccount(const QString &name, const QString &storedPassword,
                                                  const Settling &settling)
{
    if (!sqlca().execute("insert into " + central("user_tbl") + " (user_no, pwd) values (?, ?)",
                         {m_account, storedPassword})) {
        const QString told = withAnswer("创建用户表失败");
        sqlca().rollback();
        return Failure{told, "提示"};
    }
    return registered(sqlca().execute("insert into " + central("user_database_tbl") +
                                          " (user_no, database_name, zt_mc) values (?, ?, ?)",
                                      {m_account, m_database, name}),
                      settling);
}

// The set's registration, whose token is in the new set. One whose commit is not known is found out by the
// next action in the window, which is told then, and settles as the answered one.
SetCreation::Outcome SetCreation::registered(bool written, const Settling &settling)
{
    const QString failed = "创建用户数据库表失败";
    if (!written) {
        const QString told = withAnswer(failed);
        sqlca().rollback();
        return Failure{told, "提示"};
    }
    sqlca().describeWrite("创建");
    sqlca().takesPart(this, [central = m_central, database = m_database] {
        return [central, database](bool stored) {
            if (stored)
                markFinishedLater(database);
            else
                dropLater(central, database);
            return true;
        };
    });
    return unanswered_commit::commit(sqlca(), settling.owner, settling.settle)
        .match(
            [] { return Outcome(); },
            [&] {
                // Found not stored, the database's words say so, and that it can be made again.
                const DbError &error = sqlca().error();
                return Outcome(Failure{failed + (error.unanswered ? "\n" + error.text : QString()), "提示"});
            },
            [] {
                return Outcome(Failure{sqlca().error().text, "提示", true});
            });
}

// The table of the central schema, or with an empty name the schema itself.
QString SetCreation::central(const QString &table) const
{
    const QString schema = sql::quotedName(m_central).value_or("");
    return table.isEmpty() ? schema : schema + '.' + table;
}

SetCreation::Outcome SetCreation::build()
{
    const std::optional<QStringList> routines = set_templates::routines(sqlca(), m_central);
    if (!routines)
        return Failure{withAnswer("读取存储过程失败")};
    m_databaseCreated = set_templates::createDatabase(sqlca(), m_database);
    if (Outcome failure = committed(m_databaseCreated, "创建数据库失败"))
        return failure;
    showProgress("连接数据库", 10);
    connectToDatabase(m_database); // without it, the first table fails

    if (const Outcome failure = createTables())
        return failure;
    if (const Outcome failure = createRoutines(*routines))
        return failure;
    // Known by its own mark from the start; the commit of the first rows stores it.
    if (!set_release::writeMark(sqlca()))
        return Failure{QString("创建表%1失败").arg(set_release::markTable)};
    return copyRows();
}

SetCreation::Outcome SetCreation::createTables()
{
    const QStringList &tables = set_templates::tables();
    showProgress("创建表", 15);
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (!set_templates::createTable(sqlca(), m_central, tables[i]))
            return Failure{withAnswer("创建表" + tables[i] + "失败")};
        showProgress("创建表" + tables[i], 15 + share(40, i, tables));
    }
    return std::nullopt;
}

SetCreation::Outcome SetCreation::createRoutines(const QStringList &statements)
{
    for (qsizetype i = 0; i < statements.size(); ++i) {
        if (!sqlca().executeImmediate(statements[i]))
            return Failure{withAnswer(QString("创建第%1个存储过程失败").arg(i + 1))};
        showProgress("创建存诸过程", 60 + share(20, i, statements));
    }
    return std::nullopt;
}

SetCreation::Outcome SetCreation::copyRows()
{
    const auto copy = [this](const QString &table) {
        return set_templates::copyRows(sqlca(), m_central, table);
    };
    const QStringList &tables = set_templates::copiedTables();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (!copy(tables[i]))
            return Failure{withAnswer("初始化表" + tables[i] + "失败")};
        showProgress("初始化表" + tables[i], 80 + share(20, i, tables));
    }
    for (const QString table : {"cp_lb_tbl", "kh_lb_tbl"}) {
        if (!copy(table))
            return Failure{withAnswer("初始化表" + table + "失败")};
    }
    return committed(true, "保存初始数据失败");
}

// A step whose outcome is not known keeps what was made, for the next action to find out; anything else
// takes the run back.
SetCreation::Outcome SetCreation::undone(Failure failure, ConnectionReturn &back)
{
    if (failure.notKnown)
        return failure;
    failure = withServerCause(failure);
    back.moveBack();
    if (m_databaseCreated)
        std::ignore = sqlca().executeImmediate("drop database " + sql::quotedName(m_database).value());
    return failure;
}
