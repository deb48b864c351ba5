#include "tabrel/login/damage_check.h"

#include "context/context.h"
#include "platform/core/paths.h"
#include "platform/db/server_action.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "quillon/frame/backup_files.h"
#include "quillon/util/window_functions.h"
#include "tabrel/install/installation.h"
#include "tabrel/install/private_server.h"
#include "tabrel/install/server_log.h"
#include "tabrel/login/backup_restore.h"

#include <QDir>
#include <QRegularExpression>

namespace damage_check {
namespace {

constexpr auto title = "检查数据库";

QString folderFile(const char *name)
{
    return QDir(paths::programFolder()).filePath(QString("database/") + name);
}

// What is known of the schemas since the crash: those found sound in the server's present run, so that
// each is checked once after it, and those found damaged and not yet mended, which are checked again in
// whatever run comes next, since a clean stop mends nothing. Without the records the check is only made
// again.
class CheckRecord
{
public:
    explicit CheckRecord(const QString &run) : m_run(run)
    {
        const QStringList lines = linesOf("checked");
        if (lines.value(0) == run)
            m_sound = lines.mid(1);
        m_damaged = linesOf("damaged");
    }
    bool isDue(const QString &schema, bool afterUncleanEnd) const
    {
        return m_damaged.contains(schema) || (afterUncleanEnd && !m_sound.contains(schema));
    }
    void found(const QString &schema, bool sound)
    {
        if (sound && !m_sound.contains(schema)) {
            m_sound << schema;
            (void)paths::writeFile(folderFile("checked"),
                                   (QStringList{m_run} + m_sound).join('\n').toUtf8() + '\n');
        }
        if (sound == m_damaged.contains(schema)) {
            if (sound)
                m_damaged.removeAll(schema);
            else
                m_damaged << schema;
            (void)paths::writeFile(folderFile("damaged"), (m_damaged.join('\n') + '\n').toUtf8());
        }
    }

private:
    static QStringList linesOf(const char *file)
    {
        return QString::fromUtf8(paths::readFile(folderFile(file)).value_or(""))
            .split('\n', Qt::SkipEmptyParts);
    }

    QString m_run;
    QStringList m_sound;
    QStringList m_damaged;
};

struct DamagedTable {
    QString schema;
    QString table;
    QStringList said;
    bool indexesOnly = true; // its rows are whole: a rebuild from them mends it
};

// A line of CHECK TABLE that names a secondary index leaves the rows whole; any other complaint may not.
bool namesSecondaryIndex(const QString &said)
{
    static const QRegularExpression index(R"(\b[Ii]ndex [`']?([^`'\s]+))");
    const QRegularExpressionMatch found = index.match(said);
    return found.hasMatch() && found.captured(1).compare("PRIMARY", Qt::CaseInsensitive) != 0 &&
           found.captured(1) != "GEN_CLUST_INDEX";
}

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
            damage.said << db.error().text;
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
        damage.indexesOnly = std::ranges::all_of(damage.said, namesSecondaryIndex);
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

QString backupText(const backup_files::Backup &backup)
{
    return backup.path + "（" + backup.written.toString("yyyy-MM-dd hh:mm") + "）";
}

// The way out of damage that a rebuild cannot mend; true when the schemas have been restored, to be checked
// again. `unusable` is the last word where they cannot be.
bool offerRestore(Transaction &db, const QString &told, const QString &unusable, const QStringList &schemas)
{
    const QString central = installation::centralSchema.value();
    const QString way = "\n\n这些表中的数据可能已经丢失。";
    QList<std::pair<QString, backup_files::Backup>> restores;
    QStringList lacking;
    for (const QString &schema : schemas) {
        const auto backup =
            schema == central ? backup_files::newestWhole(central) : backup_files::newestOf(schema);
        if (backup)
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
    QStringList named;
    for (const auto &[schema, backup] : restores)
        named << schema + "：" + backupText(backup);
    const QString question = told + way + "可以用最新的备份恢复：\n" + named.join('\n') +
                             "\n恢复将替换其中所有的表，备份之后保存的单据需要重新录入。是否现在恢复？";
    if (!dialogs::confirm("提示", question, 2)) {
        dialogs::message("提示", unusable, dialogs::Icon::Stop);
        return false;
    }
    for (const auto &[schema, backup] : restores) {
        if (const std::optional<QString> failure =
                backup_restore::restore(backup, *db.connectOptions(), schema)) {
            dialogs::message("提示", "恢复 " + schema + " 失败：" + *failure, dialogs::Icon::Stop);
            return false;
        }
    }
    return true;
}

enum class Verdict { Sound, Damaged, NotChecked };
struct Inspection {
    Verdict verdict = Verdict::Sound;
    DbError why; // of a check that could not be made
};

// Checks those schemas, and offers the way out of damage until they are found sound or the user stops,
// who has then been told why; `place` names what they hold for the user.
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
        QStringList damagedSchemas, rowsLost;
        for (const DamagedTable &table : outcome.damaged) {
            if (!damagedSchemas.contains(table.schema))
                damagedSchemas << table.schema;
            if (!table.indexesOnly && !rowsLost.contains(table.schema))
                rowsLost << table.schema;
        }
        for (const QString &schema : std::as_const(schemas))
            record.found(schema, !damagedSchemas.contains(schema));
        schemas = damagedSchemas;
        if (schemas.isEmpty())
            break;
        const QString told =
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
        } else if (!offerRestore(db, told, unusable, rowsLost)) {
            return {Verdict::Damaged, {}};
        }
    }
    return {};
}

QStringList dueOf(const CheckRecord &record, bool afterUncleanEnd, const QStringList &schemas)
{
    QStringList due;
    for (const QString &schema : schemas) {
        if (!schema.isEmpty() && !due.contains(schema) && record.isDue(schema, afterUncleanEnd))
            due << schema;
    }
    return due;
}

QString placeOf(const Transaction &db)
{
    const QString database = db.database();
    if (&db == &sqlca() && !context().gs_zt_mc.isEmpty() && database != installation::centralSchema.value())
        return "账套“" + context().gs_zt_mc + "”";
    return "数据库“" + database + "”";
}

// Once found damaged during work and not mended, until the set is chosen again.
std::optional<DbError> refusedForGood;

// A connection to the private server that has found it gone and opened again: the server may have been
// started again, by this program or another one in the folder, and its log tells whether it recovered.
std::optional<DbError> afterReopen(Transaction &db)
{
    const std::optional<ConnectOptions> options = db.connectOptions();
    if (!installation::server.value().isEmpty() || !options || options->host != private_server::socket)
        return std::nullopt;
    if (refusedForGood)
        return refusedForGood;
    const std::optional<server_log::LastRun> run = server_log::lastRun(folderFile("server.log"));
    CheckRecord record(run ? run->start : QString());
    const QStringList due =
        dueOf(record, run && run->afterUncleanEnd, {installation::centralSchema.value(), db.database()});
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

} // namespace

bool admit(const QString &title)
{
    refusedForGood.reset();
    if (!installation::server.value().isEmpty())
        return true;
    const std::optional<server_log::LastRun> run = server_log::lastRun(folderFile("server.log"));
    CheckRecord record(run ? run->start : QString());
    const QStringList due =
        dueOf(record, run && run->afterUncleanEnd, {installation::centralSchema.value(), sqlca().database()});
    if (due.isEmpty())
        return true;
    const QString place = "账套“" + title + "”";
    return inspect(sqlca(), place, due, record, place + "已损坏，暂时不能使用。").verdict == Verdict::Sound;
}

void checkAfterRestarts()
{
    Transaction::setReopenCheck(afterReopen);
}

} // namespace damage_check
