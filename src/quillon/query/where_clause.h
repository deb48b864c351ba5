#pragma once

#include "platform/data/row_store.h"

// Putting a condition into a list's SELECT. The condition is a bare predicate whose values were written
// with sql::literal(); an empty one changes nothing. Each gives 1, or -1 when the SELECT was refused.

// Narrows every part of a UNION, and drops a row limit.
int gf_add_where(RowStore &ad_dw, const QString &as_where);
// The same for a drop-down list; its row limit stays.
int gf_add_where_dwchild(RowStore &ad_dw, const QString &as_where);
// Narrows the parts of a UNION up to the first that lacks a WHERE or a GROUP BY.
int gf_insert_where(RowStore &ad_dw, const QString &as_where);

// Where a condition joins one SELECT: the head ends with the SELECT's own condition, bracketed when it has
// a top-level OR, and the tail starts at the GROUP BY, HAVING, ORDER BY or LIMIT behind it.
struct ConditionPlace {
    QString head;
    bool hasWhere = false;
    QString tail;
};
ConditionPlace conditionPlace(const QString &select);

// Narrows a list's SELECT while it lives.
class NarrowedSelect
{
public:
    using Narrowing = int (*)(RowStore &, const QString &);

    NarrowedSelect(RowStore &list, const QString &condition, Narrowing narrow = gf_add_where);
    NarrowedSelect(const NarrowedSelect &) = delete;
    ~NarrowedSelect();

    bool applied() const { return m_applied; }

private:
    RowStore &m_list;
    QString m_original;
    bool m_applied;
};

// Retrieves the rows that meet the condition and puts the SELECT back; a refused condition retrieves
// nothing and fails.
Retrieved retrieveWhere(RowStore &list, const QString &condition, const ValueList &arguments = {},
                        NarrowedSelect::Narrowing narrow = gf_add_where);
