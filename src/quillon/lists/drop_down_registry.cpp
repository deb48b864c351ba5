#include "quillon/lists/drop_down_registry.h"

#include "context/context.h"
#include "platform/ui/data_view.h"

void DropDownRegistry::add(const us_ddkeysrch &entry)
{
    RowStore *list = m_view.dropDownList(entry.textcol);
    if (!list)
        return;
    list->setTransaction(&sqlca());
    m_entries.append(entry);
}

std::optional<DropDownRegistry::Target> DropDownRegistry::current() const
{
    const QString column = m_view.currentColumn();
    RowStore *list = m_view.dropDownList(column);
    for (const us_ddkeysrch &entry : m_entries) {
        if (list && entry.textcol.compare(column, Qt::CaseInsensitive) == 0)
            return Target{entry, *list};
    }
    return std::nullopt;
}
