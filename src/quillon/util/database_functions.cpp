/*
 * Reports failed database work to the user and runs a few small calls on the connection that
 * sqlca() returns. After a failed save, the caller hands over its usual sentence and the name of
 * what stays on screen, and the kind of error decides which text appears, or whether a box appears
 * at all. The wf_ error boxes instead read the connection's current error and end its transaction.
 */
#include "quillon/util/database_functions.h"

#include "context/context.h"
#include "platform/db/server_action.h"
#include "platform/db/sql_text.h"
#include "platform/ui/dialogs.h"

namespace {

// Takes the text by value: both callers pass text from the connection's own error, and the copy
// exists before the rollback runs.
void rollBackAndShow(QString text)
{
    sqlca().rollback();
    dialogs::message("错误信息", text);
}

} // namespace

QString failedSaveText(const QString &usual, const QString &kept, const DbError &error)
{
    if (!error.isLostServer())
        return usual;
    return "保存失败。" + kept + "仍在屏幕上，数据库恢复后可以再次保存。";
}

void tellFailedSave(const QString &usual, const QString &kept, const DbError &error)
{
    // Tested before the lost server, so an unanswered commit stays silent here even if the error
    // counts as both.
    if (error.unanswered)
        return;
    if (!error.isLostServer()) {
        dialogs::message("提示", usual);
        return;
    }
    // A lost server is one failure, told in one box: the rows' own where they met it, else this one.
    if (server_action::toBeTold(error))
        dialogs::message("提示", error.text + "\n" + failedSaveText(usual, kept, error));
}

bool isRefusal(const DbError &error)
{
    return error.code != 0 && !error.isLostServer() && !error.unanswered;
}

void DatabaseFunctions::wf_ora_error()
{
    const QString &text = sqlca().error().text;
    // Without a colon indexOf() gives -1, so mid(0) keeps the whole text. "E7: no table\nat 3"
    // leaves " no table".
    rollBackAndShow("错误: " + text.mid(text.indexOf(':') + 1).section('\n', 0, 0));
}

void DatabaseFunctions::wf_sql_error()
{
    rollBackAndShow(sqlca().error().text);
}

int DatabaseFunctions::wf_sendcmd(const QString &as_cmdno, const QString &as_cmdkey, const QString &as_object,
                                  const QString &as_col)
{
    return sqlca().execute("call sp_pub_cmdsend(?, ?, ?, ?)", {as_cmdno, as_cmdkey, as_object, as_col}) ? 1
                                                                                                        : -1;
}

QString DatabaseFunctions::wf_exec_func(const QString &as_funcname, const QString &as_para)
{
    // With the database in front, the name can never be taken for one of the server's own functions.
    const auto database = sql::quotedName(sqlca().database());
    const auto function = sql::quotedName(as_funcname);
    // A name cannot be a bound parameter, so both are quoted into the statement; if either cannot
    // be quoted, no SQL is sent.
    if (!database || !function)
        return {};
    return sqlca().selectRow("select " + *database + '.' + *function + "(?)", {as_para})[0].toText();
}

int DatabaseFunctions::wf_choose_code(const QString &, const QString &as_grid, const QString &as_sql,
                                      const QString &as_no, const QString &, const QString &, const QString &,
                                      const QString &)
{
    return as_grid.isEmpty() || as_sql.isEmpty() || as_no.isEmpty() ? -1 : 1;
}
