#include "tabrel/account_sets/set_templates.h"

#include "platform/db/sql_text.h"

namespace set_templates {
namespace {

// Empty for a text that is no name, which makes the statement fail.
QString quoted(const QString &name)
{
    return sql::quotedName(name).value_or(QString());
}

QString copyAll(const QString &central, const QString &table)
{
    return QString("insert into %2 select * from %1.%2").arg(quoted(central), quoted(table));
}

} // namespace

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

// Sent as text: a statement that is prepared once and run once costs two round trips.
bool copyRows(Transaction &db, const QString &central, const QString &table)
{
    if (categoryTables().contains(table))
        return db.executeImmediate(copyAll(central, table) + " where lb_bm = '000'");
    return !copiedTables().contains(table) || db.executeImmediate(copyAll(central, table));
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
