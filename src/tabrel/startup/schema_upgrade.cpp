#include "context/context.h"
#include "tabrel/startup/tabrel.h"

#include <algorithm>

namespace {

constexpr const char *tableChanges[] = {
    "alter table yingsyingf_tbl add (country varchar(30), pay_date date, settle_id varchar(20))",
    "alter table cashlend_tbl add (lender varchar(20), manager varchar(20), dept_person varchar(20),"
    " kj_person varchar(20), cn_person varchar(20))",
    "create table km_lb_tbl (id int not null auto_increment, km_lb varchar(40), primary key (id))",
    "alter table dfkm_tbl add km_lb varchar(40)",
    "update dfkm_tbl set km_lb = '未分类' where km_lb is null or km_lb = ''",
};

// The new function gets the methods of function 206008.
constexpr const char *functionEntry[] = {
    "insert into pub_t_func (funcid, funcname, upid, `system`, visible, micohelp, runhow, runwhat, runpara,"
    " islog, efismenu) values (206011, '科目类别', 206, '11', 1, '科目类别', 'N', 'w_kmlb', '', 1, 1)",

    "insert into pub_t_userfunc (usergh, funcid, comflag, comtimes)"
    " values ('0000', 206011, 0, 0), ('4', 206011, 0, 0)",

    "insert into pub_t_funcmeth (funcid, methid, methname, method, uppict, ischeck, visible, hint, micohelp,"
    " indexnum, ordernum, spacenum, `system`, tabseq)"
    " select 206011, methid, methname, method, uppict, ischeck, visible, hint, micohelp,"
    " indexnum, ordernum, spacenum, `system`, tabseq from pub_t_funcmeth where funcid = 206008",

    "insert into pub_t_userfuncmeth (usergh, funcid, methid)"
    " select granted.roleid, 206011, model.methid"
    " from (select '0000' as roleid union select '4') granted, pub_t_userfuncmeth model"
    " where model.usergh = '0000' and model.funcid = 206008",
};

} // namespace

void tabrel::of_auto_sj()
{
    Transaction &db = sqlca();
    // A change fails when an earlier run has made it, or when the set has no such table.
    // Each is made again at every start until it has been: one not known is found out before the next write.
    for (const char *change : tableChanges) {
        db.describeBookkeeping();
        if (db.executeImmediate(change))
            db.commit().match([] {}, [&db] { db.rollback(); }, [] {});
        else
            db.rollback();
    }

    if (db.selectRow("select count(*) from pub_t_func where funcid = 206011")[0].toInteger() > 0)
        return;
    Transaction::Scope work(db);
    // Not stored, it is made again at the next start; one not known is found out before the next write.
    db.describeBookkeeping();
    if (std::ranges::all_of(functionEntry, [&db](const char *insert) { return db.execute(insert); }))
        work.commit().match([] {}, [] {}, [] {});
}
