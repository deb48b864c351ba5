#include "quillon/admin/catalogue_tables.h"

#include "context/context.h"
#include "platform/data/row_store.h"
#include "quillon/print/stored_paper.h"

#include <algorithm>

namespace {

const ValueList builtInRoles{"0000", "4"};
const QStringList dependentTables{"pub_t_funcmeth", "pub_t_userfuncmeth", "pub_t_userfunc"};

// A function that had no print settings gets none with its new id, so that it prints as before.
bool movePrintSettings(qint64 oldId, qint64 newId)
{
    RowStore settings("d_bill_info_add", &sqlca());
    if (const int found = settings.retrieve({newId}); found != 0)
        return found > 0;
    const int found = settings.retrieve({oldId});
    return found == 0 || (found > 0 && settings.setItem(1, "bill_xh", newId) && settings.write());
}

} // namespace

// A new function holds no grant from before, such as one that a function of the same id left behind.
bool catalogue::grantAddedFunctions(const QList<qint64> &added)
{
    const auto grant = [](qint64 funcid) {
        return sqlca().execute("delete from pub_t_userfunc where funcid = ?", {funcid}) &&
               std::ranges::all_of(builtInRoles, [funcid](const Value &role) {
                   return sqlca().execute("insert into pub_t_userfunc (usergh, funcid, comflag, comtimes) "
                                          "values (?, ?, 0, 0)",
                                          {role, funcid});
               });
    };
    return sqlca().execute(
               "delete from pub_t_userfunc where funcid not in (select funcid from pub_t_func)") &&
           std::ranges::all_of(added, grant);
}

bool catalogue::grantMethodChanges(const QList<MethodChange> &changes, const QList<qint64> &functions)
{
    const auto follow = [](const MethodChange &change) {
        if (change.before.isEmpty())
            return sqlca().execute("delete from pub_t_userfuncmeth where funcid = ? and methid = ?",
                                   {change.funcid, change.after}) &&
                   std::ranges::all_of(builtInRoles, [&](const Value &role) {
                       return sqlca().execute(
                           "insert into pub_t_userfuncmeth (usergh, funcid, methid) values (?, ?, ?)",
                           {role, change.funcid, change.after});
                   });
        return sqlca().execute("update pub_t_userfuncmeth set methid = ? where funcid = ? and methid = ?",
                               {change.after, change.funcid, change.before});
    };
    const auto dropStale = [](qint64 funcid) {
        return sqlca().execute("delete from pub_t_userfuncmeth where funcid = ? and methid not in (select "
                               "methid from pub_t_funcmeth where funcid = ?)",
                               {funcid, funcid});
    };
    return std::ranges::all_of(changes, follow) && std::ranges::all_of(functions, dropStale);
}

bool catalogue::dropDependents(qint64 funcid)
{
    return std::ranges::all_of(dependentTables, [funcid](const QString &table) {
        return sqlca().execute("delete from " + table + " where funcid = ?", {funcid});
    });
}

bool catalogue::moveDependents(qint64 oldId, qint64 newId)
{
    const auto move = [=](const QString &table) {
        return sqlca().execute("update " + table + " set funcid = ? where funcid = ?", {newId, oldId});
    };
    return std::ranges::all_of(dependentTables, move) && movePrintSettings(oldId, newId);
}

bool catalogue::addPrintSettings(const QList<qint64> &added)
{
    return std::ranges::all_of(added, [](qint64 funcid) {
        const int margin = stored_paper::defaultMargin;
        return sqlca().execute(
            "insert into bill_info (bill_xh, page_size, page_in, page_left, page_right, page_up, "
            "page_bottom, page_w, page_h) values (?, ?, 0, ?, ?, ?, ?, 0, 0) on duplicate key "
            "update bill_xh = bill_xh",
            {funcid, PrintSettings::a4, margin, margin, margin, margin});
    });
}
