#include "tabrel/login/damage_check.h"

#include "context/context.h"
#include "platform/core/paths.h"
#include "platform/db/server_action.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "quillon/frame/backup_files.h"
#include "quillon/util/window_functions.h"
#include "tabrel/install/installation.h"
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

// The schemas found sound since the server's present run began, so that each is checked once after a crash.
class SoundSchemas
{
public:
    explicit SoundSchemas(const QString &run) : m_run(run)
    {
        const QStringList lines = QString::fromUtf8(paths::readFile(folderFile("checked")).value_or(""))
                                      .split('\n', Qt::SkipEmptyParts);
        if (lines.value(0) == run)
            m_sound = lines.mid(1);
    }
    bool contains(const QString &schema) const { return m_sound.contains(schema); }
    void add(const QString &schema)
    {
        m_sound << schema;
        // Without the record the check is only made again.
        (void)paths::writeFile(folderFile("checked"),
                               (QStringList{m_run} + m_sound).join('\n').toUtf8() + '\n');
    }

private:
    QString m_run;
    QStringList m_sound;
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
Outcome check(const QStringList &schemas)
{
    Outcome outcome;
    QList<std::pair<QString, QString>> tables;
    for (const QString &schema : schemas) {
        const auto names = sqlca().selectAll("select table_name from information_schema.tables"
                                             " where table_schema = ? and table_type = 'BASE TABLE'"
                                             " order by table_name",
                                             {schema});
        if (!names) {
            outcome.failed = sqlca().error();
            return outcome;
        }
        for (const ValueList &name : *names)
            tables.append({schema, name.value(0).toText()});
    }
    for (qsizetype done = 0; done < tables.size(); ++done) {
        const auto &[schema, table] = tables[done];
        WindowFunctions::pub_f_process(
            "正在检查表 " + schema + '.' + table,
            Decimal::fromUnits(done * 100 / std::max<qsizetype>(1, tables.size()), 2));
        const auto said = sqlca().selectAll("check table " + qualified(schema, table) + " extended");
        if (!said && sqlca().error().isServerTrouble()) {
            outcome.failed = sqlca().error();
            outcome.failed->text = "检查表 " + schema + '.' + table + " 时：" + outcome.failed->text;
            return outcome;
        }
        DamagedTable damage{schema, table};
        if (!said)
            damage.said << sqlca().error().text;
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

QString setName(const QString &title)
{
    return "账套“" + title + "”";
}

// Built from the rows, the indexes are whole again; the check that follows tells.
bool rebuild(const QList<DamagedTable> &damaged)
{
    WindowFunctions::pub_f_process_init("重建表");
    for (qsizetype done = 0; done < damaged.size(); ++done) {
        const DamagedTable &table = damaged[done];
        WindowFunctions::pub_f_process("正在重建表 " + table.schema + '.' + table.table,
                                       Decimal::fromUnits(done * 100 / damaged.size(), 2));
        if (!sqlca().executeImmediate("alter table " + qualified(table.schema, table.table) + " force")) {
            WindowFunctions::pub_f_process_stop();
            dialogs::message("提示",
                             "重建表 " + table.schema + '.' + table.table + " 失败：" + sqlca().error().text,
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

// The way out of damage that a rebuild cannot mend; true when the set has been restored, to be checked again.
bool offerRestore(const QString &title, const QString &told, const QStringList &schemas)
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
                             " 的完整备份，无法恢复。请系统管理员按照 docs/backup.md 处理，" +
                             setName(title) + "暂时不能使用。",
                         dialogs::Icon::Stop);
        return false;
    }
    QStringList named;
    for (const auto &[schema, backup] : restores)
        named << schema + "：" + backupText(backup);
    const QString question = told + way + "可以用最新的备份恢复：\n" + named.join('\n') +
                             "\n恢复将替换其中所有的表，备份之后保存的单据需要重新录入。是否现在恢复？";
    if (!dialogs::confirm("提示", question, 2)) {
        dialogs::message("提示", setName(title) + "已损坏，暂时不能使用。", dialogs::Icon::Stop);
        return false;
    }
    for (const auto &[schema, backup] : restores) {
        if (const std::optional<QString> failure =
                backup_restore::restore(backup, *sqlca().connectOptions(), schema)) {
            dialogs::message("提示", "恢复 " + schema + " 失败：" + *failure, dialogs::Icon::Stop);
            return false;
        }
    }
    return true;
}

} // namespace

bool admit(const QString &title)
{
    if (!installation::server.value().isEmpty())
        return true;
    const std::optional<server_log::LastRun> run = server_log::lastRun(folderFile("server.log"));
    if (!run || !run->afterUncleanEnd)
        return true;
    SoundSchemas sound(run->start);
    const QString set = sqlca().database();
    for (;;) {
        QStringList schemas;
        for (const QString &schema : {installation::centralSchema.value(), set}) {
            if (!sound.contains(schema))
                schemas << schema;
        }
        if (schemas.isEmpty())
            return true;
        Outcome outcome;
        {
            const server_action::Scope checking;
            WindowFunctions::pub_f_process_init("数据库服务器上次没有正常停止，正在检查数据");
            outcome = check(schemas);
            WindowFunctions::pub_f_process_stop();
        }
        if (outcome.failed) {
            dialogs::message("提示", "无法检查" + setName(title) + "的数据：" + outcome.failed->text,
                             dialogs::Icon::Stop);
            return false;
        }
        for (const QString &schema : schemas) {
            if (std::ranges::none_of(outcome.damaged,
                                     [&](const DamagedTable &t) { return t.schema == schema; }))
                sound.add(schema);
        }
        if (outcome.damaged.isEmpty())
            return true;
        const QString told = "数据库服务器上次没有正常停止，恢复时损坏了" + setName(title) + "所用的表：\n" +
                             listed(outcome.damaged);
        if (std::ranges::all_of(outcome.damaged, &DamagedTable::indexesOnly)) {
            const QString question =
                told + "\n\n表中的数据是完整的，只有索引损坏，重建这些表即可修复。是否现在重建？";
            if (!dialogs::confirm("提示", question, 1)) {
                dialogs::message("提示", setName(title) + "已损坏，暂时不能使用。", dialogs::Icon::Stop);
                return false;
            }
            if (!rebuild(outcome.damaged))
                return false;
            continue;
        }
        QStringList damagedSchemas;
        for (const DamagedTable &table : outcome.damaged) {
            if (!table.indexesOnly && !damagedSchemas.contains(table.schema))
                damagedSchemas << table.schema;
        }
        if (!offerRestore(title, told, damagedSchemas))
            return false;
    }
}

} // namespace damage_check
