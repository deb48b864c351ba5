#pragma once

#include "context/context.h"
#include "platform/db/transaction.h"

#include <QString>

// The message of a save that failed. When the server was lost it says, in place of `usual`, that `kept` is
// still on screen and can be saved again later.
QString failedSaveText(const QString &usual, const QString &kept, const DbError &error = sqlca().error());
// Shows that text, unless the failure is a commit whose answer was lost, which the commit tells itself. A
// refusal, such as of a row that another user has changed, follows the rows' own box in the database's words.
// A lost server is one box, with the database's words; one that the rows have told of in this action is not
// told again.
void tellFailedSave(const QString &usual, const QString &kept, const DbError &error = sqlca().error());
// The database, or another user's change, refused the write; the rows have told it in the database's words.
bool isRefusal(const DbError &error);

// Error boxes, procedures and functions of the run's connection.
struct DatabaseFunctions {
    // Both roll back and show the last error: the first line after its first colon, or all of it.
    static void wf_ora_error();
    static void wf_sql_error();

    // Calls sp_pub_cmdsend without committing: 1, or -1 on an error.
    static int wf_sendcmd(const QString &as_cmdno, const QString &as_cmdkey, const QString &as_object,
                          const QString &as_col);
    // The value of a stored function of the current database; empty on an error.
    static QString wf_exec_func(const QString &as_funcname, const QString &as_para);
    // Checks the arguments of a code chooser: 1 when grid, SQL and code column are given, else -1.
    static int wf_choose_code(const QString &as_title, const QString &as_grid, const QString &as_sql,
                              const QString &as_no, const QString &as_name, const QString &as_moreselect,
                              const QString &as_filter, const QString &as_modify = {});
};
