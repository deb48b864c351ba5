#include "tabrel/login/damage_check.h"

#include "context/context.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/db/server_action.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "quillon/frame/backup_files.h"
#include "quillon/frame/set_restore.h"
#include "quillon/util/window_functions.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"
#include "tabrel/install/private_server.h"
#include "tabrel/install/server_log.h"
#include "tabrel/login/backup_restore.h"
#include "tabrel/upgrade/f_autoupdate.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace damage_check {
namespace {

constexpr auto title = "检查数据库";

QString folderFile(const char *name)
{
    return QDir(paths::programFolder()).filePath(QString("database/") + name);
}

// What is known of the schemas: whether a check is due since the server last ended uncleanly, which
// schemas have been found sound since, those found damaged and not yet mended, and those whose restore has
// not finished. Every run of the server since the last one read is looked at, so that a check that an
// unclean end made due stays due until it has run, however many starts and stops come between; each change
// is written at once. Without the record the check is only made again.
class CheckRecord
{
public:
    CheckRecord()
    {
        load();
        const server_log::RunsSince since = server_log::runsSince(folderFile("server.log"), m_seen);
        if (since.uncleanEnd) {
            m_due = true;
            m_sound.clear();
        }
        if (since.uncleanEnd || (!since.last.isEmpty() && since.last != m_seen)) {
            m_seen = since.last;
            keep();
        }
    }
    bool isDue(const QString &schema) const
    {
        return m_damaged.contains(schema) || m_restoring.contains(schema) ||
               (m_due && !m_sound.contains(schema));
    }
    // As the file has it now: another program in the folder may have changed it since.
    void load()
    {
        m_due = false;
        m_sound.clear();
        m_damaged.clear();
        m_restoring.clear();
        m_aside.clear();
        const std::optional<QByteArray> kept = paths::readFile(folderFile("checks"));
        if (!kept) // as an earlier release kept the damaged ones
            m_damaged = QString::fromUtf8(paths::readFile(folderFile("damaged")).value_or(""))
                            .split('\n', Qt::SkipEmptyParts);
        for (const QString &line : QString::fromUtf8(kept.value_or("")).split('\n', Qt::SkipEmptyParts)) {
            const QString key = line.section('\t', 0, 0), value = line.section('\t', 1, -1);
            if (key == "seen")
                m_seen = value;
            else if (key == "due")
                m_due = true;
            else if (key == "sound")
                m_sound << value;
            else if (key == "damaged")
                m_damaged << value;
            else if (key == "restoring")
                m_restoring << value;
            else if (key == "aside")
                m_aside << value;
        }
    }
    void found(const QString &schema, bool sound)
    {
        load();
        m_sound.removeAll(schema);
        m_damaged.removeAll(schema);
        (sound ? m_sound : m_damaged) << schema;
        keep();
    }
    // Until its restore has ended well, a schema is not opened, whatever a check finds.
    bool isRestoring(const QString &schema) const { return m_restoring.contains(schema); }
    void restoring(const QString &schema, bool begun)
    {
        load();
        m_restoring.removeAll(schema);
        if (begun)
            m_restoring << schema;
        keep();
    }
    // Where an earlier build kept the databases into which a restore of the schema moved its tables, the
    // first first; its mark of a restore under way did not name them. Read for such a mark only.
    QStringList asideOf(const QString &schema) const
    {
        QStringList names;
        for (const QString &entry : m_aside) {
            if (entry.section('\t', 0, 0) == schema)
                names << entry.section('\t', 1);
        }
        return names;
    }
    // A restore has ended, and what an earlier build kept of it is no more.
    void restored(const QString &schema)
    {
        load();
        m_restoring.removeAll(schema);
        m_aside.removeIf([&](const QString &entry) { return entry.section('\t', 0, 0) == schema; });
        keep();
    }

private:
    void keep() const
    {
        QStringList lines{"seen\t" + m_seen};
        if (m_due)
            lines << "due";
        for (const auto &[key, schemas] :
             {std::pair{"sound", &m_sound}, std::pair{"damaged", &m_damaged},
              std::pair{"restoring", &m_restoring}, std::pair{"aside", &m_aside}}) {
            for (const QString &schema : *schemas)
                lines << QString(key) + '\t' + schema;
        }
        (void)paths::writeFile(folderFile("checks"), (lines.join('\n') + '\n').toUtf8());
    }

    QString m_seen; // the start of the server's last run that has been looked at
    bool m_due = false;
    QStringList m_sound;
    QStringList m_damaged;
    QStringList m_restoring;
    QStringList m_aside; // schema, a tab, the database; as an earlier build wrote them
};

struct DamagedTable {
    QString schema;
    QString table;
    QStringList said;
    bool indexesOnly = true; // its rows are whole: a rebuild from them mends it
};

QString qualified(const QString &schema, const QString &table)
{
    return sql::quotedName(schema).value_or("``") + '.' + sql::quotedName(table).value_or("``");
}

struct Outcome {
    QList<DamagedTable> damaged;
    std::optional<DbError> failed; // the check could not be made
};

// Every table of those schemas, extended; what the server found is gathered for the user.
Outcome check(Transaction &db, const QStringList &schemas)
{
    Outcome outcome;
    QList<std::pair<QString, QString>> tables;
    for (const QString &schema : schemas) {
        const auto names = db.selectAll("select table_name from information_schema.tables"
                                        " where table_schema = ? and table_type = 'BASE TABLE'"
                                        " order by table_name",
                                        {schema});
        if (!names) {
            outcome.failed = db.error();
            return outcome;
        }
        for (const ValueList &name : *names)
            tables.append({schema, name.value(0).toText()});
    }
    for (qsizetype done = 0; done < tables.size(); ++done) {
        const auto &[schema, table] = tables[done];
        WindowFunctions::pub_f_process(
            "检查表 " + schema + '.' + table,
            Decimal::fromUnits(done * 100 / std::max<qsizetype>(1, tables.size()), 2));
        const auto said = db.selectAll("check table " + qualified(schema, table) + " extended");
        if (!said && db.error().isServerTrouble()) {
            outcome.failed = db.error();
            outcome.failed->text = "检查表 " + schema + '.' + table + " 时：" + outcome.failed->text;
            return outcome;
        }
        DamagedTable damage{schema, table};
        if (!said)
            damage.said << (db.error().said.isEmpty() ? db.error().text : db.error().said);
        for (const ValueList &line : said.value_or(QList<ValueList>{})) {
            const QString type = line.value(2).toText(), text = line.value(3).toText();
            if (type.compare("status", Qt::CaseInsensitive) == 0 && text == "OK")
                continue;
            if (text == "Corrupt" && type.compare("error", Qt::CaseInsensitive) == 0)
                continue;
            damage.said << text;
        }
        if (damage.said.isEmpty() && said && said->value(said->size() - 1).value(3).toText() != "OK")
            damage.said << said->last().value(3).toText();
        if (damage.said.isEmpty())
            continue;
        damage.indexesOnly = std::ranges::all_of(damage.said, isSecondaryIndexDamage);
        outcome.damaged << damage;
    }
    WindowFunctions::pub_f_process("检查完毕", 1);
    return outcome;
}

QString listed(const QList<DamagedTable> &damaged)
{
    QStringList lines;
    for (const DamagedTable &table : damaged)
        lines << table.schema + '.' + table.table + "：" + table.said.join("；");
    return lines.join('\n');
}

// Built from the rows, the indexes are whole again; the check that follows tells.
bool rebuild(Transaction &db, const QList<DamagedTable> &damaged)
{
    WindowFunctions::pub_f_process_init("重建表");
    for (qsizetype done = 0; done < damaged.size(); ++done) {
        const DamagedTable &table = damaged[done];
        WindowFunctions::pub_f_process("重建表 " + table.schema + '.' + table.table,
                                       Decimal::fromUnits(done * 100 / damaged.size(), 2));
        if (!db.executeImmediate("alter table " + qualified(table.schema, table.table) + " force")) {
            WindowFunctions::pub_f_process_stop();
            dialogs::message("提示",
                             "重建表 " + table.schema + '.' + table.table + " 失败：" + db.error().text,
                             dialogs::Icon::Stop);
            return false;
        }
    }
    WindowFunctions::pub_f_process_stop();
    return true;
}

// The private server's administrator, whose rights a restore needs: it makes and drops databases.
ConnectOptions administrator(const QString &database = {})
{
    return {.host = private_server::socket, .user = "root", .database = database};
}

// The first column of what the query gives.
std::optional<QStringList> namesIn(Transaction &db, const QString &query, const ValueList &values)
{
    const auto rows = db.selectAll(query, values);
    if (!rows)
        return std::nullopt;
    QStringList names;
    for (const ValueList &row : *rows)
        names << row.value(0).toText();
    return names;
}

std::optional<QStringList> tablesOf(Transaction &db, const QString &schema)
{
    return namesIn(db,
                   "select table_name from information_schema.tables"
                   " where table_schema = ? and table_type = 'BASE TABLE' order by table_name",
                   {schema});
}

std::optional<QStringList> triggerNames(Transaction &db, const QString &schema)
{
    return namesIn(db,
                   "select trigger_name from information_schema.triggers where trigger_schema = ?"
                   " order by event_object_table, action_order",
                   {schema});
}

// The triggers of a database's tables, as statements that make them again.
std::optional<QStringList> triggersOf(Transaction &db, const QString &schema)
{
    const std::optional<QStringList> names = triggerNames(db, schema);
    if (!names)
        return std::nullopt;
    QStringList made;
    for (const QString &name : *names) {
        const auto shown = db.selectAll("show create trigger " + qualified(schema, name));
        if (!shown || shown->isEmpty())
            return std::nullopt;
        made << shown->first().value(2).toText();
    }
    return made;
}

// Drops the database that a restore loaded into, whatever road the restore ends on.
class ApartDatabase
{
public:
    ApartDatabase(Transaction &root, const QString &name) : m_root(root), m_name(*sql::quotedName(name)) {}
    ~ApartDatabase() { (void)m_root.executeImmediate("drop database if exists " + m_name); }
    ApartDatabase(const ApartDatabase &) = delete;

private:
    Transaction &m_root;
    QString m_name;
};

QString movedBefore(const QString &schema, const QStringList &aside)
{
    return "上次没有完成的恢复已把 " + schema + " 的一些表移到数据库 " + aside.join("、") + " 中。";
}

// The databases that a restore of the schema has moved its tables into, the first first, as the schema's mark
// of it names them: those of tries that were cut off, which the next try goes on from. Empty where the
// schema bears no mark; nothing where it cannot be read.
std::optional<QStringList> movedAside(Transaction &root, const QString &schema, const CheckRecord &record)
{
    const std::optional<bool> marked = set_restore::marked(root, schema);
    if (!marked)
        return std::nullopt;
    if (!*marked)
        return QStringList();
    const std::optional<QStringList> named =
        namesIn(root, "select aside from " + qualified(schema, set_restore::markTable) + " order by seq", {});
    constexpr int noSuchColumn = 1054;
    if (!named && root.error().code == noSuchColumn) // the mark of an earlier build
        return record.asideOf(schema);
    return named;
}

// Where a restore of the schema puts the tables that it replaces, decided before the question, which names
// it, and held to by the restore.
struct AsidePlan {
    QStringList before; // where tries of it that were cut off have moved tables, the first first
    QString into;
    bool goesOn() const { return !before.isEmpty() && before.last() == into; }
};

// The database that a try cut off has begun to fill, unless it holds a table of a name that is to go there
// too, else a new one of a name that no database has: two restores of one schema within a second would
// otherwise meet in one.
std::optional<AsidePlan> planAside(Transaction &root, const QString &schema, const CheckRecord &record)
{
    AsidePlan plan;
    const std::optional<QStringList> before = movedAside(root, schema, record);
    if (!before)
        return std::nullopt;
    plan.before = *before;
    if (!before->isEmpty()) {
        std::optional<QStringList> tables = tablesOf(root, schema);
        const std::optional<QStringList> there = tablesOf(root, before->last());
        if (!tables || !there)
            return std::nullopt;
        tables->removeAll(set_restore::markTable);
        if (std::ranges::none_of(*tables, [&](const QString &table) { return there->contains(table); })) {
            plan.into = before->last();
            return plan;
        }
    }
    const QString stem = schema + "_damaged_" + wallclock::now().toString("yyyyMMddhhmmss");
    const std::optional<QStringList> taken =
        namesIn(root, "select schema_name from information_schema.schemata where left(schema_name, ?) = ?",
                {static_cast<qlonglong>(stem.size()), stem});
    if (!taken)
        return std::nullopt;
    plan.into = stem;
    for (int next = 2; taken->contains(plan.into, Qt::CaseInsensitive) || before->contains(plan.into); ++next)
        plan.into = stem + "_" + QString::number(next);
    return plan;
}

// What the question says of where the tables go.
QString plannedText(const QString &schema, const AsidePlan &plan)
{
    const QString earlier = plan.before.isEmpty() ? QString() : movedBefore(schema, plan.before);
    if (plan.goesOn())
        return earlier + "这一次恢复把其余的表也移到那里。";
    return earlier + "恢复时把 " + schema + " 中现有的表移到数据库 " + plan.into + " 中。";
}

// A row of the restore's mark. A commit whose answer was lost is found out by the next try, which reads the
// mark before it moves anything.
bool recordAside(Transaction &root, const QString &mark, const QString &database)
{
    return root.execute("insert into " + mark + " (began, aside) values (now(), ?)", {database}) &&
           root.commit().match([] { return true; }, [] { return false; }, [] { return false; });
}

// The backup is loaded into a database of its own and checked there; only then are the damaged tables
// moved into the database of the plan and the restored ones, in one statement, into their place. Cut off
// before that, the damaged schema is as it was; cut off anywhere, the record keeps it marked and closed until
// a restore has ended well. The schema's mark of the restore names each database that it moves tables into
// before the first goes there, and goes in the act that ends the restore, so that it tells at any moment what
// was moved where; a try that goes on from one cut off adds to the database that that one began to fill, so
// that what was set aside stays in one place. Why it failed, or nothing.
std::optional<QString> restoreApart(Transaction &db, const QString &schema,
                                    const backup_files::Backup &backup, const AsidePlan &plan, bool isSet,
                                    CheckRecord &record, bool &mended)
{
    mended = false;
    const QStringList &earlier = plan.before;
    const QString untouched = earlier.isEmpty()
                                  ? "\n" + schema + " 中的表没有改动。"
                                  : "\n这一次没有改动 " + schema + " 中的表。" + movedBefore(schema, earlier);
    const auto failed = [&](const QString &what, const Transaction &on) {
        return std::optional<QString>(what + "：" + on.error().text + untouched);
    };
    Transaction root;
    if (!root.connect(administrator()))
        return failed("无法以数据库管理员身份连接", root);
    // One restore of a schema at a time, whichever program in the folder makes it: the lock is the server's,
    // held by this connection, and goes with the connection of a program that dies.
    const SingleRow turn = root.selectRow("select get_lock(?, 0)", {set_restore::lockName(schema)});
    if (turn.failed())
        return failed("无法确认没有另一次恢复正在进行", root);
    if (turn[0].toInteger() != 1)
        return "另一个程序正在用备份恢复 " + schema +
               "，这一次没有恢复，也没有改动它的表。请等那次恢复结束后再选择。";
    // The question may have waited while another program restored or mended the schema: it is looked at
    // again, with the turn held, before anything is moved. A restore that did not end is made again.
    record.load();
    if (!record.isRestoring(schema)) {
        const server_action::Scope checking;
        WindowFunctions::pub_f_process_init("再次检查 " + schema);
        const Outcome now = check(root, {schema});
        WindowFunctions::pub_f_process_stop();
        if (now.failed)
            return "无法再次检查 " + schema + "：" + now.failed->text + untouched;
        if (now.damaged.isEmpty()) {
            mended = true;
            return std::nullopt;
        }
    }
    // Nor is another place used than the question named.
    const std::optional<AsidePlan> planned = planAside(root, schema, record);
    if (!planned)
        return failed("无法确定损坏的表移到哪里", root);
    const SingleRow stands =
        root.selectRow("select count(*) from information_schema.schemata where schema_name = ?", {plan.into});
    if (stands.failed())
        return failed("无法确定损坏的表移到哪里", root);
    if (planned->before != plan.before || (planned->goesOn() ? !plan.goesOn() : stands[0].toInteger() > 0))
        return "在提问之后，另一个程序改动了 " + schema + " 的恢复，这一次没有恢复。请再次选择账套。" +
               untouched;
    const QString apart = schema + "_restoring";
    record.restoring(schema, true);
    const ApartDatabase dropped(root, apart);
    if (!root.executeImmediate("drop database if exists " + *sql::quotedName(apart)) ||
        !root.executeImmediate("create database " + *sql::quotedName(apart) +
                               " character set utf8mb4 collate utf8mb4_general_ci"))
        return failed("无法建立恢复用的数据库 " + apart, root);
    if (const std::optional<QString> failure =
            backup_restore::restore(backup, administrator(), backup.whole ? schema : QString(), apart,
                                    {folderFile("server.log"), folderFile("data")}))
        return *failure + untouched;
    const std::optional<QStringList> restored = tablesOf(root, apart);
    if (!restored)
        return failed("无法读取恢复的表", root);
    if (restored->isEmpty())
        return "备份文件 " + backup.path + " 中没有 " + schema + " 的表。" + untouched;
    {
        const server_action::Scope checking;
        WindowFunctions::pub_f_process_init("检查恢复的数据");
        const Outcome outcome = check(root, {apart});
        WindowFunctions::pub_f_process_stop();
        if (outcome.failed)
            return "无法检查恢复的数据：" + outcome.failed->text + untouched;
        if (!outcome.damaged.isEmpty())
            return "恢复的数据检查没有通过：\n" + listed(outcome.damaged) + untouched;
    }

    // A table with triggers cannot move to another database: they are made again where it arrives.
    const std::optional<QStringList> triggers = triggersOf(root, apart);
    std::optional<QStringList> damaged = tablesOf(root, schema);
    if (!triggers || !damaged)
        return failed("无法读取表和触发器", root);
    damaged->removeAll(set_restore::markTable);
    // What the window's connection holds would keep the tables from being renamed.
    db.rollback();
    const QString aside = plan.into;
    QStringList asides = plan.before;
    if (!plan.goesOn())
        asides << aside;
    // From here on the schema changes; the record keeps it closed until the restore has ended well, and
    // another restore starts over.
    const QString halfDone = "\n恢复没有完成，" + schema + " 在再次恢复之前不能使用。已移走的表在数据库 " +
                             asides.join("、") + " 中。";
    // The set says so itself, to every program that meets it, until the restored tables are all in, and
    // names where its tables went. An earlier build's mark, which named nothing, is made again so.
    const QString mark = qualified(schema, set_restore::markTable);
    constexpr int noSuchTable = 1146, noSuchColumn = 1054;
    std::optional<QStringList> named = namesIn(root, "select aside from " + mark + " order by seq", {});
    if (!named) {
        const int code = root.error().code;
        if ((code != noSuchTable && code != noSuchColumn) ||
            !root.executeImmediate("drop table if exists " + mark))
            return failed("无法标记 " + schema + " 正在恢复", root);
        named = QStringList();
    }
    if (!root.executeImmediate("create table if not exists " + mark +
                               " (seq int not null auto_increment, began datetime not null, aside varchar(64)"
                               " not null, primary key (seq)) " +
                               set_templates::characterSet))
        return failed("无法标记 " + schema + " 正在恢复", root);
    for (const QString &database : asides) {
        if (!named->contains(database) && !recordAside(root, mark, database))
            return failed("无法标记 " + schema + " 正在恢复", root);
    }
    if (!root.executeImmediate("create database if not exists " + *sql::quotedName(aside) + " " +
                               set_templates::characterSet))
        return failed("无法建立存放损坏的表的数据库 " + aside, root);
    const std::optional<QStringList> restoredTriggers = triggerNames(root, apart);
    if (!restoredTriggers)
        return "无法读取触发器：" + root.error().text + halfDone;
    for (const QString &name : *restoredTriggers) {
        if (!root.executeImmediate("drop trigger " + qualified(apart, name)))
            return "无法删除触发器 " + name + "：" + root.error().text + halfDone;
    }
    // A table whose triggers hold it to its database is moved without them; one that the server cannot open
    // cannot be moved at all, and its rows are lost to it already. One that opens is never dropped.
    const auto moveAside = [&](const QString &table) {
        return root.executeImmediate("rename table " + qualified(schema, table) + " to " +
                                     qualified(aside, table));
    };
    const auto opens = [&](const QString &table) {
        return root.selectAll("select 1 from " + qualified(schema, table) + " limit 0").has_value();
    };
    for (const QString &table : *damaged) {
        if (moveAside(table))
            continue;
        for (const QString &name : namesIn(root,
                                           "select trigger_name from information_schema.triggers"
                                           " where trigger_schema = ? and event_object_table = ?",
                                           {schema, table})
                                       .value_or(QStringList{}))
            (void)root.executeImmediate("drop trigger " + qualified(schema, name));
        if (moveAside(table))
            continue;
        const QString why = root.error().text;
        if (opens(table) || !root.executeImmediate("drop table " + qualified(schema, table)))
            return "无法移走损坏的表 " + table + "：" + why + halfDone;
    }
    QStringList moves;
    for (const QString &table : *restored)
        moves << qualified(apart, table) + " to " + qualified(schema, table);
    if (!root.executeImmediate("rename table " + moves.join(", ")))
        return "无法换入恢复的表：" + root.error().text + halfDone;
    Transaction inSchema;
    if (!inSchema.connect(administrator(schema)))
        return "无法建立触发器：" + inSchema.error().text + halfDone;
    for (const QString &trigger : *triggers) {
        if (!inSchema.executeImmediate(trigger))
            return "无法建立触发器：" + inSchema.error().text + halfDone;
    }
    // The set is what the backup holds: the comment that an earlier build's upgrade left on the database
    // would have the tables of the set before its upgrade taken for this release's.
    if (isSet && backup.release != backup_files::Release::Current) {
        const SingleRow comment = root.selectRow(
            "select schema_comment from information_schema.schemata where schema_name = ?", {schema});
        if (comment.failed() ||
            (comment[0].toText() == backup_files::upgradedComment &&
             !root.executeImmediate("alter database " + *sql::quotedName(schema) + " comment ''")))
            return "无法去掉 " + schema + " 是本版本的账套的注释：" + root.error().text + halfDone;
    }
    if (!root.executeImmediate("drop table " + mark))
        return "无法去掉 " + schema + " 正在恢复的标记：" + root.error().text + halfDone;
    record.restored(schema);
    return std::nullopt;
}

// The account sets that the central schema lists, as its rows of user_database_tbl; nothing where the
// table cannot be read.
std::optional<QList<ValueList>> listedSets(Transaction &db, const QString &central)
{
    return db.selectAll("select user_no, database_name, zt_mc, bz from " +
                        qualified(central, "user_database_tbl"));
}

// After the central schema came back from a backup older than some sets, those whose databases stand on
// the server are listed again, as they were; the sets that stand there and no list names are told.
QStringList listAgain(const QString &central, const std::optional<QList<ValueList>> &before)
{
    Transaction root;
    if (!root.connect(administrator()))
        return {"无法再次列入备份之后建立的账套：" + root.error().text};
    QStringList told;
    const QString list = qualified(central, "user_database_tbl");
    for (const ValueList &row : before.value_or(QList<ValueList>{})) {
        const SingleRow present =
            root.selectRow("select (select count(*) from information_schema.schemata where schema_name = ?),"
                           " (select count(*) from " +
                               list + " where user_no = ? and database_name = ?)",
                           {row.value(1), row.value(0), row.value(1)});
        if (present.failed())
            return {"无法再次列入备份之后建立的账套：" + root.error().text};
        if (present[0].toInteger() == 0 || present[1].toInteger() > 0)
            continue;
        if (!root.execute("insert into " + list + " (user_no, database_name, zt_mc, bz) values (?, ?, ?, ?)",
                          row))
            return {"无法再次列入账套“" + row.value(2).toText() + "”：" + root.error().text};
        told << "账套“" + row.value(2).toText() + "”（数据库 " + row.value(1).toText() +
                    "）在备份之后建立，已再次列入";
    }
    const QString notListed = root.commit().match(
        [] { return QString(); }, [&] { return "无法再次列入备份之后建立的账套：" + root.error().text; },
        [] {
            return QString(
                "提交时与数据库的连接中断，不知道备份之后建立的账套是否已再次列入，请在账套选择中查看");
        });
    if (!notListed.isEmpty())
        return {notListed};
    const auto standing =
        root.selectAll("select schema_name from information_schema.schemata where schema_name like 'xn%'"
                       " and schema_name not like '%\\_restoring' and schema_name not like '%\\_damaged\\_%'"
                       " and schema_name not in (select database_name from " +
                       list + ")");
    for (const ValueList &row : standing.value_or(QList<ValueList>{}))
        told << "数据库 " + row.value(0).toText() +
                    " 是一个账套，但没有列入任何账户，要再次使用它，请系统管理员把它加入 " + central +
                    ".user_database_tbl";
    return told;
}

// The delivery notes that the set held beyond the backup it came back from, as the databases that this
// restore set aside have them, with where they are; empty where there are none. A backup without the
// table of the notes, as one of the older release, holds none of them; a count that fails is told.
QString newerNotes(const QString &schema, const QStringList &aside)
{
    if (aside.isEmpty())
        return {};
    const QString failed = "无法数出损坏前的账套中有几张送货单不在备份中：";
    Transaction root;
    if (!root.connect(administrator()))
        return failed + root.error().text;
    const auto holdsNotes = [&](const QString &database) -> std::optional<bool> {
        const SingleRow found = root.selectRow("select count(*) from information_schema.tables"
                                               " where table_schema = ? and table_name = 'vrn_main_tbl'",
                                               {database});
        return found.ok() ? std::optional(found[0].toInteger() > 0) : std::nullopt;
    };
    const std::optional<bool> restoredNotes = holdsNotes(schema);
    if (!restoredNotes)
        return failed + root.error().text;
    QStringList told;
    for (const QString &database : aside) {
        const std::optional<bool> setAside = holdsNotes(database);
        if (!setAside)
            return failed + root.error().text;
        if (!*setAside)
            continue;
        const QString beyond = *restoredNotes
                                   ? " a where not exists (select 1 from " +
                                         qualified(schema, "vrn_main_tbl") + " r where r.bill_no = a.bill_no)"
                                   : QString();
        const SingleRow count =
            root.selectRow("select count(*) from " + qualified(database, "vrn_main_tbl") + beyond);
        if (count.failed())
            return failed + root.error().text;
        if (count[0].toInteger() > 0)
            told << QString(
                        "损坏前的账套中有 %1 张送货单不在备份中，它们保存在数据库 %2 的 vrn_main_tbl 中。")
                        .arg(count[0].toInteger())
                        .arg(database);
    }
    return told.join('\n');
}

// What the restored set is, as it says itself: the record of an upgrade under way, or this release's mark.
// Where it cannot be read, what the backup was judged to hold.
backup_files::Release releaseOf(const QString &schema, const backup_files::Backup &backup)
{
    Transaction inSchema;
    if (!inSchema.connect(administrator(schema)))
        return backup.release;
    const std::optional<bool> unfinished = UpgradeRun::unfinished(inSchema);
    const std::optional<bool> older = unfinished == false ? UpgradeRun::olderRelease(inSchema) : std::nullopt;
    if (!unfinished || (!*unfinished && !older))
        return backup.release;
    return *unfinished ? backup_files::Release::HalfUpgraded
           : *older    ? backup_files::Release::Older
                       : backup_files::Release::Current;
}

// The way out of damage that a rebuild cannot mend; true when the schemas have been restored, to be checked
// again. `unusable` is the last word where they cannot be.
bool offerRestore(Transaction &db, const QString &told, const QString &unusable, const QStringList &schemas,
                  CheckRecord &record)
{
    const QString way = "\n\n这些表中的数据可能已经丢失。";
    QList<std::pair<QString, backup_files::Backup>> restores;
    QStringList lacking;
    // A set is restored from a backup of this release where there is one; the central schema has no release.
    const QString centralSchema = installation::centralSchema.value();
    for (const QString &schema : schemas) {
        const std::optional<backup_files::Release> wanted =
            schema == centralSchema ? std::nullopt : std::optional(backup_files::Release::Current);
        if (const auto backup = backup_files::newestOf(schema, wanted))
            restores.append({schema, *backup});
        else
            lacking << schema;
    }
    if (!lacking.isEmpty()) {
        dialogs::message("提示",
                         told + way + "备份文件夹 " + backup_files::folder() + " 中没有 " +
                             lacking.join("、") +
                             " 的完整备份，无法恢复。请系统管理员按照 docs/backup.md 处理。\n" + unusable,
                         dialogs::Icon::Stop);
        return false;
    }
    // Where each restore will put the tables that it replaces, as the question says.
    QHash<QString, AsidePlan> plans;
    {
        Transaction root;
        for (const auto &[schema, backup] : restores) {
            const std::optional<AsidePlan> plan = root.isConnected() || root.connect(administrator())
                                                      ? planAside(root, schema, record)
                                                      : std::nullopt;
            if (!plan) {
                dialogs::message("提示",
                                 told + way + "无法确定恢复时把 " + schema + " 中现有的表移到哪里：" +
                                     root.error().text + "\n" + unusable,
                                 dialogs::Icon::Stop);
                return false;
            }
            plans.insert(schema, *plan);
        }
    }
    QStringList named;
    for (const auto &[schema, backup] : restores) {
        named << schema + "：" + backup_files::describe(backup);
        if (const QString other = otherReleaseNote(backup.release, backup.beforeUpgrade, true);
            !other.isEmpty())
            named << other;
        named << plannedText(schema, plans[schema]);
    }
    if (schemas.contains(installation::centralSchema.value()))
        named << "备份之后建立的账套，数据库还在服务器上的，恢复后会再次列入账套选择。";
    const QString question = told + way + "可以用最新的备份恢复：\n" + named.join('\n') +
                             "\n恢复将替换其中所有的表，备份之后保存的单据需要重新录入。是否现在恢复？";
    if (!dialogs::confirm("提示", question, 2)) {
        dialogs::message("提示", unusable, dialogs::Icon::Stop);
        return false;
    }
    QStringList done, mendedSince;
    const QString central = installation::centralSchema.value();
    for (const auto &[schema, backup] : restores) {
        const std::optional<QList<ValueList>> listed =
            schema == central ? listedSets(db, central) : std::nullopt;
        bool mended = false;
        const AsidePlan &plan = plans[schema];
        if (const std::optional<QString> failure =
                restoreApart(db, schema, backup, plan, schema != central, record, mended)) {
            dialogs::message("提示",
                             "从 " + backup_files::describe(backup) + " 恢复 " + schema + " 失败：" +
                                 *failure + "\n" + unusable,
                             dialogs::Icon::Stop);
            return false;
        }
        if (mended) {
            mendedSince << schema;
            continue;
        }
        QStringList aside = plan.before;
        if (!plan.goesOn())
            aside << plan.into;
        done << schema + "：" + backup_files::describe(backup) + "，损坏的表保存在数据库 " +
                    aside.join("、") + " 中";
        if (const QString other = otherReleaseNote(
                schema == central ? backup.release : releaseOf(schema, backup), backup.beforeUpgrade, false);
            !other.isEmpty())
            done << other;
        if (schema == central)
            done << listAgain(central, listed);
        else if (const QString newer = newerNotes(schema, aside); !newer.isEmpty())
            done << newer;
    }
    const QString untouched =
        mendedSince.isEmpty()
            ? QString()
            : mendedSince.join("、") +
                  " 在提问之后已由另一个程序恢复或修复，再次检查没有发现损坏，这一次没有用备份"
                  "恢复它，也没有改动它的表。";
    dialogs::message("提示", done.isEmpty() ? untouched
                                            : "已用备份恢复：\n" + done.join('\n') +
                                                  "\n备份之后保存的单据需要重新录入。" +
                                                  (untouched.isEmpty() ? QString() : "\n" + untouched));
    return true;
}

enum class Verdict { Sound, Damaged, NotChecked };
struct Inspection {
    Verdict verdict = Verdict::Sound;
    DbError why; // of a check that could not be made
};

// Checks those schemas, and offers the way out of damage until they are found sound or the user stops,
// who has then been told why; `place` names what they hold for the user. A schema whose restore did not
// end well is restored again, whatever the check finds.
Inspection inspect(Transaction &db, const QString &place, QStringList schemas, CheckRecord &record,
                   const QString &unusable)
{
    while (!schemas.isEmpty()) {
        Outcome outcome;
        {
            const server_action::Scope checking;
            WindowFunctions::pub_f_process_init("数据库服务器上次没有正常停止，正在检查数据");
            outcome = check(db, schemas);
            WindowFunctions::pub_f_process_stop();
        }
        if (outcome.failed) {
            dialogs::message("提示", "无法检查" + place + "的数据：" + outcome.failed->text,
                             dialogs::Icon::Stop);
            return {Verdict::NotChecked, *outcome.failed};
        }
        QStringList damagedSchemas, rowsLost, unfinished;
        for (const DamagedTable &table : outcome.damaged) {
            if (!damagedSchemas.contains(table.schema))
                damagedSchemas << table.schema;
            if (!table.indexesOnly && !rowsLost.contains(table.schema))
                rowsLost << table.schema;
        }
        for (const QString &schema : std::as_const(schemas)) {
            if (!record.isRestoring(schema)) {
                record.found(schema, !damagedSchemas.contains(schema));
                continue;
            }
            unfinished << schema;
            if (!damagedSchemas.contains(schema))
                damagedSchemas << schema;
            if (!rowsLost.contains(schema))
                rowsLost << schema;
        }
        schemas = damagedSchemas;
        if (schemas.isEmpty())
            break;
        // A restore that another program is making now is no restore that did not end.
        QStringList underWay;
        for (const QString &schema : std::as_const(unfinished)) {
            const std::optional<bool> held = set_restore::underWay(db, schema);
            if (!held) {
                dialogs::message("提示", "无法确认没有另一次恢复正在进行：" + db.error().text,
                                 dialogs::Icon::Stop);
                return {Verdict::NotChecked, db.error()};
            }
            if (*held)
                underWay << schema;
        }
        if (!underWay.isEmpty()) {
            dialogs::message("提示",
                             "另一个程序正在用备份恢复 " + underWay.join("、") + "，恢复结束之前" + place +
                                 "不能使用。请等那次恢复结束后再选择。",
                             dialogs::Icon::Stop);
            return {Verdict::Damaged, {}};
        }
        QString told;
        if (!unfinished.isEmpty())
            told = "上次用备份恢复 " + unfinished.join("、") + " 没有完成，没有恢复的数据不能使用。\n";
        if (!outcome.damaged.isEmpty())
            told +=
                "数据库服务器没有正常停止，恢复时损坏了" + place + "所用的表：\n" + listed(outcome.damaged);
        if (rowsLost.isEmpty()) {
            const QString question =
                told + "\n\n表中的数据是完整的，只有索引损坏，重建这些表即可修复。是否现在重建？";
            if (!dialogs::confirm("提示", question, 1)) {
                dialogs::message("提示", unusable, dialogs::Icon::Stop);
                return {Verdict::Damaged, {}};
            }
            if (!rebuild(db, outcome.damaged))
                return {Verdict::Damaged, {}};
        } else if (!offerRestore(db, told.trimmed(), unusable, rowsLost, record)) {
            return {Verdict::Damaged, {}};
        }
    }
    return {};
}

QStringList dueOf(const CheckRecord &record, const QStringList &schemas)
{
    QStringList due;
    for (const QString &schema : schemas) {
        if (!schema.isEmpty() && !due.contains(schema) && record.isDue(schema))
            due << schema;
    }
    return due;
}

QString placeOf(const Transaction &db)
{
    const QString database = db.database();
    if (&db == &sqlca() && !context().gs_zt_mc.isEmpty() && database != installation::centralSchema.value())
        return "账套“" + context().gs_zt_mc + "”";
    return database.isEmpty() ? QString("数据库服务器上的数据") : "数据库“" + database + "”";
}

// Once found damaged during work and not mended, until the set is chosen again.
std::optional<DbError> refusedForGood;

// A connection to the private server that has found it gone and opened again: the server may have been
// started again, by this program or another one in the folder, and its log tells whether it recovered.
std::optional<DbError> afterReopen(Transaction &db)
{
    // The administrator's connection of a restore works in no set: the restore that it serves checks what it
    // loads, and a box would have no database to name.
    const std::optional<ConnectOptions> options = db.connectOptions();
    if (!installation::server.value().isEmpty() || !options || options->host != private_server::socket ||
        db.database().isEmpty())
        return std::nullopt;
    if (refusedForGood)
        return refusedForGood;
    CheckRecord record;
    const QStringList due = dueOf(record, {installation::centralSchema.value(), db.database()});
    if (due.isEmpty())
        return std::nullopt;
    const QString place = placeOf(db);
    const Inspection found = inspect(
        db, place, due, record, place + "已损坏，暂时不能使用，程序将关闭。再次进入系统、选择它时可以修复。");
    DbError refused;
    switch (found.verdict) {
    case Verdict::Sound:
        return std::nullopt;
    case Verdict::NotChecked:
        refused = found.why.endsAction()
                      ? found.why
                      : DbError{DbError::untrusted, "无法检查" + place + "的数据：" + found.why.text};
        break;
    case Verdict::Damaged:
        // Nothing is worked in it until it is mended, which the choice of it offers at the next start.
        refused = {DbError::untrusted, place + "已损坏，暂时不能使用。"};
        refusedForGood = refused;
        windows::closeAll();
        break;
    }
    // Told already.
    server_action::noteFailure(refused);
    std::ignore = server_action::toBeTold(refused);
    return refused;
}

bool admitSchemas(const QString &place, const QStringList &schemas)
{
    if (!installation::server.value().isEmpty())
        return true;
    CheckRecord record;
    // A set that says that its restore has begun is taken for one whose restore did not end, whatever the
    // record of this folder knows.
    for (const QString &schema : schemas) {
        if (!record.isRestoring(schema) && set_restore::marked(sqlca(), schema) == true)
            record.restoring(schema, true);
    }
    const QStringList due = dueOf(record, schemas);
    return due.isEmpty() ||
           inspect(sqlca(), place, due, record, place + "已损坏，暂时不能使用。").verdict == Verdict::Sound;
}

} // namespace

void recordUncleanEnds()
{
    if (installation::server.value().isEmpty())
        CheckRecord();
}

bool admitCentral()
{
    const QString central = installation::centralSchema.value();
    return admitSchemas("数据库“" + central + "”", {central});
}

// The ways in which CHECK TABLE names the damage of one index. Damage to a secondary index leaves the rows
// whole; any other complaint, one of the clustered index ("Unpurged clustered index record") included, and
// any wording not known here, may not.
bool isSecondaryIndexDamage(const QString &said)
{
    static const QRegularExpression index(R"(^(?:InnoDB: )?(?:The B-tree of index (\S+) is corrupted|)"
                                          R"(Index (\S+) is marked as corrupted|)"
                                          R"(Index '([^']+)' contains \d+ entries, should be \d+))");
    const QRegularExpressionMatch found = index.match(said.trimmed());
    if (!found.hasMatch())
        return false;
    const QString name = found.captured(1) + found.captured(2) + found.captured(3);
    return name.compare("PRIMARY", Qt::CaseInsensitive) != 0 && name != "GEN_CLUST_INDEX";
}

bool admit(const QString &title)
{
    refusedForGood.reset();
    return admitSchemas("账套“" + title + "”", {installation::centralSchema.value(), sqlca().database()});
}

std::optional<QString> damageIn(Transaction &db, const QStringList &schemas)
{
    WindowFunctions::pub_f_process_init("检查数据");
    const Outcome outcome = check(db, schemas);
    WindowFunctions::pub_f_process_stop();
    if (outcome.failed)
        return "无法检查数据：" + outcome.failed->text;
    if (!outcome.damaged.isEmpty())
        return "数据检查没有通过：\n" + listed(outcome.damaged);
    return std::nullopt;
}

void checkAfterRestarts()
{
    Transaction::setReopenCheck(afterReopen);
    Transaction::setDamageWayOut([](const QString &schema) {
        if (!installation::server.value().isEmpty())
            return QString("数据库服务器由系统管理员维护，请他检查这个表，必要时用最新的备份恢复（见 "
                           "docs/backup.md）。");
        CheckRecord().found(schema, false);
        return "退出系统后再次进入时，程序会先检查 " + schema +
               " 的所有表，并提供修复：只是索引损坏的就重建这些表，否则用最新的备份恢复。";
    });
}

} // namespace damage_check
