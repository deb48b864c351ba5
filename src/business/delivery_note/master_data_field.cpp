#include "business/delivery_note/master_data_field.h"

#include "platform/ui/controls/picture_button.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/lookup/grid_lookup.h"

#include <QRegularExpression>

namespace {

void copyRecord(const RowStore &records, int record, RowStore &grid, int row, const MasterDataField &field)
{
    for (const QString &column : QStringList{field.nameColumn, field.codeColumn} + field.furtherColumns)
        grid.setItem(row, column, records.item(record, column));
}

// 0 when the text names no record, or several.
int recordNamed(const RowStore &records, const MasterDataField &field, const QString &text)
{
    const QString condition = QString("%1 = :typed or %2 = :typed or memory_code = :initials")
                                  .arg(field.nameColumn, field.codeColumn);
    const Bindings bindings = {{"typed", text}, {"initials", text.toUpper()}};
    const int first = text.isEmpty() ? 0 : records.find(condition, bindings);
    return first > 0 && records.find(condition, bindings, records.rowCount(), 1) == first ? first : 0;
}

// Initials that have narrowed the list to one record need not be typed to their end.
int recordMeant(const RowStore &offered, const MasterDataField &field, const QString &text)
{
    static const QRegularExpression letters("\\A[a-zA-Z]+\\z");
    const bool beginsOnlyOne = offered.rowCount() == 1 && letters.match(text).hasMatch() &&
                               offered.text(1, "memory_code").startsWith(text.toUpper());
    return beginsOnlyOne ? 1 : recordNamed(offered, field, text);
}

} // namespace

void attachMasterData(DataView &grid, GridLookup &lookup, const MasterDataField &field)
{
    const QString searched = field.nameColumn + ";memory_code;" + field.codeColumn;
    RowStore &records =
        lookup.add({field.nameColumn, field.nameColumn, field.list, field.lastListColumn, searched});
    lookup.cb_cx->onClicked.extend([&lookup] { lookup.offerAll(); });
    lookup.onTaken.extend([&grid, &lookup, field](const QString &column, const QString &) {
        if (column == field.nameColumn)
            copyRecord(lookup.list(), lookup.list().currentRow(), grid, grid.currentRow(), field);
    });
    grid.onEnter.replace([&grid, &lookup, field, inherited = grid.onEnter.handler()] {
        if (grid.currentColumn() == field.nameColumn && lookup.isShown() &&
            lookup.list().nextHighlighted() == 0)
            lookup.list().highlightOnly(recordMeant(lookup.list(), field, grid.editText()));
        return inherited();
    });
    grid.onItemChanged.extend([&grid, &records, field](int row, const QString &column, const QString &text) {
        if (column != field.nameColumn)
            return DataView::ItemAnswer::Accept;
        if (const int record = recordNamed(records, field, text)) {
            copyRecord(records, record, grid, row, field);
            return DataView::ItemAnswer::RejectAndMoveOn; // the cell holds the name now, not the typed text
        }
        grid.setItem(row, field.codeColumn, {});
        return DataView::ItemAnswer::Accept;
    });
}
