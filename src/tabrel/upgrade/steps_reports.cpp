// The first steps: the run-once marker, the report functions 203106 to 203112, copy methods, and flag
// columns of the master tables.

#include "tabrel/upgrade/catalogue_steps.h"
#include "tabrel/upgrade/upgrade_steps.h"

using namespace catalogue_steps;

namespace {

// Renames catalogue functions, adds copy, report, query and discount methods, and gives master and
// document tables their flag columns. reportsAndFlags() drives the helpers: it looks early for a
// function named 单位控制 and ends where the set has one, then adds functions and methods behind
// counts, so that present ones are not added twice, while columns are simply tried and an existing
// one is passed over. It builds on ysyk_fp from invoicesAndAccounts() and on functions from
// companies(), whose names it changes.
Method copyAdd(int funcid, const QString &hint)
{
    return {funcid, "C", "复制新增", "ue_copyadd", UpgradeRun::picture("复制新增.png"), hint, 11};
}

// The methods of 203102, with its method D as the query condition F.
void rebuildMethods(UpgradeRun &run, int funcid)
{
    const int model = 203102;
    // The delete and the copy share a commit, so a cut cannot leave the function without its
    // methods.
    std::ignore = run.statement(removeFunction("pub_t_funcmeth", funcid));
    std::ignore = run.statement(copyMethods(funcid, model, Help::Copied));
    run.commit();
    // The picture's path is a value of the statement and so part of its key in the journal: a run
    // resumed under another picture_folder setting stops here as not matching.
    run.thenCommit(
        "update pub_t_funcmeth set method = 'ue_query', methname = '查询条件', uppict = ?, methid = 'F'"
        " where funcid = ? and methid = 'D'",
        {UpgradeRun::picture("查找.png"), funcid});
    run.thenCommit(removeFunction("pub_t_userfuncmeth", funcid));
    run.thenCommit(copyMethodGrants(funcid, model));
    // The copied grants still say D while the method is now F; without this update they would name
    // a method that the function does not have.
    run.thenCommit("update pub_t_userfuncmeth set methid = 'F' where funcid = ? and methid = 'D'", {funcid});
}

void addDiscount(UpgradeRun &run, int funcid)
{
    run.thenCommit(insertMethod(
        {funcid, "Z", "折扣", "ue_zk", UpgradeRun::picture("cut.png"), "折扣,修改折扣金额", 17, 1}));
    for (const QString &role : builtInRoles)
        std::ignore = run.statement(grantMethod(role, funcid, "Z"));
    run.commit();
}

// more goes in front of the three flags and must end with a comma: "io_type integer, " gives add
// (io_type integer, fzb_flag integer, and so on.
QString flagColumns(const QString &table, const QString &more = {})
{
    return "alter table " + table + " add (" + more + "fzb_flag integer, srb_flag integer, zcb_flag integer)";
}

} // namespace

namespace upgrade_steps {

bool reportsAndFlags(UpgradeRun &run)
{
    run.schema("alter table bas_roles add (pz_flag integer, ye_flag integer)");
    // The second rename below creates this very name, which marks the step as done. A run cut
    // after that rename still goes on, because the count of 0 is journalled before it and replayed
    // here.
    if (run.count("select count(*) from pub_t_func where funcname = '单位控制'") > 0) {
        run.endAsCurrent();
        return false;
    }
    run.commitOrRollback("update pub_t_func set funcname = '本单位信息' where funcname = '账套信息'");
    run.commitOrRollback("update pub_t_func set funcname = '单位控制' where funcname = '账套控制'");

    addGrantedMethod(run, copyAdd(206009, "复制新增,新增科目，并复制当前行的科目"));
    for (const int funcid : {202002, 202006, 202007})
        addGrantedMethod(run, copyAdd(funcid, "复制新增,新增凭证，并复制当前行的凭证"));
    run.schema("alter table pri_tbl add (memory_code varchar(30))");

    const Function reports[] = {
        {203106, "费用科目分布表", 203, "w_dlzsum_cx_base_zcb"},
        {203107, "费用科目月度分布表", 203, "w_dlzsum_cx_year_zcb"},
        {203108, "费用科目月度分布明细表", 203, "w_dlzsum_cx_year_zcb_group"},
        {203109, "收入科目分布表", 203, "w_dlzsum_cx_base_srb"},
        {203110, "收入科目月度分布表", 203, "w_dlzsum_cx_year_srb"},
        {203111, "收入科目月度分布明细表", 203, "w_dlzsum_cx_year_srb_group", 1, "收入科目月度分布j明细表"},
        {203112, "收支月度分布明细表", 203, "w_dlzsum_cx_year_srzcb", 1, "收支月度分布j明细表"},
    };
    // 203106 stands first, so finding its methods ends the run before any report is copied; a
    // later report that has methods is left as it is. A resumed run replays the recorded count of
    // 0 and does not take its own copy for an earlier one.
    for (const Function &report : reports) {
        if (run.count(QString("select count(*) from pub_t_funcmeth where funcid = %1").arg(report.funcid)) ==
            0)
            std::ignore =
                cloneFunction(run, report, 203116, {.help = Help::Copied, .clearMethodGrants = true});
        else if (report.funcid == 203106)
            return run.endAt("功能 203106（费用科目分布表）已有方法");
    }
    for (const int funcid : {203103, 203104}) {
        if (run.count(QString("select count(*) from pub_t_funcmeth where funcid = %1 and methid = 'U'")
                          .arg(funcid)) == 0)
            rebuildMethods(run, funcid);
    }
    for (const int funcid : {203009, 203100})
        run.commitOrRollback("update pub_t_funcmeth set method = 'ue_printfm'"
                             " where funcid = ? and method = 'ue_printpreview'",
                             {funcid});

    for (const char *table : {"person_tbl", "items_tbl", "dept_tbl", "account_tbl"})
        run.schema(flagColumns(table));
    run.schema(flagColumns("dfkm_tbl", "io_type integer, "));
    run.schema("alter table summary_tbl add (operdate date, opertime time, io_type integer)");
    // Two more decimals leave 11 digits before the point where there were 13. In strict mode a
    // quantity of 100000000000 is refused as out of range, which is not among the refusals passed
    // over, so the upgrade stops.
    run.schema("alter table ysyk_fp modify quantity numeric(15,4)");

    if (run.count("select count(*) from pub_t_func where funcid = 205025") == 0 &&
        !cloneFunction(run, {205025, "应收应付_业务类别", 205, "w_djlb", 0}, 206001,
                       {.help = Help::Copied, .stopTitles = std::pair("f_update", "f_update")}))
        return false;

    run.schema("alter table djlb_tbl add (ysyf_flag integer)");
    // Document kinds with other names keep a null ysyf_flag.
    run.thenCommit("update djlb_tbl set ysyf_flag = 1 where djlb_name = '销售单'");
    run.thenCommit("update djlb_tbl set ysyf_flag = 2 where djlb_name = '采购单'");
    run.schema("alter table ysyk_fp add (rjz_flag integer, acc_id integer)");
    run.schema("alter table bill_tbl add (fp_id integer)");
    run.schema("alter table ysyk_fp add (ysyf_flag integer)");
    run.schema("alter table yingsyingf_tbl add (fp_id integer)");

    for (const int funcid : {205001, 205002}) {
        if (run.count(QString("select count(funcid) from pub_t_funcmeth where funcid = %1 and methid = 'Z'")
                          .arg(funcid)) == 0)
            addDiscount(run, funcid);
    }
    return true;
}

} // namespace upgrade_steps
