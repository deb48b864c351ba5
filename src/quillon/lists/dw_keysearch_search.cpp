// The drop-down searches of dw_keysearch.

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/type_ahead.h"

#include <algorithm>

void dw_keysearch::uf_ddkeysrch()
{
    const auto target = st_keysearch.current();
    const QString typed = type_ahead::typedPart(*this);
    if (!target || typed.isEmpty() || type_ahead::isErasing() || type_ahead::isMoving())
        return;
    const int row = type_ahead::findPrefix(target->list, target->srchcol, typed);
    if (row == 0)
        return;
    if (const Value found = target->list.item(row, target->datacol); !found.isNull())
        setEditText(found.toText());
    type_ahead::selectAfter(*this, typed.size());
    type_ahead::showRow(target->list, row);
}

void dw_keysearch::uf_ddkeysrch1()
{
    const auto target = st_keysearch.current();
    if (!target)
        return;
    const auto filter = [&](const QString &typed) {
        type_ahead::filter(target->list, type_ahead::taggedColumns(*this, target->textcol), typed);
    };
    m_search.run(
        target->list,
        {.dataColumn = target->datacol, .sortColumn = target->textcol, .filters = true, .narrow = filter});
}

void dw_keysearch::searchByRetrieval(const ValueList &leadingArguments)
{
    const auto target = st_keysearch.current();
    if (!target)
        return;
    const auto retrieve = [&](const QString &typed) {
        target->list.retrieve(leadingArguments + ValueList{typed});
    };
    m_search.run(target->list,
                 {.dataColumn = target->datacol, .sortColumn = target->textcol, .narrow = retrieve});
}

void dw_keysearch::uf_ddkeysrch_fz()
{
    RowStore *list = dropDownList(currentColumn());
    if (!list || !auxiliaryColumn(currentColumn()))
        return;
    const auto filter = [&](const QString &typed) {
        type_ahead::filter(*list, {"fz_value", "memory_code"}, typed);
    };
    m_search.run(*list,
                 {.dataColumn = "fz_value", .sortColumn = "fz_value", .filters = true, .narrow = filter});
}

void dw_keysearch::uf_setdata(int al_row, const QString &as_col)
{
    RowStore *list = dropDownList(as_col);
    if (!list)
        return;
    list->setTransaction(&sqlca());
    list->retrieve();
    if (type_ahead::isMoving())
        return;
    type_ahead::filter(*list, type_ahead::taggedColumns(*this, as_col), {});
    if (list->rowCount() != 1)
        return;
    const Value value = list->item(1, object(as_col)->edit.dataColumn);
    setItem(al_row, as_col, value);
    dialogs::message({}, value.toText());
}

int dw_keysearch::uf_set_dddw(const QStringList &as_child_column, const QStringList &as_fz_column)
{
    const qsizetype count = as_child_column.size();
    st_keysearch_lb.resize(std::max(count, st_keysearch_lb.size()));
    for (qsizetype index = 0; index < count; ++index) {
        const Value category = index < as_fz_column.size() ? Value(as_fz_column[index]) : Value();
        st_keysearch_lb[index] = {as_child_column[index], category};
        retrieveValues(st_keysearch_lb[index]);
    }
    return int(count) + 1;
}

void dw_keysearch::uf_retrieve_dw(const QString &as_col)
{
    if (const AuxiliaryColumn *entry = auxiliaryColumn(as_col))
        retrieveValues(*entry);
}

void dw_keysearch::uf_cancel_filter()
{
    for (const AuxiliaryColumn &entry : std::as_const(st_keysearch_lb)) {
        if (RowStore *list = dropDownList(entry.column))
            list->setFilter({});
    }
}

void dw_keysearch::retrieveValues(const AuxiliaryColumn &entry)
{
    RowStore *list = dropDownList(entry.column);
    if (!list)
        return;
    // The category is the list's last argument: dddw_fz has a document kind ahead of it, and ignores that.
    ValueList arguments(std::max<qsizetype>(1, list->definition().arguments.size()));
    arguments.last() = entry.category;
    list->setTransaction(&sqlca());
    list->retrieve(arguments);
    list->setSort("fz_value asc");
}

const dw_keysearch::AuxiliaryColumn *dw_keysearch::auxiliaryColumn(const QString &column) const
{
    for (const AuxiliaryColumn &entry : st_keysearch_lb) {
        if (entry.column.compare(column, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}
