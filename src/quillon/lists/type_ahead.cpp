#include "quillon/lists/type_ahead.h"

#include "platform/ui/data_view.h"
#include "quillon/util/memory_code.h"

#include <algorithm>

namespace type_ahead {
namespace {

constexpr int longestCompletion = 100;

bool isAnyDown(std::initializer_list<Qt::Key> keys)
{
    return std::ranges::any_of(keys, input::isKeyDown);
}

} // namespace

bool isMoving()
{
    return isAnyDown({Qt::Key_Tab, Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right});
}

bool isErasing()
{
    return isAnyDown({Qt::Key_Backspace, Qt::Key_Delete});
}

QString typedPart(const DataView &view)
{
    return view.editText().chopped(view.selectedEditText().size());
}

void selectAfter(DataView &view, qsizetype characters)
{
    view.selectEditText(int(std::min(characters, view.editText().size())) + 1, longestCompletion);
}

QStringList taggedColumns(const RowStore &view, const QString &column)
{
    const Element *element = view.object(column);
    return element && element->tag != "?" ? element->tag.split(';', Qt::SkipEmptyParts) : QStringList();
}

void filter(RowStore &list, const QStringList &columns, const QString &text)
{
    const QString code = memory_code::searched(text);
    QStringList terms;
    for (const QString &column : columns) {
        if (column.compare("memory_code", Qt::CaseInsensitive) != 0)
            terms << column + " like :typed";
        else if (!code.isEmpty())
            terms << column + " like :code";
    }
    list.setFilter(terms.isEmpty() ? QString("1 = 0") : terms.join(" or "),
                   {{"typed", containing(text.toUpper())}, {"code", containing(code)}});
}

int findPrefix(const RowStore &list, const QString &column, const QString &text)
{
    const QString condition = QString("lower(string(%1)) like :typed").arg(column);
    return std::max(0, list.find(condition, {{"typed", startingWith(text.toLower())}}));
}

void showRow(RowStore &list, int row)
{
    list.highlightOnly(row);
    list.scrollToRow(row);
}

} // namespace type_ahead
