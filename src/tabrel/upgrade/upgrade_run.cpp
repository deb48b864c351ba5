#include "tabrel/upgrade/upgrade_run.h"

#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"
#include "quillon/frame/set_release.h"
#include "tabrel/account_sets/catalogue_files.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/upgrade/older_set.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

namespace {

// Relative to the program folder; with the name of the picture it must fit the 40 characters of uppict.
constexpr Setting pictureFolder{"upgrade", "picture_folder", "pict"};

// While it exists, the set is being upgraded. It holds each step's outcome, in the order of the steps,
// behind a row that names the backup written before the first step.
constexpr auto record = set_release::journalTable;
constexpr char backupKind = 'B';
// The older release's own columns, as the set had them before the first step.
constexpr char columnsKind = 'O';
// Whether bill_tbl held the older release's documents before the first step: what a step or an earlier
// build adds to it since may make it look like this release's.
constexpr char documentsKind = 'V';

QByteArray keyOf(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
}

QString withValues(const QString &sql, const ValueList &values)
{
    QString text = sql;
    for (const Value &value : values)
        text += '\n' + (value.isNull() ? QString("null") : value.toText());
    return text;
}

// A statement with the values for its marks, as a box names it.
QString shown(const QString &sql, const ValueList &values)
{
    QStringList given;
    for (const Value &value : values)
        given << (value.isNull() ? QString("null") : value.toText());
    return sql + (given.isEmpty() ? QString() : "（值：" + given.join("，") + "）");
}

QString yesNo(bool ok)
{
    return ok ? "1" : "0";
}

// The only refusals that a step may meet and be passed over: the set has its work already (the table,
// column, key or row is there), or lacks the table that it is for. Any other refusal, a mix of collations,
// a trigger's or a type's, stops the upgrade.
bool isPassedOver(int code)
{
    constexpr int tableExists = 1050, columnExists = 1060, keyExists = 1061, rowExists = 1062,
                  nothingToDrop = 1091, noSuchTable = 1146;
    return code == tableExists || code == columnExists || code == keyExists || code == rowExists ||
           code == nothingToDrop || code == noSuchTable;
}

} // namespace

std::optional<bool> UpgradeRun::unfinished(Transaction &db)
{
    const SingleRow present =
        db.selectRow("select count(*) from information_schema.tables where table_schema = database()"
                     " and table_name = ?",
                     {record});
    if (present.failed())
        return std::nullopt;
    return present[0].toInteger() > 0;
}

std::optional<QString> UpgradeRun::firstBackup(Transaction &db)
{
    const SingleRow named = db.selectRow(QString("select result from %1 where kind = ?").arg(record),
                                         {QString(QChar(backupKind))});
    if (named.failed())
        return std::nullopt;
    return named.ok() ? named[0].toText() : QString();
}

UpgradeRun::Start UpgradeRun::prepare()
{
    const std::optional<bool> resumed = unfinished(m_db);
    if (!resumed) {
        stop(m_db.error().text);
        return Start::Failed;
    }
    if (*resumed) {
        const auto steps =
            m_db.selectAll(QString("select kind, step, result from %1 order by seq").arg(record));
        if (!steps) {
            stop(m_db.error().text);
            return Start::Failed;
        }
        for (const ValueList &step : *steps) {
            const char kind = step[0].toText().toLatin1().append(' ').at(0);
            if (kind == backupKind)
                m_backup = step[2].toText();
            else if (kind == columnsKind)
                m_olderColumns = step[2].toText().split(',', Qt::SkipEmptyParts);
            else if (kind == documentsKind)
                m_olderDocuments = step[2].toText() == "1";
            else
                m_earlier.append({kind, step[1].toText().toLatin1(), step[2].toText()});
        }
        m_written = int(m_earlier.size());
        m_recording = true;
        // A journal that an earlier build began does not say it; the older release's own columns of
        // bill_tbl, which it kept, do.
        if (!m_olderDocuments && std::ranges::any_of(m_olderColumns, [](const QString &column) {
                return column.startsWith("bill_tbl.", Qt::CaseInsensitive);
            }))
            m_olderDocuments = true;
        return Start::Resumed;
    }
    const std::optional<bool> older = olderRelease(m_db);
    if (!older) {
        stop(m_db.error().text);
        return Start::Failed;
    }
    return *older ? Start::Fresh : Start::Current;
}

std::optional<bool> UpgradeRun::olderRelease(Transaction &db)
{
    const std::optional<backup_files::Release> release = set_release::of(db);
    if (!release)
        return std::nullopt;
    return *release != backup_files::Release::Current;
}

// The mark and the name of the backup come into being together, so that no cut can leave a mark that
// does not name it.
bool UpgradeRun::begin(const QString &backup, const QString &central)
{
    const std::optional<QStringList> own = older_set::ownColumns(m_db, central);
    const std::optional<bool> documents = older_set::holdsOlderDocuments(m_db);
    if (!own || !documents) {
        stop(m_db.error().text);
        return false;
    }
    const QString marked = QString("create table %1 (seq int not null, kind char(1) not null,"
                                   " step char(32) not null, result text, primary key (seq)) %8"
                                   " select 0 as seq, '%2' as kind, '' as step, %3 as result"
                                   " union all select -1, '%4', '', %5 union all select -2, '%6', '', '%7'")
                               .arg(record, QChar(backupKind), sql::literal(backup), QChar(columnsKind),
                                    sql::literal(own->join(',')), QChar(documentsKind), yesNo(*documents),
                                    set_templates::characterSet);
    if (!m_db.executeImmediate(marked)) {
        stopAt(marked);
        return false;
    }
    m_olderColumns = *own;
    m_olderDocuments = *documents;
    m_backup = backup;
    m_recording = true;
    return true;
}

std::optional<bool> UpgradeRun::olderDocuments()
{
    if (!m_olderDocuments)
        m_olderDocuments = older_set::holdsOlderDocuments(m_db);
    return m_olderDocuments;
}

bool UpgradeRun::rowsFit(const QString &central)
{
    const std::optional<bool> documents = olderDocuments();
    const std::optional<QStringList> blocking =
        documents ? older_set::blockingRows(m_db, central, !m_recording, *documents) : std::nullopt;
    if (!blocking)
        stop(m_db.error().text);
    else if (!blocking->isEmpty())
        stop("账套中有以下数据不合本版本的表，请先改正：\n" + blocking->join('\n'));
    m_db.rollback();
    return blocking && blocking->isEmpty();
}

// Each change is made again where a cut has left it undone, so a run that goes on ends as one that was
// never cut off.
void UpgradeRun::completeTables(const QString &central)
{
    if (m_outcome != Outcome::Upgraded || !flush())
        return;
    const QString failed = "补建本版本的表和单据设置时出错：";
    // The suppliers' move is stored before the check of the rows, which ends its transaction.
    const std::optional<bool> documents = olderDocuments();
    if (!documents || !older_set::keepOlderDocuments(m_db, *documents) ||
        !older_set::keepOlderSuppliers(m_db))
        return stop(failed + older_set::failure(m_db));
    if (m_db.hasPendingWrites() && !stopUnlessStored(m_db.commit(), failed))
        return;
    if (QStringList made; !set_templates::addMissingTablesAndColumns(m_db, central, &made))
        return stop(failed + "补建的是 " + made.join("、") + "\n数据库的回答：" + m_db.error().text);
    if (!rowsFit(central))
        return;
    if (!older_set::alignWithTemplates(m_db, central) || !older_set::carryRenamedColumns(m_db) ||
        !older_set::removeUnusedDocumentKinds(m_db, central) || !older_set::addFirstRows(m_db, central))
        return stop(failed + older_set::failure(m_db));
    if (!stopUnlessStored(m_db.commit(), failed))
        return;
    const std::optional<QStringList> own = older_set::withValues(m_db, m_olderColumns);
    if (!own)
        return stop(failed + m_db.error().text);
    if (!own->isEmpty())
        name("以下列是旧版本的，本版本的窗口不显示它们，其中的数据原样保留在原表中：\n" + own->join('\n'));
    // The catalogue's grants are those of the files, which know the built-in roles only.
    const auto bare = m_db.selectAll(
        "select concat(r.roleid, ' ', coalesce(r.rolename, '')) from bas_roles r where not exists"
        " (select 1 from pub_t_userfunc g where g.usergh = r.roleid) and exists"
        " (select 1 from bas_operators o where o.roleid = r.roleid) order by r.roleid");
    if (!bare)
        return stop(failed + m_db.error().text);
    QStringList roles;
    for (const ValueList &role : *bare)
        roles << role[0].toText().trimmed();
    if (!roles.isEmpty())
        name("以下角色没有任何功能的权限，其操作员登录后打不开任何功能：" + roles.join("、") +
             "。请系统管理员在 菜单管理 中为这些角色授权。");
}

// The mark goes on before the record goes, so that no cut leaves a set that neither tells.
void UpgradeRun::finish()
{
    if (m_outcome != Outcome::Upgraded || !flush())
        return;
    if (!set_release::mark(m_db)) {
        stop("无法写入账套是本版本的标记：" + m_db.error().text);
        return;
    }
    const QString unmarked = QString("drop table %1").arg(record);
    if (!m_db.executeImmediate(unmarked))
        stopAt(unmarked);
}

void UpgradeRun::stopAt(const QString &sql, const ValueList &values)
{
    if (serverFine(sql, values))
        stop(refusal(sql, values));
}

void UpgradeRun::endAsCurrent()
{
    m_outcome = Outcome::AlreadyCurrent;
    m_stopped = true;
}

// Ended as a cut run is: what the guard counted is not recorded, nor anything since the last commit, so
// that the next run, once the rows are gone, decides again and goes on.
bool UpgradeRun::endAt(const QString &found)
{
    if (!m_stopped) {
        m_db.rollback();
        m_unwritten.clear();
        m_outcome = Outcome::EndedEarly;
        m_reason = found;
        m_stopped = true;
    }
    return false;
}

std::optional<QString> UpgradeRun::recorded(char kind, const QString &text)
{
    if (m_next >= m_earlier.size())
        return std::nullopt;
    const Step &step = m_earlier[m_next];
    if (step.kind != kind || step.key != keyOf(text)) {
        stop(QString("账套的升级记录（第 %1 步）与本程序的升级步骤不符").arg(m_next + 1));
        return QString();
    }
    ++m_next;
    return step.result;
}

void UpgradeRun::note(char kind, const QString &text, const QString &result)
{
    if (m_recording)
        m_unwritten.append({kind, keyOf(text), result});
}

// The outcomes noted since the last commit go into the same transaction as the work that they led to.
bool UpgradeRun::flush()
{
    if (m_unwritten.isEmpty() && !m_db.hasPendingWrites())
        return true;
    const QString noted = QString("insert into %1 (seq, kind, step, result) values (?, ?, ?, ?)").arg(record);
    for (const Step &step : std::as_const(m_unwritten)) {
        const ValueList values{m_written + 1, QString(QChar(step.kind)), QString::fromLatin1(step.key),
                               step.result};
        if (!m_db.execute(noted, values)) {
            stopAt(noted, values);
            return false;
        }
        ++m_written;
    }
    if (!stopUnlessStored(m_db.commit(), {}))
        return false;
    m_unwritten.clear();
    return true;
}

// The journal is written in the same transaction, so a run that goes on later knows where it stands.
bool UpgradeRun::stopUnlessStored(const CommitOutcome &outcome, const QString &during)
{
    return outcome.match([] { return true; },
                         [&] {
                             stop(during + m_db.error().text);
                             return false;
                         },
                         [&] {
                             stop("提交时与数据库的连接中断，不知道这一步是否已经完成。再次升级时会查明，"
                                  "并从中断处继续。");
                             return false;
                         });
}

bool UpgradeRun::passable(const QString &sql, const ValueList &values)
{
    if (!serverFine(sql, values))
        return false;
    if (isPassedOver(m_db.error().code))
        return true;
    stop(refusal(sql, values));
    return false;
}

QString UpgradeRun::refusal(const QString &sql, const ValueList &values) const
{
    return "数据库拒绝了这一步：\n" + shown(sql, values) + "\n数据库的回答：" + m_db.error().text +
           "\n这一步和其后的升级步骤都还没有做";
}

bool UpgradeRun::serverFine(const QString &sql, const ValueList &values)
{
    if (!m_db.error().isServerTrouble())
        return true;
    if (sql.isEmpty()) {
        stop(m_db.error().text);
        return false;
    }
    // A lock that another user or a connection that broke holds: the table it waited for is named, so
    // that the administrator knows what to free.
    constexpr int lockWait = 1205, deadlock = 1213;
    const int code = m_db.error().code;
    static const QRegularExpression table(
        R"((?:alter\s+table|insert\s+into|update|delete\s+from|create\s+table|from|into)\s+`?(\w+))",
        QRegularExpression::CaseInsensitiveOption);
    const QString waited = table.match(sql).captured(1);
    const QString said = m_db.error().said.isEmpty() || m_db.error().said == m_db.error().text
                             ? QString()
                             : "（" + m_db.error().said + "）";
    stop("数据库没有做完这一步：\n" + shown(sql, values) + "\n数据库的回答：" + m_db.error().text + said +
         (code == lockWait || code == deadlock
              ? "\n这一步要用的表" + (waited.isEmpty() ? QString() : " " + waited) +
                    " 被另一个用户或一个断开的连接占着，请等他做完或断开后再次升级"
              : QString()) +
         "\n这一步和其后的升级步骤都还没有做");
    return false;
}

void UpgradeRun::stop(const QString &reason)
{
    m_db.rollback();
    m_outcome = Outcome::Failed;
    m_reason = reason;
    m_stopped = true;
}

void UpgradeRun::fail(const QString &title, const QString &text, const QString &detail)
{
    stop(detail.isEmpty() ? text : text + "（" + detail + "）");
    dialogs::message(title, text, dialogs::Icon::Stop);
}

// A table that a step makes takes the template's character set and collation, not the database's, which
// in a set of the older release may be any. The step is recorded by its own text.
QString inTemplateCharacterSet(const QString &ddl)
{
    static const QRegularExpression creates("^\\s*create\\s+table\\b",
                                            QRegularExpression::CaseInsensitiveOption);
    if (!creates.match(ddl).hasMatch() || ddl.contains("character set", Qt::CaseInsensitive))
        return ddl;
    return ddl + ' ' + set_templates::characterSet;
}

// A table that a step of an earlier build made took the database's character set. A run that goes on gives
// it the template's before a later step stores in it what that one cannot hold.
void UpgradeRun::madeEarlier(const QString &ddl)
{
    static const QRegularExpression creates(R"(^\s*create\s+table\s+`?(\w+))",
                                            QRegularExpression::CaseInsensitiveOption);
    const QString table = creates.match(ddl).captured(1);
    if (table.isEmpty() || ddl.contains("character set", Qt::CaseInsensitive))
        return;
    const QString select = "select table_collation from information_schema.tables"
                           " where table_schema = database() and table_name = ?";
    const SingleRow made = m_db.selectRow(select, {table});
    if (made.failed() && !serverFine(select, {table}))
        return;
    const QString wanted = QString(set_templates::characterSet).section(' ', -1);
    if (!made.ok() || made[0].toText() == wanted)
        return;
    const QString converted =
        "alter table " + *sql::quotedName(table) + " convert to " + set_templates::characterSet;
    if (!m_db.executeImmediate(converted) && serverFine(converted))
        stop(refusal(converted, {}));
}

void UpgradeRun::schema(const QString &ddl)
{
    if (m_stopped)
        return;
    if (const std::optional<QString> earlier = recorded('S', ddl)) {
        if (*earlier == "1")
            madeEarlier(ddl);
        return;
    }
    if (!flush())
        return;
    const bool done = m_db.executeImmediate(inTemplateCharacterSet(ddl));
    if (!done && !passable(inTemplateCharacterSet(ddl), {}))
        return;
    note('S', ddl, yesNo(done));
    flush();
}

qint64 UpgradeRun::count(const QString &select)
{
    if (m_stopped)
        return m_count;
    if (const auto earlier = recorded('C', select))
        return m_count = earlier->toLongLong();
    if (const SingleRow row = m_db.selectRow(select); row.ok())
        m_count = row[0].toInteger();
    else if (!serverFine(select))
        return m_count;
    note('C', select, QString::number(m_count));
    return m_count;
}

QString UpgradeRun::lowestId(const QString &table)
{
    const QString select = "select id from " + table + " order by id limit 1";
    if (m_stopped)
        return "0";
    if (const auto earlier = recorded('L', select))
        return *earlier;
    const SingleRow row = m_db.selectRow(select);
    if (row.failed() && !serverFine(select))
        return "0";
    const QString id = row.ok() ? row[0].toText() : "0";
    note('L', select, id);
    return id;
}

void UpgradeRun::restartNumbering(const QString &table)
{
    if (m_stopped || m_db.hasPendingWrites())
        return;
    const QString select = "select count(*) from " + table;
    const SingleRow rows = m_db.selectRow(select);
    if (rows.failed()) {
        serverFine(select);
        return;
    }
    const QString restart = "alter table " + table + " auto_increment = 1";
    if (rows[0].toInteger() == 0 && !m_db.executeImmediate(restart))
        stopAt(restart);
}

bool UpgradeRun::statement(const QString &sql, const ValueList &values)
{
    if (m_stopped)
        return false;
    const QString text = withValues(sql, values);
    if (const auto earlier = recorded('X', text))
        return *earlier == "1";
    const bool done = m_db.execute(sql, values);
    if (!done && !passable(sql, values))
        return false;
    note('X', text, yesNo(done));
    return done;
}

void UpgradeRun::thenCommit(const QString &sql, const ValueList &values)
{
    std::ignore = statement(sql, values);
    commit();
}

void UpgradeRun::commitOrRollback(const QString &sql, const ValueList &values)
{
    if (statement(sql, values))
        commit();
    else
        rollback();
}

// Its form stops at any refusal, with the step's own message.
bool UpgradeRun::commitOrStop(const QString &sql, const ValueList &values, const QString &title,
                              const QString &text)
{
    if (m_stopped)
        return false;
    const QString statement = withValues(sql, values);
    if (const auto earlier = recorded('X', statement); earlier && *earlier != "1") {
        fail(title, text, "升级记录中这一步没有做成");
        return false;
    } else if (!earlier) {
        if (!m_db.execute(sql, values)) {
            if (serverFine(sql, values))
                fail(title, text, refusal(sql, values));
            return false;
        }
        note('X', statement, "1");
    }
    commit();
    return !m_stopped;
}

void UpgradeRun::commit()
{
    if (m_stopped || recorded('K', {}))
        return;
    note('K', {});
    flush();
}

void UpgradeRun::rollback()
{
    if (m_stopped || recorded('R', {}))
        return;
    m_db.rollback();
    note('R', {});
}

bool UpgradeRun::importFile(const catalogue_files::TextTable &table, const QString &message,
                            bool rowsRequired)
{
    if (m_stopped)
        return false;
    const QString key = "import " + table.table + " from " + table.file;
    // "1", or "0" and what went wrong, which a release before this one went on from.
    if (const auto earlier = recorded('I', key)) {
        if (*earlier == "1")
            return true;
        fail("提示", message, earlier->mid(1));
        return false;
    }
    const QString path = paths::programFolder() + '/' + table.file;
    const bool exists = QFile::exists(path);
    const std::optional<int> rows =
        exists || rowsRequired ? catalogue_files::insertRows(m_db, table, path) : std::optional(0);
    if (rows && (*rows > 0 || !rowsRequired)) {
        note('I', key, "1");
        return true;
    }
    if (!serverFine("insert into " + table.table + "（" + table.file + " 的行）"))
        return false;
    const QString why = m_db.error().code ? m_db.error().text : "内容不合格式";
    const QString detail = !exists ? "找不到文件 " + table.file
                           : rows  ? "文件 " + table.file + " 没有数据"
                                   : "文件 " + table.file + "：" + why;
    fail("提示", message, detail);
    return false;
}

QString UpgradeRun::picture(const QString &file)
{
    return pictureFolder.value() + '/' + file;
}
