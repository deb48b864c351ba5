// Visibility of companies and accounts, the invoice functions, document kinds and cash journal, and the
// accounts of the documents as ids.

#include "tabrel/upgrade/catalogue_steps.h"
#include "tabrel/upgrade/upgrade_steps.h"

using namespace catalogue_steps;

namespace {

// Sets up who sees which company and account, builds the two invoice functions with methods and
// grants, and turns the account texts in bill_tbl into ids. invoicesAndAccounts() starts from
// tables that companies() creates: company_ctrol and acc_ctrol are filled only when empty, and the
// contacts' company is looked up through wl_lb_tbl. accountsAsIds() needs dfkm_tbl.grade_class, so
// it is called early where that column exists and again, under another test, after the alter that
// adds it. Statements without a commit of their own are stored by the next commit or schema
// change, which flushes first.
void addInvoices(UpgradeRun &run, int funcid)
{
    const bool sales = funcid == 204008;
    // The sales invoices have always opened the purchase window, and the other way round.
    const Function function{funcid, sales ? "销售发票管理" : "采购发票管理", 204,
                            sales ? "w_pur_fp" : "w_sale_fp"};
    // The order here is the order of the inserts and so of the journal, not that of the numbers
    // after the hints, which run from 10 for N to 31 for E.
    const Method methods[] = {
        {funcid, "R", "刷新数据", "ue_fresh", "Update5!", "刷新数据,刷新数据", 29},
        {funcid, "E", "导出", "ue_export", "Export5!", "导出,导出", 31, 1},
        {funcid, "G", "查询条件", "ue_init", "find!", "查询条件,查询条件", 27, 1},
        {funcid, "V", "预览", "ue_printpreview", "Preview!", "预览,预览", 23},
        {funcid, "P", "打印", "ue_print", "print!", "打印,打印", 21, 1},
        {funcid, "X", "核销票据", "ue_hx", "scriptyes!", "核销票据,核销当前选中的票据", 20},
        {funcid, "S", "新增已开", "ue_rowappend1", "custom048!",
         sales ? "新增已开,新增“销售已开票”" : "新增已开,新增“采购已开票”", 12},
        {funcid, "D", "删除票据", "ue_rowdelete", "DeleteRow!", "删除,删除当前选中的票据", 16},
        {funcid, "M", "修改票据", "ue_modify", "DataWindow5!", "修改,修改当前选中的票据", 13, 1},
        {funcid, "N", "新增未开", "ue_rowappend", "New!",
         sales ? "新增未开,新增“销售未开票”" : "新增未开,新增“采购未开票”", 10},
    };
    // Function, methods and grants share one commit, so a cut leaves either all of them or none,
    // and the count that led here is stored with them.
    std::ignore = run.statement(insertFunction(function));
    std::ignore = run.statement(grantFunction("0000", funcid));
    for (const Method &method : methods)
        std::ignore = run.statement(insertMethod(method));
    for (const QString &role : builtInRoles) {
        // These ten ids are those of the ten methods above; a method added there needs its id here
        // too, or this function grants it to no role.
        for (const char *methid : {"D", "G", "M", "N", "P", "R", "S", "V", "X", "E"})
            std::ignore = run.statement(grantMethod(role, funcid, methid));
    }
    std::ignore = run.statement(grantFunction("4", funcid));
    run.commit();
}

// Each distinct account text of the documents that is neither an account nor an account's id becomes an
// account; the documents then hold the highest id of the accounts of their text.
void accountsAsIds(UpgradeRun &run)
{
    // The ids made text are compared in a collation of their own naming, whatever the older set's columns
    // have.
    run.thenCommit(
        "insert into dfkm_tbl (dfkm, grade_class, end_flag) select distinct dfkm, 1, 1 from bill_tbl"
        " where dfkm not in (select dfkm from dfkm_tbl where dfkm is not null)"
        " and dfkm not in (select cast(id as char) collate utf8mb4_general_ci from dfkm_tbl)");
    // A text shared by accounts 3 and 8 becomes '8'. Where no account bears the text, coalesce
    // keeps what is there: an id written earlier stays, which lets this run twice in one upgrade,
    // and null stays null. The insert above has to come first, since a text without an account
    // would otherwise remain a text.
    run.thenCommit("update bill_tbl set dfkm = coalesce((select cast(max(dfkm_tbl.id) as char) collate"
                   " utf8mb4_general_ci from dfkm_tbl where dfkm_tbl.dfkm = bill_tbl.dfkm), dfkm)");
}

void reworkMethods(UpgradeRun &run, int funcid, const QString &sideS, const QString &sideP)
{
    run.commitOrRollback(
        "update pub_t_funcmeth set methname = ?, hint = ?, spacenum = 1"
        " where funcid = ? and methid = 'S'",
        {sideS, sideS + "," + (funcid == 205002 ? "对当前应付单进行付款" : "对当前应收单进行收款"), funcid});
    run.commitOrRollback("update pub_t_funcmeth set ordernum = 21 where funcid = ? and methid = 'x'",
                         {funcid});
    // The id P stays, so rows of pub_t_userfuncmeth that grant P now grant the new action.
    // Changing the id would mean changing the grants as well, as rebuildMethods() does for D and
    // F.
    run.commitOrRollback(
        "update pub_t_funcmeth set methname = ?, method = 'ue_hx', uppict = 'SpaceHorizontal!',"
        " visible = 1, hint = ?, ordernum = 20, spacenum = 1 where funcid = ? and methid = 'P'",
        {sideP, sideP + "," + (funcid == 205002 ? "预付款核销应付款" : "预收款核销应收款"), funcid});
}

} // namespace

namespace upgrade_steps {

bool invoicesAndAccounts(UpgradeRun &run)
{
    // Pairs every operator with every company: 3 operators and 2 companies give 6 visible rows.
    // distinct keeps a repeated code_operator from breaking the primary key. One existing row is
    // enough for nothing to be added, so choices already stored are left alone.
    if (run.count("select count(1) from company_ctrol") == 0)
        run.thenCommit("insert into company_ctrol (user_id, company, isvisible)"
                       " select distinct code_operator, company_tbl.id, 1 from bas_operators, company_tbl");
    if (run.count("select count(1) from acc_ctrol") == 0)
        run.thenCommit("insert into acc_ctrol (user_id, acc_id, isvisible)"
                       " select distinct code_operator, acc_id, 1 from bas_operators, account_tbl");
    run.thenCommit(companyOfContacts);
    // companies() adds 2060002 after its own call of this function, so this call takes out that
    // one, with its methods and grants.
    removeFunction2060002(run);
    run.schema("alter table bankcdhp_tbl add (tx_bank_tx varchar(50), tx_rate_tx numeric(15,6),"
               " tx_je_tx numeric(15,2))");
    // quantity starts with two decimals, and reportsAndFlags() takes it to four with an alter of
    // its own. The text here is the step's key in the journal, so editing it would stop sets that
    // are part-way through.
    run.schema(
        "create table ysyk_fp (id int not null auto_increment, rq date, contacts_name varchar(50),"
        " zy varchar(50), sale_no varchar(20), pur_no varchar(20), vou_no varchar(20),"
        " item_name varchar(30), unit varchar(10), quantity numeric(15,2), price numeric(15,4),"
        " money numeric(15,2), open_money numeric(15,2), hx_flag int, bill_type int, remark varchar(100),"
        " person varchar(20), weikyik_flag int, primary key (id))");
    for (const int funcid : {204008, 204009}) {
        if (run.count(QString("select count(*) from pub_t_func where funcid = %1").arg(funcid)) == 0)
            addInvoices(run, funcid);
    }
    run.schema("alter table bankcdhp_tbl add (tx_rate numeric(15,6), tx_je numeric(15,2))");
    run.schema("alter table bankcdhp_tbl add (zr_tx_rate numeric(15,6), zr_tx_je numeric(15,2))");
    // Touches only a 202007 that the set already has; one copied from 202002 below is not
    // affected.
    std::ignore = run.statement("update pub_t_func set efismenu = 0 where funcid = 202007");
    std::ignore = run.statement("delete from pub_t_func where funcid = 206011");
    // Both roles get the methods that role 0000 has of the sister function.
    const CloneWay sister{.help = Help::Copied, .oneCommit = true, .roles = builtInRoles};
    // A false result does not end this step, unlike the clones in companies(); if the run itself
    // was stopped, the calls below do nothing.
    if (run.count("select count(*) from pub_t_func where funcid = 206015") == 0)
        std::ignore = cloneFunction(run, {206015, "单据类别", 206, "w_djlb", 0}, 206002, sister);
    if (run.count("select count(*) from pub_t_func where funcid = 202007") == 0)
        std::ignore = cloneFunction(run, {202007, "记现金、银行账", 202, "w_bill_all"}, 202002, sister);
    run.schema("alter table contacts_tbl add (tax_code varchar(30))");
    // A set that lacks the accounts' grades takes them with the step below, and its documents' accounts
    // then.
    if (run.count("select count(*) from information_schema.columns where table_schema = database()"
                  " and table_name = 'dfkm_tbl' and column_name = 'grade_class'") > 0)
        accountsAsIds(run);

    reworkMethods(run, 205002, "付款", "预付核销");
    reworkMethods(run, 205001, "收款", "预收核销");
    std::ignore = run.statement(
        "update pub_t_funcmeth set methname = '核销明细', hint = '核销明细,查看当前应收款的核销明细'"
        " where funcid = 205001 and methid = 'x'");
    std::ignore = run.statement(
        "update pub_t_funcmeth set methname = '核销明细', hint = '核销明细,查看当前应付款的核销明细'"
        " where funcid = 205002 and methid = 'x'");
    run.commit();

    run.schema(
        "alter table dfkm_tbl add (grade_class int, p_id varchar(15), km_code varchar(10), end_flag int)");
    if (run.count("select count(*) from pub_t_funcmeth where funcid = 203009 and methid = 'E'") == 0) {
        // Grade 1 and end flag 1 are also what accountsAsIds() gives the accounts it inserts;
        // accounts with another grade keep both values. The test above is on method E of 203009,
        // not on the new columns.
        run.thenCommit(
            "update dfkm_tbl set grade_class = 1, end_flag = 1 where grade_class is null or grade_class = 0");
        accountsAsIds(run);
    }
    run.schema("alter table km_lb_tbl add (memory_code varchar(40))");
    run.schema(
        "create table pzh_tbl (id int not null auto_increment, bh_order int not null, bz varchar(50) null,"
        " primary key (id))");
    run.schema("alter table yingsyingf_tbl add (bill_id int)");
    run.schema("alter table bill_tbl add (tuikuan_flag int)");
    run.schema(
        "create table wl_type_tbl (id int not null auto_increment, wl_no varchar(2) not null,"
        " inout_flag int not null, wl_name varchar(30) not null, sys_flag int null, c_sort varchar(2) null,"
        " kh_type int null, primary key (id))");
    return true;
}

} // namespace upgrade_steps
