/*
 * Stores whether a function is among the role's favourites as a flag in pub_userlast, and commits
 * it at once.
 */
#include "quillon/frame/favourites.h"

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"

void favourites::wf_cygn(qint64 funcid, const QString &as_para)
{
    const bool adding = as_para == "add";
    const QString notDone = adding ? "没有添加到常用功能列表：" : "没有从常用功能列表中删除：";
    // Taking a function out keeps its row with comflag 0, and inserts such a row where there was
    // none. The update depends on a unique key of the table; without one, each call would add
    // another row.
    const bool written =
        sqlca().execute("insert into pub_userlast (userid, funcid, comflag) values (?, ?, ?) "
                        "on duplicate key update comflag = values(comflag)",
                        {context().gs_roleid, funcid, adding ? 1 : 0});
    if (!written) {
        sqlca().rollback();
        dialogs::message("提示", notDone + sqlca().error().text);
        return;
    }
    // The user asked for it: one that is not known is told, and the next action finds out.
    sqlca().commit().match([] {},
                           [&] {
                               sqlca().rollback();
                               dialogs::message("提示", notDone + sqlca().error().text);
                           },
                           [] { unanswered_commit::tellNotKnown(sqlca()); });
}
