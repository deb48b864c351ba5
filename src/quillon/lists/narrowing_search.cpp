#include "quillon/lists/narrowing_search.h"

#include "platform/ui/data_view.h"
#include "quillon/lists/type_ahead.h"
#include "quillon/util/string_functions.h"
#include "quillon/util/uo_py.h"

void NarrowingSearch::run(RowStore &list, const Method &method)
{
    if (type_ahead::isMoving())
        return;
    const QString typed = m_view.editText();
    if (typed.isEmpty()) {
        if (method.filters)
            list.setFilter({});
        list.setSort(method.sortColumn + " asc");
        return;
    }
    method.narrow(typed);
    const Value last = list.rowCount() == 1 ? list.item(1, method.dataColumn) : Value();
    const bool completed = !last.isNull() && complete(typed, last.toText());
    m_view.setDropDownOpen(list.rowCount() > 0 && !completed);
    list.highlightOnly(0);
}

// Initials and codes stand for the whole value. Chinese text is completed only where it begins the value,
// since the user may be typing a new name that merely occurs in an old one.
bool NarrowingSearch::complete(const QString &typed, const QString &value)
{
    const bool isCode = uo_py::uf_set_firstpy(trimSpaces(typed)) == typed.toUpper();
    const bool beginsValue = value.startsWith(typed);
    if (value == is_found || !(isCode || beginsValue))
        return false;
    is_found = value;
    m_view.setEditText(value);
    type_ahead::selectAfter(m_view, beginsValue ? typed.size() : 0);
    return true;
}
