#pragma once

#include <QString>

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
