/*
 * Turns clicks into a sort order or highlighted rows, remembering a click count and an anchor row
 * in between.
 */
#include "quillon/lists/list_clicks.h"

#include "platform/ui/data_view.h"

#include <algorithm>

void HeadingSort::click(RowStore &list, const Hit &hit)
{
    if (hit.kind != Element::Kind::Text)
        return;
    const QString column = hit.object.left(hit.object.size() - 2); // without its "_t"
    // Counts unsortable texts too, so a click on one still flips the next direction.
    const bool ascending = ++ii_times % 2 == 0;
    const bool sortable = list.column(column) || list.object(column);
    if (!sortable || !list.setSort(column + (ascending ? " A" : " D")))
        list.applySort();
}

void RowSelection::click(RowStore &list, int row)
{
    if (input::isKeyDown(Qt::Key_Shift)) {
        if (il_lastrow == 0)
            il_lastrow = row;
        else
            list.highlightOnly(0);
        for (int each = std::min(row, il_lastrow); each <= std::max(row, il_lastrow); ++each)
            list.highlight(each);
        // The anchor stays: with anchor 3, Shift on row 7 highlights 3 to 7, then on row 1
        // highlights 1 to 3.
        return;
    }
    il_lastrow = row;
    if (input::isKeyDown(Qt::Key_Control))
        list.highlight(row, !list.isHighlighted(row));
    else
        list.highlightOnly(m_plainClick == PlainClick::HighlightsRow ? row : 0);
}
