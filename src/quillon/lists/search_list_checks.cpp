// The columns of a search list: locking them, and checking what has been entered.

#include "platform/ui/dialogs.h"
#include "quillon/lists/complain.h"
#include "quillon/lists/search_list.h"
#include "quillon/util/string_functions.h"

namespace {

// The cursor can still enter a locked cell of these, to select and copy its text.
bool locksAsDisplayOnly(const Element &element)
{
    return element.edit.kind == EditStyle::Kind::Edit || element.edit.kind == EditStyle::Kind::Mask;
}

void unlock(Element &element)
{
    element.protect = false;
    if (locksAsDisplayOnly(element))
        element.edit.displayOnly = false;
}

} // namespace

void SearchList::uf_donotedit()
{
    for (Element &element : modifyDefinition().elements) {
        if (element.kind != Element::Kind::Column)
            continue;
        if (locksAsDisplayOnly(element))
            element.edit.displayOnly = true;
        else
            element.protect = true;
    }
}

void SearchList::unlockColumns(const std::optional<QString> &sparedTag)
{
    for (Element &element : modifyDefinition().elements) {
        if (element.kind == Element::Kind::Column && element.tag != sparedTag)
            unlock(element);
    }
}

void SearchList::of_alowedit(const QString &as_col)
{
    const Column *numbered = as_col.startsWith('#') ? column(as_col.mid(1).toInt()) : nullptr;
    Element &element = modify(numbered ? QString(numbered->name) : as_col);
    unlock(element);
    element.tabOrder = 1;
}

QString SearchList::caption(const QString &column) const
{
    const Element *heading = object(column + "_t");
    return heading ? heading->text : column;
}

bool SearchList::of_checkrepeatvalue(const QString &as_colname)
{
    QHash<QString, int> firstRows;
    int repeat = 0;
    int original = 0;
    const int number = columnNumber(as_colname);
    for (int row = 1; row <= rowCount(); ++row) {
        const Value value = item(row, number);
        if (value.isNull())
            continue;
        int &first = firstRows[trimSpaces(value.toText())];
        if (first == 0)
            first = row;
        else
            std::tie(repeat, original) = std::pair(row, first);
    }
    if (repeat == 0)
        return true;
    const QString text = QString("第<%1>行与第<%2>行%3相同,\n请先修正基中之一!").arg(repeat).arg(original);
    return complain(*this, text.arg(caption(as_colname)), repeat, as_colname);
}

bool SearchList::of_checknullvalue(const QString &as_colname)
{
    const int number = columnNumber(as_colname);
    for (int row = 1; number > 0 && row <= rowCount(); ++row) {
        if (f_str_isnull(item(row, number))) {
            const QString text = QString("第 %1 行,列<%2>的值不允许为空,\n请先录入!").arg(row);
            return complain(*this, text.arg(caption(as_colname)), row, as_colname);
        }
    }
    return true;
}

bool SearchList::of_checkfindcase(const QString &as_findcase, const QString &as_colname)
{
    const int row = find(as_findcase);
    if (row < 1)
        return true;
    QString text = QString("录入不完整,请先修正:位于第<%1>行").arg(row);
    if (column(as_colname))
        text += ",列:" + caption(as_colname);
    return complain(*this, text, row, as_colname);
}

DataView::ItemAnswer SearchList::uf_rejectedit(const QString &as_colname, const QString &as_data)
{
    const RowStore *list = dropDownList(as_colname);
    if (!list || f_str_isnull(as_data))
        return ItemAnswer::Accept;
    const QString condition = QString("string(%1) = :entered").arg(object(as_colname)->edit.dataColumn);
    if (list->find(condition, {{"entered", as_data}}) > 0)
        return ItemAnswer::Accept;
    reportUnlistedValue(as_colname, as_data);
    return ItemAnswer::RejectAndMoveOn;
}
