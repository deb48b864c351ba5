// A store's current row and highlighted rows.

#include "platform/data/row_store.h"
#include "platform/data/store_state.h"

#include <algorithm>

int RowStore::currentRow() const
{
    return d->currentRow;
}

bool RowStore::setCurrentRow(int row)
{
    // A row that does not exist is refused before anything changes. Asking for the row that is
    // already current succeeds without a notification.
    if (!d->slot(row))
        return false;
    if (row == d->currentRow)
        return true;
    // This reference keeps the state alive through the calls below, even if a listener destroys
    // the store.
    const std::shared_ptr<StoreState> state = d;
    state->currentRow = row;
    state->currentId = state->rowId(row);
    state->focusPending = true;
    state->notify({Change::Kind::Current, row});
    state->raisePendingFocus();
    return true;
}

bool RowStore::scrollToRow(int row)
{
    return setCurrentRow(row);
}

void RowStore::highlight(int row, bool on)
{
    if (row != 0 && !d->slot(row))
        return;
    if (on) {
        // Row 0 stands for the whole list: with five rows it runs from 1 to 5, while row 3 runs
        // over 3 alone.
        for (int each = row ? row : 1; each <= (row ? row : rowCount()); ++each)
            d->highlighted.insert(rowId(each));
    } else if (row) {
        d->highlighted.remove(rowId(row));
    } else {
        d->highlighted.clear();
    }
    d->notify({Change::Kind::Highlight, row});
}

void RowStore::highlightOnly(int row)
{
    d->highlighted.clear();
    if (d->slot(row))
        d->highlighted.insert(rowId(row));
    d->notify({Change::Kind::Highlight});
}

bool RowStore::isHighlighted(int row) const
{
    return d->highlighted.contains(rowId(row));
}

int RowStore::nextHighlighted(int after) const
{
    if (d->highlighted.size() == 1) {
        const int row = rowOfId(*d->highlighted.cbegin());
        return row > after ? row : 0;
    }
    // Rows count from 1, so starting at index after tests the row behind it first: after 3 comes
    // row 4.
    for (int row = std::max(after, 0); row < rowCount() && !d->highlighted.isEmpty(); ++row) {
        if (isHighlighted(row + 1))
            return row + 1;
    }
    return 0;
}
