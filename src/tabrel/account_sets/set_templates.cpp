#include "tabrel/account_sets/set_templates.h"

#include "platform/db/sql_text.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace set_templates {
namespace {

// Empty for a text that is no name, which makes the statement fail.
QString quoted(const QString &name)
{
    return sql::quotedName(name).value_or(QString());
}

// The select of the rows that a new set's table starts with; empty when it starts without rows.
QString firstRows(const QString &central, const QString &table)
{
    const QString all = QString("select * from %1.%2").arg(quoted(central), quoted(table));
    if (categoryTables().contains(table))
        return all + " where lb_bm = '000'";
    return copiedTables().contains(table) ? all : QString();
}

// Made with its first rows in one statement, so that no cut can leave it made and empty.
bool makeTable(Transaction &db, const QString &central, const QString &table)
{
    const QString rows = firstRows(central, table);
    if (rows.isEmpty())
        return db.executeImmediate(
            QString("create table if not exists %2 like %1.%2").arg(quoted(central), quoted(table)));
    const std::optional<QString> definition = definitionOf(db, central, table);
    static const QRegularExpression create("^CREATE TABLE ");
    return definition &&
           db.executeImmediate(QString(*definition).replace(create, "CREATE TABLE IF NOT EXISTS ") + ' ' +
                               rows);
}

// Plain keys that this release added to tables that every set has; the documents' codes are looked up
// through them whenever a new record's code is checked, and the names that look like a new one whenever
// one is stored. No stored row can refuse a plain key.
struct LaterKey {
    const char *table;
    QStringList columns;
};
const LaterKey laterKeys[] = {{"sh_detail_tbl", {"cp_bm"}},       {"bill_tbl", {"kh_bm", "bill_date"}},
                              {"cp_tbl", {"memory_code"}},        {"cp_tbl", {"name_small"}},
                              {"cp_tbl", {"name_capital"}},       {"cp_tbl", {"name_unkeyed"}},
                              {"contacts_tbl", {"memory_code"}},  {"contacts_tbl", {"name_small"}},
                              {"contacts_tbl", {"name_capital"}}, {"contacts_tbl", {"name_unkeyed"}}};

QString keyName(const LaterKey &key)
{
    return QString(key.table) + " 的索引 (" + key.columns.join(", ") + ")";
}

// Those of laterKeys that no index of the current database begins with; nothing when it cannot be read.
std::optional<QList<LaterKey>> missingKeys(Transaction &db)
{
    ValueList tables;
    for (const LaterKey &key : laterKeys)
        tables << QString(key.table);
    const auto indexes = db.selectAll(
        "select lower(table_name), group_concat(lower(column_name) order by seq_in_index separator ',')"
        " from information_schema.statistics where table_schema = database() and table_name in (" +
            QStringList(tables.size(), "?").join(", ") + ") group by table_name, index_name",
        tables);
    if (!indexes)
        return std::nullopt;
    QList<LaterKey> missing;
    for (const LaterKey &key : laterKeys) {
        const bool present = std::ranges::any_of(*indexes, [&](const ValueList &index) {
            return index[0].toText() == key.table &&
                   index[1].toText().split(',').mid(0, key.columns.size()) == key.columns;
        });
        if (!present)
            missing << key;
    }
    return missing;
}

bool addKey(Transaction &db, const LaterKey &key)
{
    QStringList columns;
    for (const QString &column : key.columns)
        columns << quoted(column);
    return db.executeImmediate(
        QString("alter table %1 add key (%2)").arg(quoted(key.table), columns.join(", ")));
}

// A column that this release made wider: the set's own type, and the template's.
struct Widening {
    QString column, own, wider;
};

// The set's own definition of each column with the template's type in place of its own, so that what
// else it says (its character set, whether it takes null, its default) stays as the set has it. A column
// that another program has changed meanwhile is left as it is now.
std::optional<QStringList> widened(Transaction &db, const QString &table, const QList<Widening> &columns)
{
    if (columns.isEmpty())
        return QStringList();
    const std::optional<QString> definition = definitionOf(db, {}, table);
    if (!definition)
        return std::nullopt;
    const QHash<QString, QString> own = columnDefinitions(*definition);
    QStringList modified;
    for (const Widening &column : columns) {
        const QString type = quoted(column.column) + ' ' + column.own;
        if (QString line = own.value(column.column.toLower()); line.startsWith(type + ' ') || line == type)
            modified << "modify column " +
                            line.replace(type.size() - column.own.size(), column.own.size(), column.wider);
    }
    return modified;
}

bool addColumns(Transaction &db, const QString &central, const QString &table, const QStringList &names,
                const QList<Widening> &widenings)
{
    const std::optional<QString> definition = definitionOf(db, central, table);
    const std::optional<QStringList> modified = widened(db, table, widenings);
    if (!definition || !modified)
        return false;
    const QHash<QString, QString> columns = columnDefinitions(*definition);
    // Another program may add the same meanwhile.
    QStringList changes;
    for (const QString &name : names)
        changes << "add column if not exists " + columns.value(name.toLower());
    changes << *modified;
    return changes.isEmpty() ||
           db.executeImmediate("alter table " + quoted(table) + ' ' + changes.join(", "));
}

} // namespace

std::optional<QString> definitionOf(Transaction &db, const QString &central, const QString &table)
{
    const QString schema = central.isEmpty() ? QString() : quoted(central) + '.';
    const SingleRow shown = db.selectRow("show create table " + schema + quoted(table));
    if (!shown.ok())
        return std::nullopt;
    static const QRegularExpression nextValue(" AUTO_INCREMENT=\\d+");
    return shown[1].toText().remove(nextValue);
}

QHash<QString, QString> columnDefinitions(const QString &definition)
{
    // The name is the first quoted one: a generated column's expression names others.
    static const QRegularExpression column("^\\s+(`((?:[^`]|``)+)`.*?),?$");
    QHash<QString, QString> columns;
    for (const QString &line : definition.split('\n')) {
        if (const QRegularExpressionMatch match = column.match(line); match.hasMatch())
            columns.insert(match.captured(2).replace("``", "`").toLower(), match.captured(1));
    }
    return columns;
}

const QStringList &tables()
{
    // clang-format off
    static const QStringList names{
        "acc_ctrol", "acc_ye_tbl", "account_tbl", "bas_operators", "bas_oprights", "bas_roles", "bill_info",
        "bill_month_tbl", "bill_tbl", "bmgz_tbl", "column_info", "columnset_tbl", "commit_token", "contacts_tbl",
        "cp_lb_tbl", "cp_property_tbl", "cp_tbl", "cs_ye_tbl", "currentstock_tbl", "dept_tbl", "dfkm_tbl",
        "dwsyntax", "fz_tbl", "hk_tbl", "import_column_tbl", "import_filter_column",
        "import_filter_column_main", "import_temp_tbl", "import_xh_column", "items_tbl", "kh_cp_price_tbl",
        "kh_lb_tbl", "last_acc_tbl", "max_report_tbl", "max_tbl", "msg_tbl", "msg_user_tbl",
        "openbank_info", "pageface", "pbcatcol", "pbcatedt", "pbcatfmt", "pbcattbl", "pbcatvld",
        "period_tbl", "person_tbl", "po_detail", "po_main", "price_nums_tbl", "prodk_tbl", "pub_t_func",
        "pub_t_funcmeth", "pub_t_groupfunc", "pub_t_userfunc", "pub_t_userfuncmeth", "pub_userlast",
        "pzh_tbl", "pzz_tbl", "run_tbl", "sh_detail_tbl", "vrn_main_tbl", "so_detail", "so_main",
        "stock_m_tbl", "stock_tbl", "sys_tbl", "valid_date_tbl", "wl_type_tbl", "xh_tbl", "xsw_tbl",
        "yf_ye_tbl", "ys_ye_tbl", "ysyf_hx", "ysyk_fp"};
    // clang-format on
    return names;
}

const QStringList &laterTables()
{
    static const QStringList names{"commit_token"};
    return names;
}

const QStringList &copiedTables()
{
    // clang-format off
    static const QStringList names{
        "account_tbl", "bas_operators", "bas_oprights", "bas_roles", "bmgz_tbl", "columnset_tbl",
        "dwsyntax", "fz_tbl", "import_column_tbl", "import_filter_column", "import_filter_column_main",
        "import_temp_tbl", "import_xh_column", "pbcatedt", "pbcatfmt", "pub_t_func", "pub_t_funcmeth",
        "pub_t_groupfunc", "pub_t_userfunc", "pub_t_userfuncmeth", "pub_userlast", "pzz_tbl", "sys_tbl",
        "wl_type_tbl", "xh_tbl", "xsw_tbl", "max_report_tbl",
        // the column settings of document kind 21, which tell an upgrade that the set is current
        "column_info"};
    // clang-format on
    return names;
}

const QStringList &categoryTables()
{
    static const QStringList names{"cp_lb_tbl", "kh_lb_tbl"};
    return names;
}

std::optional<QList<ValueList>> routineRows(Transaction &db, const QString &central)
{
    return db.selectAll("select tbl_name, syn from " + quoted(central) + ".trigger_tbl order by id");
}

std::optional<QStringList> routines(Transaction &db, const QString &central)
{
    const auto rows = routineRows(db, central);
    if (!rows)
        return std::nullopt;
    QStringList statements;
    for (const ValueList &row : *rows)
        statements << row[1].toText();
    return statements;
}

bool createDatabase(Transaction &db, const QString &name)
{
    return db.executeImmediate("create database " + quoted(name) + " " + characterSet + " comment " +
                               sql::literal(unfinishedMark));
}

bool markFinished(Transaction &db, const QString &name)
{
    return db.executeImmediate("alter database " + quoted(name) + " comment ''");
}

bool createTable(Transaction &db, const QString &central, const QString &table)
{
    return db.executeImmediate(QString("create table %2 like %1.%2").arg(quoted(central), quoted(table)));
}

bool addLaterTables(Transaction &db, const QString &central, const QString &set, QStringList *lacking)
{
    const QString marks = QStringList(laterTables().size(), "?").join(", ");
    ValueList values{set.isEmpty() ? Value() : Value(set)};
    for (const QString &table : laterTables())
        values << table;
    const auto present = db.selectAll("select table_name from information_schema.tables"
                                      " where table_schema = coalesce(?, database()) and table_name in (" +
                                          marks + ")",
                                      values);
    if (!present)
        return false;
    QStringList missing = laterTables();
    for (const ValueList &row : *present)
        missing.removeAll(row[0].toText().toLower());
    if (lacking)
        *lacking = missing;
    // Another program may make the same table meanwhile.
    const QString prefix = set.isEmpty() ? QString() : quoted(set) + '.';
    return std::ranges::all_of(missing, [&](const QString &table) {
        return db.executeImmediate(QString("create table if not exists %1%3 like %2.%3")
                                       .arg(prefix, quoted(central), quoted(table)));
    });
}

bool addMissingTablesAndColumns(Transaction &db, const QString &central, QStringList *lacking)
{
    const QString marks = QStringList(tables().size(), "?").join(", ");
    ValueList values{central};
    for (const QString &table : tables())
        values << table;
    // A column is widened only within its type, and only where the template's holds every value that the
    // set's holds: a decimal needs as many places and as many digits before its point. One that the
    // release's steps made otherwise (a double, a decimal with more digits before its point) stays so.
    const QString lackingColumns =
        "select lower(c.table_name), c.column_name, s.table_name is null, own.column_type, c.column_type"
        " from information_schema.columns c"
        " left join information_schema.tables s"
        "     on s.table_schema = database() and s.table_name = c.table_name"
        " left join information_schema.columns own on own.table_schema = database()"
        "     and own.table_name = c.table_name and own.column_name = c.column_name"
        " where c.table_schema = ? and c.table_name in (%1) and (own.column_name is null"
        "     or own.data_type = c.data_type and own.data_type in ('char', 'varchar', 'decimal')"
        "     and (own.column_type like '%unsigned%') = (c.column_type like '%unsigned%')"
        "     and (own.character_maximum_length < c.character_maximum_length"
        "         or own.numeric_precision < c.numeric_precision and own.numeric_scale <= c.numeric_scale"
        "         and own.numeric_precision - own.numeric_scale <= c.numeric_precision - c.numeric_scale))"
        " order by c.ordinal_position";
    const auto missing = db.selectAll(lackingColumns.arg(marks), values);
    if (!missing)
        return false;
    QSet<QString> wholeTables;
    QHash<QString, QStringList> columns;
    QHash<QString, QList<Widening>> widenings;
    for (const ValueList &row : *missing) {
        if (row[2].toInteger())
            wholeTables.insert(row[0].toText());
        else if (row[3].isNull())
            columns[row[0].toText()] << row[1].toText();
        else
            widenings[row[0].toText()] << Widening{row[1].toText(), row[3].toText(), row[4].toText()};
    }
    // A table that is made here comes with the template's keys, which may still lack this release's.
    const std::optional<QList<LaterKey>> keys = missingKeys(db);
    if (!keys)
        return false;
    if (lacking) {
        lacking->clear();
        for (const QString &table : tables()) {
            if (wholeTables.contains(table))
                *lacking << table;
            for (const QString &column : columns.value(table))
                *lacking << table + '.' + column;
            for (const Widening &column : widenings.value(table))
                *lacking << table + '.' + column.column + ' ' + column.wider;
        }
        for (const LaterKey &key : *keys) {
            if (!wholeTables.contains(key.table))
                *lacking << keyName(key);
        }
    }
    const bool made = std::ranges::all_of(tables(), [&](const QString &table) {
        if (wholeTables.contains(table))
            return makeTable(db, central, table);
        return (!columns.contains(table) && !widenings.contains(table)) ||
               addColumns(db, central, table, columns.value(table), widenings.value(table));
    });
    if (!made)
        return false;
    if (keys->isEmpty())
        return true;
    const std::optional<QList<LaterKey>> stillMissing = missingKeys(db);
    return stillMissing &&
           std::ranges::all_of(*stillMissing, [&](const LaterKey &key) { return addKey(db, key); });
}

// Sent as text: a statement that is prepared once and run once costs two round trips.
bool copyRows(Transaction &db, const QString &central, const QString &table)
{
    const QString rows = firstRows(central, table);
    return rows.isEmpty() || db.executeImmediate("insert into " + quoted(table) + ' ' + rows);
}

bool copyNewPrintTemplates(Transaction &db, const QString &central)
{
    const SingleRow held = db.selectRow("select max_id from max_report_tbl limit 1");
    const QString max_id = held.ok() ? held[0].maybeText().value_or("000") : "";
    const QString columns =
        "reportdw, basedw, maker, pagerows, report_type, report_lb, save_flag, sys_flag, ctype, inter_id";
    const QString copy = "insert into dwsyntax (%1) select %1 from %2.dwsyntax m where m.inter_id > ?"
                         " and not exists (select 1 from dwsyntax own where own.inter_id = m.inter_id)"
                         " order by m.id";
    return db.execute(copy.arg(columns, quoted(central)), {max_id});
}

} // namespace set_templates
