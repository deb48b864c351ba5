// Settlement records, export and audit methods, the function catalogue and column settings from the
// program folder's files, and the last tables.

#include "tabrel/account_sets/catalogue_files.h"
#include "tabrel/upgrade/catalogue_steps.h"
#include "tabrel/upgrade/upgrade_steps.h"

using namespace catalogue_steps;

namespace {

// The table has to be one that upgradeTables() lists, because the search result is dereferenced
// without a test for the end.
const catalogue_files::TextTable &upgradeFile(const QString &table)
{
    return *std::ranges::find(catalogue_files::upgradeTables(), table, &catalogue_files::TextTable::table);
}

// Only builds the query; the caller runs it through run.count(). A count of 0 means that the
// function has no 'E' method yet, which the step takes as the sign that its export work is still
// to be done.
QString exportMethodCount(int funcid)
{
    return QString("select count(*) from pub_t_funcmeth where funcid = %1 and methid = 'E'").arg(funcid);
}

// Transaction kinds, settled amounts and settlement records from the documents as they are.
void settleDocuments(UpgradeRun &run)
{
    if (run.importFile(upgradeFile("wl_type_tbl"), "导入往来类别失败"))
        run.commit();
    // A document whose jf_je is null counts as one with zero, because null <> 0 is not true in
    // SQL. Contacts are matched by short name, so a document whose name no contact of the kind has
    // keeps its values, and for a name found under both kinds the later call wins.
    const auto kinds = [&run](int kind, const char *paid, const char *other, int paidFlag) {
        run.thenCommit(
            QString("update bill_tbl set wl_type = case when jf_je <> 0 then '%1' else '%2' end,"
                    " tuikuan_flag = case when jf_je <> 0 then %3 else %4 end"
                    " where contacts_name in (select short_name from contacts_tbl where kh_type = %5)")
                .arg(paid, other)
                .arg(paidFlag)
                .arg(-paidFlag)
                .arg(kind));
    };
    // For example, a kh_type 1 document with jf_je 0 gets wl_type '15' and tuikuan_flag -1. For
    // kh_type 2 the signs are turned round: jf_je <> 0 gives '05' and -1, otherwise '11' and 1.
    kinds(1, "01", "15", 1);
    kinds(2, "05", "11", -1);
    // Documents without a yingsyingf_id thus end with 0 rather than null. The next statement
    // multiplies by tuikuan_flag, so it has to follow both kinds() calls: flag -1, jf_je 0 and
    // df_je 500 give -500.
    std::ignore = run.statement("update bill_tbl set lj_hx_je = 0");
    std::ignore =
        run.statement("update bill_tbl set lj_hx_je = tuikuan_flag * case when jf_je <> 0 then jf_je"
                      " else df_je end where yingsyingf_id > 0");
    run.commit();
    // Copies the signed amounts just committed, one record per linked document. The insert does
    // not look for records already there; it relies on the caller's test of function 203009.
    run.thenCommit("insert into ysyf_hx (bill_id, ysyf_id, je, hx_date)"
                   " select id, yingsyingf_id, lj_hx_je, bill_date from bill_tbl where yingsyingf_id > 0");
}

// Turns the function's existing 'I' method into 'H' instead of adding a row, then grants it and
// makes its two columns known for the document kind. Nothing is committed here, so the caller's
// commit keeps these changes together.
void addAudit(UpgradeRun &run, int funcid, int billKind)
{
    std::ignore =
        run.statement("update pub_t_funcmeth set methid = 'H', methname = '审核', method = 'ue_sh_single',"
                      " uppict = 'Custom038!', visible = 1, hint = '审核,审核当前选中的应收单',"
                      " ordernum = 18, spacenum = 1 where funcid = ? and methid = 'I'",
                      {funcid});
    std::ignore = run.statement(grantMethod("4", funcid, "H"));
    std::ignore = run.statement(grantMethod("0000", funcid, "H"));
    for (const auto &[column, title] : {std::pair("pass_flag", "审核"), std::pair("pass_person", "审核人")})
        std::ignore = run.statement("insert into column_info (col_en, col_cn, bill_xh) values (?, ?, ?)",
                                    {column, title, billKind});
    // This changes only column settings that are already stored; it adds none.
    for (const char *column : {"pass_flag", "pass_person"})
        std::ignore = run.statement(
            "update columnset_tbl set print_flag = 1 where bill_xh = ? and col_en = ?", {billKind, column});
}

// Each table is emptied and takes the rows of its file, all in one transaction with the column settings.
// The modules go with the functions, which the navigation and the menus group by them.
bool replaceCatalogue(UpgradeRun &run)
{
    const std::pair<const char *, const char *> tables[] = {
        {"pub_t_func", "导入二级菜单失败"},     {"pub_t_funcmeth", "导入工具栏失败"},
        {"pub_t_userfunc", "导入用户菜单失败"}, {"pub_t_userfuncmeth", "导入用户工具栏失败"},
        {"pub_t_groupfunc", "导入模块失败"},
    };
    for (const auto &[table, message] : tables) {
        // A delete can be rolled back, whereas MySQL's truncate commits implicitly and would make
        // the emptied table permanent before its file is read.
        std::ignore = run.statement(QString("delete from %1").arg(table));
        if (!run.importFile(catalogue_files::catalogueTable(table), message, true))
            return false;
    }
    return true;
}

} // namespace

namespace upgrade_steps {

bool settlementsAndCatalogue(UpgradeRun &run)
{
    run.schema("alter table bill_tbl add (bz varchar(200))");
    run.schema("alter table bill_tbl add (wl_type varchar(2))");
    run.schema("alter table bill_tbl add (lj_hx_je numeric(15,2))");
    // Neither a unique nor a foreign key guards bill_id and ysyf_id, so the table itself accepts
    // the same pair twice. The amount is a double, while lj_hx_je is numeric(15,2); compare sums
    // of the two with rounding in mind.
    run.schema(
        "create table ysyf_hx (id int not null auto_increment, bill_id int not null, ysyf_id int not null,"
        " je double null, hx_date date null, ysyf_flag int null, op_create varchar(30) null,"
        " dt_create date null, primary key (id))");
    // Has to come before the loop below, which gives 203009 its 'E' method and so closes this
    // test.
    if (run.count(exportMethodCount(203009)) == 0)
        settleDocuments(run);
    for (const int funcid : {203009, 203100, 203210}) {
        if (run.count(exportMethodCount(funcid)) == 0)
            addGrantedMethod(run, {funcid, "E", "导出账本", "ue_export", "EXPORT5!", "导出账本,导出账本", 30,
                                   0, funcid != 203210});
    }
    run.schema(
        "alter table account_tbl add (acc_show varchar(50), grade_class int, parent_id int, first_id int,"
        " end_flag int)");
    // MySQL's modify restates the whole column definition, so summary allows null afterwards and
    // has no other default, whatever it had before.
    run.schema("alter table bill_tbl modify summary varchar(100)");
    run.schema("alter table contacts_tbl add (bz varchar(300))");
    if (run.count("select count(*) from pub_t_funcmeth where funcid = 205001 and methid = 'H'") == 0)
        addAudit(run, 205001, 61);
    if (run.count("select count(*) from pub_t_funcmeth where funcid = 205002 and methid = 'H'") == 0)
        addAudit(run, 205002, 62);
    run.commit();
    run.schema("alter table yingsyingf_tbl add (bz varchar(300))");
    run.schema("alter table yingsyingf_tbl modify summary varchar(100)");
    // Holds only until replaceCatalogue() empties pub_t_func and loads the file's rows; it is what
    // remains when the step ends before that.
    run.thenCommit(
        "update pub_t_func set efismenu = 0 where funcid in (203101, 203103, 203104, 202008, 202009)");

    // From here to the next commit nothing may commit on its own: a failure puts the catalogue back.
    if (run.count("select count(*) from pub_t_func where funcid = 2070003") > 0)
        return run.endAt("功能目录中已有功能 2070003");
    if (!replaceCatalogue(run))
        return false;
    // From here the new catalogue stays, even if the test for kind 21 or the import of the column
    // settings ends the step.
    run.commit();
    if (run.count("select count(*) from column_info where bill_xh = 21") > 0)
        return run.endAt("列设置中已有单据类别 21 的列");
    if (!run.importFile(upgradeFile("column_info"), "导入列设置失败"))
        return false;
    std::ignore =
        run.statement("insert into bill_info (bill_xh, bill_dw, page_size, page_in, page_left, page_up,"
                      " page_w, page_h) values (100, 'd_billparent_dayreport', 9, 1, 2275, 96, 0, 0)");
    // Keeps the imported columns and the row of kind 100 together, and comes before the table
    // changes below, since MySQL commits implicitly at each of those.
    run.commit();

    run.schema("alter table account_tbl add parent_acc varchar(60)");
    run.schema("create table parentacc_tbl (id int not null auto_increment, parent_accname varchar(60),"
               " primary key (id))");
    run.schema("alter table yingsyingf_tbl add (country varchar(30), pay_date date, settle_id varchar(20))");
    run.schema(
        "alter table cashlend_tbl add (lender varchar(20), manager varchar(20), dept_person varchar(20),"
        " kj_person varchar(20), cn_person varchar(20))");
    run.schema(
        "create table km_lb_tbl (id int not null auto_increment, km_lb varchar(40), primary key (id))");
    run.schema("alter table dfkm_tbl add km_lb varchar(40)");
    // Only id is required, so a row can be stored before its zr_, ts_ or tiexian_ values are
    // known.
    run.schema(
        "create table bankcdhp_tbl (id int not null auto_increment, orig_name varchar(50), bill_date date,"
        " bill_no varchar(20), end_date date, je numeric(15,2), fk_name varchar(50), sk_name varchar(50),"
        " fk_bank varchar(50), lastbs_name varchar(50), bbs_name varchar(50), zr_date date,"
        " zr_je numeric(15,2), zr_person varchar(30), zr_bz varchar(60), ts_bank varchar(50), ts_date date,"
        " ts_person varchar(30), ts_bz varchar(60), tiexian_person varchar(30), tiexian_bz varchar(60),"
        " tiexian_je numeric(15,2), tiexian_date date, arrive_date date, person varchar(30),"
        " bill_state int, getbill_date date, hx_flag int, primary key (id))");
    return true;
}

} // namespace upgrade_steps
