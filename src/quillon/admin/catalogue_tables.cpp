/*
 * Carries changes of the function catalogue into the tables that refer to a function by its id.
 * The dependents table drives both deletion and renumbering, so a table entered there is covered
 * by both. Grants of methods need more care, since a letter may pass from one method to another
 * within one save: they are read, removed and written again under the new letters. Statements run
 * through sqlca(), and a failure comes back as false or nothing, which leaves the rollback to the
 * caller.
 */
#include "quillon/admin/catalogue_tables.h"

#include "context/context.h"
#include "quillon/frame/fixed_functions.h"

#include <algorithm>

namespace {

const ValueList builtInRoles{"0000", "4"};

using Dependent = catalogue::Dependent;

// Every table that holds rows of a function by its id. A list's own print settings name the list
// (bill_dw), not a function, and stay where they are. xh_tbl holds which query conditions a function's
// window reads, as older releases stored it; a function's column layout and column titles, and what an
// import matches for it, are kept under its id as their document kind.
constexpr Dependent dependents[] = {
    {"pub_t_funcmeth", "funcid"},
    {"pub_t_userfunc", "funcid"},
    {"pub_t_userfuncmeth", "funcid"},
    {"pub_userlast", "funcid"},
    {"bill_info", "bill_xh", "bill_dw is null"},
    {"xh_tbl", "func_id"},
    {"columnset_tbl", "bill_xh"},
    {"column_info", "bill_xh"},
    {"import_xh_column", "xh", nullptr, true},
    {"import_filter_column_main", "xh", nullptr, true},
    {"import_filter_column", "xh", nullptr, true},
};

// The same id is bound in the form its column holds: 1203 goes in as the text "1203" where asText
// is set, otherwise as a number.
Value idIn(const Dependent &dependent, qint64 funcid)
{
    return dependent.asText ? Value(QString::number(funcid)) : Value(funcid);
}

// The clause begins with its own space and takes one bound value, the id. For bill_info it reads "
// where bill_xh = ? and bill_dw is null", so rows that carry a bill_dw are neither deleted nor
// renumbered.
QString rowsOf(const Dependent &dependent)
{
    return QString(" where %1 = ?").arg(dependent.id) +
           (dependent.only ? QString(" and ") + dependent.only : "");
}

bool dropAll(qint64 funcid)
{
    return std::ranges::all_of(dependents, [funcid](const Dependent &dependent) {
        return sqlca().execute(QString("delete from ") + dependent.table + rowsOf(dependent),
                               {idIn(dependent, funcid)});
    });
}

bool grantToBuiltInRoles(const QString &table, const ValueList &values)
{
    // One mark more than there are values, because the role is bound in front of them: {funcid}
    // gives "?, ?" for usergh and funcid, {funcid, methid} gives "?, ?, ?". These are plain
    // inserts, so callers first delete what is held under the same id or letter.
    const QString marks = QStringList(values.size() + 1, "?").join(", ");
    const QString columns = table == "pub_t_userfunc"
                                ? "usergh, funcid, comflag, comtimes) values (" + marks + ", 0, 0)"
                                : "usergh, funcid, methid) values (" + marks + ")";
    return std::ranges::all_of(builtInRoles, [&](const Value &role) {
        return sqlca().execute("insert into " + table + " (" + columns, ValueList{role} + values);
    });
}

// The grants of a method go with it to its new letter, all at once, so that letters may change places.
bool moveGrants(qint64 funcid, const QList<catalogue::MethodChange> &moves)
{
    // Without moves the condition below would be an empty "in ()", which is not valid SQL.
    if (moves.isEmpty())
        return true;
    ValueList letters{funcid};
    for (const catalogue::MethodChange &move : moves)
        letters << move.before;
    const QString among =
        " where funcid = ? and methid in (" + QStringList(moves.size(), "?").join(", ") + ")";
    // The grants are read before they are deleted, as the new rows are built from them. Where A
    // and B change places, a role that holds only A is read, both letters are cleared, and the
    // role gets B. Moving one letter at a time would merge the two sets of grants.
    const auto grants =
        sqlca().selectAll("select usergh, methid from pub_t_userfuncmeth" + among + " for update", letters);
    if (!grants || !sqlca().execute("delete from pub_t_userfuncmeth" + among, letters))
        return false;
    return std::ranges::all_of(*grants, [&](const ValueList &grant) {
        // The rows are already deleted, so a grant that matches no move is lost. Case is ignored
        // so that a grant stored as "a" still follows a change from "A".
        const auto move = std::ranges::find_if(moves, [&](const catalogue::MethodChange &each) {
            return each.before.compare(grant.value(1).toText(), Qt::CaseInsensitive) == 0;
        });
        return move == moves.end() ||
               sqlca().execute("insert into pub_t_userfuncmeth (usergh, funcid, methid) values (?, ?, ?)",
                               {grant.value(0), funcid, move->after});
    });
}

} // namespace

std::span<const Dependent> catalogue::dependentTables()
{
    return dependents;
}

std::optional<QStringList> catalogue::placesOpening(qint64 funcid)
{
    QStringList places = fixed_functions::placesOf(funcid);
    const auto conditions = sqlca().selectAll(
        "select bill_xh, col_cn from columnset_tbl where pop_funcid = ? order by bill_xh, col_en",
        {QString::number(funcid)});
    // A failed query gives nothing even if fixed places were found, so that a partial list is not
    // taken for the whole.
    if (!conditions)
        return std::nullopt;
    for (const ValueList &condition : *conditions)
        places << QString("单据 %1 的查询条件“%2”")
                      .arg(condition.value(0).toText(), condition.value(1).toText());
    return places;
}

std::optional<bool> catalogue::stands(qint64 funcid)
{
    const SingleRow found =
        sqlca().selectRow("select funcid from pub_t_func where funcid = ? for update", {funcid});
    if (found.failed())
        return std::nullopt;
    return found.ok();
}

bool catalogue::startAddedFunctions(const QList<qint64> &added)
{
    const auto start = [](qint64 funcid) {
        // The rows of an earlier function go first, its grants among them, before the built-in
        // roles are granted the new one. Should a bill_info row still stand in the way of the
        // insert, it is left unchanged and causes no failure.
        return dropAll(funcid) && grantToBuiltInRoles("pub_t_userfunc", {funcid}) &&
               sqlca().execute(
                   "insert into bill_info (bill_xh) values (?) on duplicate key update bill_xh = bill_xh",
                   {funcid});
    };
    return sqlca().execute(
               "delete from pub_t_userfunc where funcid not in (select funcid from pub_t_func)") &&
           std::ranges::all_of(added, start);
}

bool catalogue::grantMethodChanges(const QList<MethodChange> &changes, const QList<qint64> &functions)
{
    const auto drop = [](const MethodChange &change) {
        return !change.after.isEmpty() ||
               sqlca().execute("delete from pub_t_userfuncmeth where funcid = ? and methid = ?",
                               {change.funcid, change.before});
    };
    const auto move = [&changes](qint64 funcid) {
        QList<MethodChange> moves;
        for (const MethodChange &change : changes) {
            if (change.funcid == funcid && !change.before.isEmpty() && !change.after.isEmpty())
                moves << change;
        }
        return moveGrants(funcid, moves);
    };
    const auto add = [](const MethodChange &change) {
        return !change.before.isEmpty() ||
               (sqlca().execute("delete from pub_t_userfuncmeth where funcid = ? and methid = ?",
                                {change.funcid, change.after}) &&
                grantToBuiltInRoles("pub_t_userfuncmeth", {change.funcid, change.after}));
    };
    const auto dropStale = [](qint64 funcid) {
        return sqlca().execute("delete from pub_t_userfuncmeth where funcid = ? and methid not in (select "
                               "methid from pub_t_funcmeth where funcid = ?)",
                               {funcid, funcid});
    };
    // Each function is listed once, because moveGrants() takes all its moves together. A second
    // run for the same function would move the grants again and undo an exchange of A and B.
    QList<qint64> changed;
    for (const MethodChange &change : changes) {
        if (!changed.contains(change.funcid))
            changed << change.funcid;
    }
    // The order matters. If A is deleted, B becomes A and a new B is added, A's old grants go
    // first, B's grants then move to A, and only then is B granted to the built-in roles. The last
    // pass compares with the methods as already written.
    return std::ranges::all_of(changes, drop) && std::ranges::all_of(changed, move) &&
           std::ranges::all_of(changes, add) && std::ranges::all_of(functions, dropStale);
}

bool catalogue::dropDependents(qint64 funcid)
{
    return dropAll(funcid);
}

bool catalogue::moveDependents(qint64 oldId, qint64 newId)
{
    // The new id is emptied before anything moves to it, so the two ids must differ. For a chain 5
    // to 6 and 6 to 7, the caller has to move 6 first, or its rows would be deleted when 5
    // arrives.
    return dropAll(newId) && std::ranges::all_of(dependents, [=](const Dependent &dependent) {
               return sqlca().execute(QString("update %1 set %2 = ?").arg(dependent.table, dependent.id) +
                                          rowsOf(dependent),
                                      {idIn(dependent, newId), idIn(dependent, oldId)});
           });
}
