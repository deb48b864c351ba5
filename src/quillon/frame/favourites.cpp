#include "quillon/frame/favourites.h"

#include "context/context.h"

void favourites::wf_cygn(qint64 funcid, const QString &as_para)
{
    sqlca().describeBookkeeping();
    const bool written =
        sqlca().execute("insert into pub_userlast (userid, funcid, comflag) values (?, ?, ?) "
                        "on duplicate key update comflag = values(comflag)",
                        {context().gs_roleid, funcid, as_para == "add" ? 1 : 0});
    if (!written) {
        sqlca().rollback();
        return;
    }
    // One that is not known is found out quietly before the next write.
    sqlca().commit().match([] {}, [] { sqlca().rollback(); }, [] {});
}
