// The import matching rows, the companies and contact categories, and the functions that manage them.

#include "tabrel/account_sets/catalogue_files.h"
#include "tabrel/upgrade/catalogue_steps.h"
#include "tabrel/upgrade/upgrade_steps.h"

using namespace catalogue_steps;

namespace {

// Fills the two import matching tables from files, replaces a batch of catalogue functions, and
// gives accounts, contacts and documents a company and a category. companies() is the path through
// it: guards on existing rows come first, then columns and tables, then default rows, and last the
// updates that write the lowest ids into rows without one. UpgradeRun journals statements, counts
// and commits by text and order, so a run that was cut replays the recorded answers and goes on;
// moving or rewording a step makes such a journal no longer match. companyOfContacts and
// removeFunction2060002() are shared with invoicesAndAccounts().
const catalogue_files::TextTable &fileOf(const QString &table)
{
    return *std::ranges::find(catalogue_files::upgradeTables(), table, &catalogue_files::TextTable::table);
}

// Each delete has its own commit, and a table that the set lacks is passed over.
void removeWithCommits(UpgradeRun &run, int funcid, const QStringList &tables)
{
    for (const QString &table : tables)
        run.thenCommit(removeFunction(table, funcid));
}

bool addWithChecks(UpgradeRun &run, const Function &function, int model)
{
    if (run.count(QString("select count(*) from pub_t_func where funcid = %1").arg(function.funcid)) > 0)
        return true;
    return cloneFunction(run, function, model, {.stopTitles = std::pair("", "")});
}

} // namespace

namespace upgrade_steps {

// The count is journalled with the first delete, so a run cut after pub_t_func lost its row still
// replays the old count and clears the other three tables.
void removeFunction2060002(UpgradeRun &run)
{
    if (run.count("select count(*) from pub_t_func where funcid = 2060002") > 0)
        removeWithCommits(run, 2060002,
                          {"pub_t_func", "pub_t_userfunc", "pub_t_funcmeth", "pub_t_userfuncmeth"});
}

// An id made text has the connection's collation, which the older set's columns need not share: named, it
// decides the comparison whatever theirs is.
const char *const companyOfContacts =
    "update contacts_tbl set company = (select company from wl_lb_tbl"
    " where contacts_tbl.wl_lb = cast(wl_lb_tbl.id as char(20)) collate utf8mb4_general_ci)"
    " where contacts_tbl.company is null or contacts_tbl.company = ''";

bool companies(UpgradeRun &run)
{
    if (run.count("select count(*) from import_filter_column_main") > 0)
        return run.endAt("导入匹配主表 import_filter_column_main 中已有数据");
    if (!run.importFile(fileOf("import_filter_column_main"), "导入匹配主表失败"))
        return false;
    // importFile() only notes its outcome, and endAt() rolls back and forgets what was noted since
    // the last commit, so ending here also undoes the main rows just imported. The next run then
    // finds the main table empty and passes the first guard again.
    if (run.count("select count(*) from import_filter_column") > 0)
        return run.endAt("导入匹配从表 import_filter_column 中已有数据");
    if (!run.importFile(fileOf("import_filter_column"), "导入匹配从表失败"))
        return false;

    removeFunction2060002(run);
    run.schema("alter table account_tbl add (memory_code varchar(50))");
    run.schema("alter table contacts_tbl add (company varchar(50))");
    // reportsAndFlags() adds 203106 to 203110 as copies of 203116; 203111 and 203112, which it
    // adds too, are not deleted here.
    const QString removed = "funcid in (203105, 203106, 203107, 203108, 203109, 203110, 203200)";
    for (const char *table : {"pub_t_func", "pub_t_funcmeth", "pub_t_userfunc", "pub_t_userfuncmeth"})
        std::ignore = run.statement(QString("delete from %1 where %2").arg(table, removed));
    run.commit();
    // On a set without wl_lb_tbl, which is created only further down, the server answers that the
    // table is missing and the step is passed over; invoicesAndAccounts() issues the same update
    // again.
    run.thenCommit(companyOfContacts);
    run.schema("alter table yingsyingf_tbl add (yw_type int)");

    if (!addWithChecks(run, {202000, "账套信息", 202, "w_bdw"}, 206009))
        return false;
    std::ignore = run.statement("update pub_t_func set efismenu = 0 where funcid in (206001, 206004)");
    for (const char *table : {"bankcdhp_tbl", "bill_buy", "cashlend_tbl"})
        run.schema(QString("alter table %1 add (company varchar(50))").arg(table));
    run.schema("create table company_ctrol (user_id varchar(10) not null, company varchar(50) not null,"
               " isvisible int, primary key (user_id, company))");
    run.schema("create table acc_ctrol (user_id varchar(10) not null, acc_id int not null, isvisible int,"
               " primary key (user_id, acc_id))");
    if (!addWithChecks(run, {2070004, "账户控制", 207, "w_acc_oprights"}, 2070001) ||
        !addWithChecks(run, {2070006, "账套控制", 207, "w_company_oprights"}, 2070001))
        return false;
    run.schema("create table company_tbl (id int not null auto_increment, memory_code varchar(50),"
               " company varchar(50), default_flag int, primary key (id))");
    if (!addWithChecks(run, {2060001, "账套信息", 206, "w_bdw"}, 206009))
        return false;
    run.schema(
        "create table wl_lb_tbl (id int not null auto_increment, wl_lb varchar(50),"
        " memory_code varchar(50), company varchar(50), kh_type int, default_flag int, primary key (id))");
    run.schema("alter table contacts_tbl add (wl_lb varchar(50))");
    if (!addWithChecks(run, {2060002, "单位分类", 206, "w_wl_lb"}, 206009))
        return false;

    if (run.count("select count(1) from company_tbl") == 0) {
        // The ids go into every company column of the set.
        run.restartNumbering("company_tbl");
        run.restartNumbering("wl_lb_tbl");
        // distinct takes null as one value: accounts of companies A, A and null give two rows.
        // With account_tbl empty no company is added, and so no category either.
        run.thenCommit("insert into company_tbl (company) select distinct company from account_tbl");
        if (run.count("select count(1) from company_tbl") == 0 &&
            run.count("select count(1) from account_tbl") > 0)
            run.thenCommit("insert into company_tbl (company, memory_code) values ('默认账套', 'MRZT')");
        run.thenCommit("insert into wl_lb_tbl (company, wl_lb, memory_code)"
                       " select cast(id as char(50)), '默认分类', 'MRFL' from company_tbl");
    }
    // lowestId() answers '0' for an empty table, and '0' counts as unset in the updates below, so
    // without any category the contacts end at '0' and not at an id that does not exist.
    const QString category = run.lowestId("wl_lb_tbl");
    run.thenCommit("update contacts_tbl set wl_lb = ? where wl_lb is null or wl_lb = '0'", {category});
    const QString company = run.lowestId("company_tbl");
    for (const char *table : {"bankcdhp_tbl", "bill_buy", "cashlend_tbl"})
        run.thenCommit(QString("update %1 set company = ? where company is null or company = '0'").arg(table),
                       {company});
    return true;
}

} // namespace upgrade_steps
