/*
 * Keeps lists of values in fz_tbl, each value under the key of its list, and offers them in
 * drop-downs or a window to pick from. Both writes run inside a Transaction::Scope and end in
 * commitAfter().
 */
#include "quillon/sheets/lookup/auxiliary_values.h"

#include "context/context.h"
#include "platform/data/row_store.h"
#include "platform/ui/window.h"
#include "quillon/util/memory_code.h"
#include "quillon/util/string_functions.h"

namespace auxiliary_values {

namespace {

// A statement that failed is never committed and counts as NotStored.
CommitOutcome commitAfter(bool written)
{
    if (!written)
        return CommitOutcome(CommitOutcome::Kind::NotStored);
    return sqlca().commit();
}

// A null value counts as Stored without touching the database, so empty cells do not fail
// addRow(). A value already there is left as it is, which is a success too.
CommitOutcome store(const QString &key, const QString &value, bool bookkeeping)
{
    if (f_str_isnull(value))
        return CommitOutcome(CommitOutcome::Kind::Stored);
    Transaction::Scope work(sqlca());
    if (bookkeeping)
        sqlca().describeBookkeeping();
    // Not "insert ignore", which would also cut a long value short.
    return commitAfter(
        sqlca().execute("insert into fz_tbl (fz_column, fz_value, memory_code) values (?, ?, ?) "
                        "on duplicate key update fz_value = fz_value",
                        {key, value, memory_code::of(value, longest)}));
}

} // namespace

CommitOutcome add(const QString &key, const QString &value)
{
    return store(key, value, false);
}

CommitOutcome remove(const QString &key, const QString &value)
{
    Transaction::Scope work(sqlca());
    sqlca().describeWrite("删除");
    return commitAfter(
        sqlca().execute("delete from fz_tbl where fz_column = ? and fz_value = ?", {key, value}));
}

// Columns and keys are paired by position, and each value is committed by itself. With three
// columns and two keys the first two are still stored, and the result is -1 for the third.
int addRow(const RowStore &grid, int row, const QStringList &columns, const QStringList &keys)
{
    int result = 1;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const bool added =
            i < keys.size() && store(keys[i], grid.text(row, columns[i]), true)
                                   .match([] { return true; }, [] { return false; }, [] { return true; });
        if (!added)
            result = -1;
    }
    return result;
}

int fillDropDowns(RowStore &grid, const QStringList &columns, const QStringList &keys)
{
    // Columns without a drop-down are skipped, and a column beyond the keys retrieves with an
    // empty key. The result is 1 whatever the retrievals give.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (RowStore *list = grid.dropDownList(columns[i])) {
            list->setTransaction(&sqlca());
            list->retrieve({keys.value(i)});
        }
    }
    return 1;
}

std::optional<QString> pick(const s_fz &list)
{
    const QString value = windows::open("w_fz_lb", Parcel::of(list)).result.text();
    return f_str_isnull(value) ? std::nullopt : std::optional(value);
}

} // namespace auxiliary_values
