// Page and import methods, the personal loan ledger, and the page face and import tables.

#include "tabrel/upgrade/catalogue_steps.h"
#include "tabrel/upgrade/upgrade_steps.h"

using namespace catalogue_steps;

namespace {

// Gives functions paging and import methods with their grants, copies the loan ledger function,
// and creates the tables for the page face and the imports. importTables() asks a count before it
// adds catalogue rows, so rows that are there are not added again, while tables and columns are
// simply tried and an existing one is passed over. The helpers send their statements in a fixed
// order with commits between, which the journal of UpgradeRun relies on. companies() fills
// import_filter_column_main and import_filter_column from files, and ends if either already has
// rows.
void addPageMethods(UpgradeRun &run, int funcid)
{
    const Method prior{funcid, "U", "上一页", "ue_priorpage", "vcrprior!", "上一页,上一页", 20};
    const Method next{funcid, "N", "下一页", "ue_nextpage", "vcrnext!", "下一页,下一页", 21};
    run.thenCommit(insertMethod(prior));
    std::ignore = run.statement(insertMethod(next));
    for (const QString &role : builtInRoles)
        std::ignore = run.statement(grantMethod(role, funcid, "U"));
    // A commit is a journalled step as well, so joining the two loops or dropping this commit
    // would stop a half-upgraded set, whose record would no longer match at this place.
    run.commit();
    for (const QString &role : builtInRoles)
        std::ignore = run.statement(grantMethod(role, funcid, "N"));
    run.commit();
}

void addImportMethod(UpgradeRun &run, int funcid, const QString &hint)
{
    run.thenCommit("update pub_t_funcmeth set spacenum = 0 where funcid = ? and methid = 'E'", {funcid});
    run.thenCommit(insertMethod({funcid, "I", "导入", "ue_import", "Import5!", hint, 30}));
    run.thenCommit(grantMethod("4", funcid, "I"));
    run.thenCommit(grantMethod("0000", funcid, "I"));
}

// Lettered names come first, then z with two digits: ("col_", "varchar(3)", 26, 19) gives col_a to
// col_z and col_z01 to col_z19, 45 columns. letters must stay at 26 or below, since the names
// count on from the code of 'a'.
QString lettered(const QString &prefix, const QString &type, int letters, int numbered)
{
    QStringList columns;
    for (int i = 0; i < letters; ++i)
        columns << prefix + QChar(u'a' + i) + ' ' + type;
    for (int i = 1; i <= numbered; ++i)
        columns << prefix + QString("z%1").arg(i, 2, 10, QChar(u'0')) + ' ' + type;
    return columns.join(", ");
}

} // namespace

namespace upgrade_steps {

bool importTables(UpgradeRun &run)
{
    // Method U of 205010 answers for both functions. The recorded count is replayed after a cut,
    // so 205011 still gets its methods though 205010 has its own by then.
    if (run.count("select count(funcid) from pub_t_funcmeth where funcid = 205010 and methid = 'U'") == 0) {
        addPageMethods(run, 205010);
        addPageMethods(run, 205011);
    }
    run.schema("alter table bill_tbl add (zp_id integer, lend_id integer, hk_id integer)");
    run.schema("alter table cashlend_tbl add (rjz_id integer)");
    run.schema("alter table bill_buy add (rjz_id integer)");
    run.schema("alter table hk_tbl add (rjz_id integer)");
    // Apart from the alter above, so that a set which already has rjz_id still gets hk_type; an
    // alter is refused as a whole when one of its columns exists.
    run.schema("alter table hk_tbl add (hk_type integer)");
    run.schema("alter table yingsyingf_tbl add (zk_je numeric(15,2))");
    run.schema(
        "create table pageface (id integer not null auto_increment, dw_mc varchar(100), zb_mc varchar(60),"
        " s_nub varchar(10), s_no varchar(30), pages varchar(5), usedate_year varchar(4),"
        " usedate_month varchar(2), usedate_day varchar(2), person_dw varchar(10), person_cw varchar(10),"
        " person_fh varchar(10), person_jz varchar(10), bz1 varchar(100), bz2 varchar(100),"
        " bz3 varchar(100), primary key (id))");
    for (const int funcid : {203009, 203100})
        run.commitOrRollback(
            "update pub_t_funcmeth set methname = '账本封面', hint = '账本封面,打印账本封面',"
            " spacenum = 1 where funcid = ? and methname = '预览'",
            {funcid});

    if (run.count("select count(*) from pub_t_func where funcid = 205017") == 0 &&
        !cloneFunction(run, {205017, "个人借款总账", 205, "w_cashlend_hzb"}, 205016,
                       {.stopTitles = std::pair("f_update", "")}))
        return false;

    if (run.count("select count(*) from pub_t_funcmeth where funcid = 205001 and methid = 'I'") == 0)
        addImportMethod(run, 205001, "导入,导入应收款");
    if (run.count("select count(*) from pub_t_funcmeth where funcid = 205002 and methid = 'I'") == 0)
        addImportMethod(run, 205002, "导入,导入应付款");

    run.schema("create table import_filter_column_main (id integer not null auto_increment, xh varchar(10),"
               " tbl_name varchar(30), col_name varchar(60), primary key (id))");
    run.schema("create table import_filter_column (id integer not null auto_increment, xh varchar(10),"
               " filter_name varchar(60), tbl_name varchar(30), col_name varchar(60), primary key (id))");
    run.schema("create table import_xh_column (id integer not null auto_increment, xh varchar(10),"
               " disp_name varchar(60), tbl_name varchar(30), file_filter varchar(100), primary key (id))");
    run.schema("create table import_column_tbl (tbl_name varchar(30) not null, " +
               lettered("col_", "varchar(3)", 26, 19) +
               ", import_date date, file_fiter varchar(100), primary key (tbl_name))");
    // At four bytes a character each varchar(300) takes up to 1202 bytes with its length, so the
    // 52 columns come to 62504 of the 65535 that MySQL allows in a row. Three more of them would
    // not fit.
    run.schema("create table import_temp_tbl (" + lettered("", "varchar(300)", 26, 26) +
               ", id integer not null auto_increment, primary key (id))");
    run.schema("alter table yingsyingf_tbl add (acc_id int)");
    return true;
}

} // namespace upgrade_steps
