/*
 * Builds the statements that add functions, methods and grants to the function catalogue, and runs
 * them through an UpgradeRun. The builders only return SQL, with or without bound values;
 * addGrantedMethod and cloneFunction send it and decide where the commits fall. A copy is an
 * insert from a select on the model's rows, so the model must still have its methods and grants
 * when the copy runs.
 */
#include "tabrel/upgrade/catalogue_steps.h"

namespace catalogue_steps {

BoundStatement insertFunction(const Function &function)
{
    // An empty help falls back to the name, so micohelp is filled whenever the function has a
    // name.
    return {"insert into pub_t_func (funcid, funcname, upid, `system`, visible, micohelp, runhow, runwhat,"
            " runpara, islog, efismenu) values (?, ?, ?, '11', 1, ?, 'N', ?, '', 1, ?)",
            {function.funcid, function.name, function.upid,
             function.help.isEmpty() ? function.name : function.help, function.runwhat, function.efismenu}};
}

BoundStatement insertMethod(const Method &method)
{
    // Both inserts below bind this one list, in the order of the first eight columns; a value
    // added here needs its column and its question mark in both.
    const ValueList values{method.funcid, method.methid, method.methname, method.method,
                           method.uppict, method.hint,   method.ordernum, method.spacenum};
    const QString columns =
        "funcid, methid, methname, method, uppict, hint, ordernum, spacenum, visible, `system`,"
        " ischeck";
    if (!method.withIndex)
        return {"insert into pub_t_funcmeth (" + columns + ") values (?, ?, ?, ?, ?, ?, ?, ?, 1, '10', 0)",
                values};
    return {"insert into pub_t_funcmeth (" + columns +
                ", indexnum, tabseq) values (?, ?, ?, ?, ?, ?, ?, ?, 1, '10', 0, 2, '11111')",
            values};
}

QString grantFunction(const QString &role, int funcid)
{
    return QString("insert into pub_t_userfunc (usergh, funcid, comflag, comtimes) values ('%1', %2, 0, 0)")
        .arg(role)
        .arg(funcid);
}

QString grantMethod(const QString &role, int funcid, const QString &methid)
{
    return QString("insert into pub_t_userfuncmeth (usergh, funcid, methid) values ('%1', %2, '%3')")
        .arg(role)
        .arg(funcid)
        .arg(methid);
}

QString removeFunction(const QString &table, int funcid)
{
    return QString("delete from %1 where funcid = %2").arg(table).arg(funcid);
}

QString copyMethods(int funcid, int model, Help help)
{
    // The same list stands in the insert and in the select, so each value lands in the column it
    // came from and only funcid is replaced. With Help::Left, micohelp is not named and takes the
    // table's default.
    const QString columns =
        help == Help::Copied ? "methid, methname, method, uppict, ischeck, visible, hint, micohelp, indexnum,"
                               " ordernum, spacenum, `system`, tabseq"
                             : "methid, methname, method, uppict, ischeck, visible, hint, indexnum, ordernum,"
                               " spacenum, `system`, tabseq";
    return QString(
               "insert into pub_t_funcmeth (funcid, %1) select %2, %1 from pub_t_funcmeth where funcid = %3")
        .arg(columns)
        .arg(funcid)
        .arg(model);
}

QString copyGrants(int funcid, int model)
{
    return QString("insert into pub_t_userfunc (usergh, funcid, comflag, comtimes)"
                   " select usergh, %1, 0, 0 from pub_t_userfunc where funcid = %2")
        .arg(funcid)
        .arg(model);
}

QString copyMethodGrants(int funcid, int model, const QString &toRole, const QString &fromRole)
{
    // Without toRole the bare column name is selected, so each row keeps its own role. With toRole
    // "4" and fromRole "0000" the select is '4', the new funcid and methid, from the model's rows
    // of role 0000 only.
    const QString role = toRole.isEmpty() ? "usergh" : "'" + toRole + "'";
    const QString only = fromRole.isEmpty() ? "" : " and usergh = '" + fromRole + "'";
    return QString("insert into pub_t_userfuncmeth (usergh, funcid, methid)"
                   " select %1, %2, methid from pub_t_userfuncmeth where funcid = %3%4")
        .arg(role)
        .arg(funcid)
        .arg(model)
        .arg(only);
}

void addGrantedMethod(UpgradeRun &run, const Method &method)
{
    std::ignore = run.statement(insertMethod(method));
    for (const QString &role : builtInRoles)
        std::ignore = run.statement(grantMethod(role, method.funcid, method.methid));
    run.commit();
}

bool cloneFunction(UpgradeRun &run, const Function &function, int model, const CloneWay &way)
{
    const int funcid = function.funcid;
    QList<BoundStatement> grants;
    QList<BoundStatement> methodGrants;
    // Without roles one statement copies the grants of all the model's roles. With {"0000", "4"}
    // there are two grants and two copies of method grants, both read from the model's rows of
    // role 0000.
    if (way.roles.isEmpty()) {
        grants << BoundStatement{copyGrants(funcid, model), {}};
        methodGrants << BoundStatement{copyMethodGrants(funcid, model), {}};
    }
    for (const QString &role : way.roles) {
        grants << BoundStatement{grantFunction(role, funcid), {}};
        methodGrants << BoundStatement{copyMethodGrants(funcid, model, role, "0000"), {}};
    }
    // Put first, since after the copies it would delete the grants just made.
    if (way.clearMethodGrants)
        methodGrants.prepend({removeFunction("pub_t_userfuncmeth", funcid), {}});

    // stopTitles is asked before oneCommit: with both set, the function row and its grants still
    // go through commitOrStop, and oneCommit governs only the methods and their grants.
    const auto checked = [&](const BoundStatement &statement, const QString &title, const char *text) {
        if (way.stopTitles)
            return run.commitOrStop(statement.sql, statement.values, title, text);
        if (way.oneCommit)
            std::ignore = run.statement(statement);
        else
            run.thenCommit(statement);
        return true;
    };
    const auto [firstTitle, secondTitle] = way.stopTitles.value_or(std::pair<QString, QString>());
    if (!checked(insertFunction(function), firstTitle, "error"))
        return false;
    for (const BoundStatement &grant : grants) {
        if (!checked(grant, secondTitle, "error1"))
            return false;
    }
    // These do not go through checked(), so a failure here never makes the result false, even with
    // stopTitles set.
    for (const BoundStatement &statement :
         QList<BoundStatement>{{copyMethods(funcid, model, way.help), {}}} + methodGrants) {
        if (way.oneCommit)
            std::ignore = run.statement(statement);
        else
            run.thenCommit(statement);
    }
    if (way.oneCommit)
        run.commit();
    return true;
}

} // namespace catalogue_steps
