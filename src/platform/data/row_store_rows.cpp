// Inserting, deleting, reading and changing a store's rows.

#include "platform/data/column_values.h"
#include "platform/data/row_store.h"
#include "platform/data/store_state.h"
#include "platform/expr/format.h"

#include <algorithm>

namespace {

QString displayFormat(const Element &element, const Value &value)
{
    // The edit mask stands in for a missing format, but not for text values, which then go out
    // with the element's empty format.
    const bool maskedValue = element.edit.kind == EditStyle::Kind::Mask && !value.isText();
    return element.format.isEmpty() && maskedValue ? element.edit.mask : element.format;
}

} // namespace

int RowStore::rowCount(Buffer buffer) const
{
    return d->rowCount(buffer);
}

int RowStore::changedCount() const
{
    const RowSet &rows = d->rows();
    return int(std::ranges::count_if(rows.live(), [&](Slot slot) { return isChanged(rows.state(slot)); }));
}

bool RowStore::hasChanges() const
{
    // A deletion alone is a change to save, even when no remaining row was edited.
    return rowCount(Buffer::Deleted) > 0 || changedCount() > 0;
}

int RowStore::insertRow(int before)
{
    const std::shared_ptr<StoreState> state = d;
    state->fillLists();
    // The state can outlive its store, so both are looked at once the lists are filled. 0 tells
    // the caller that no row was inserted.
    if (!state->store || !state->defined)
        return 0;
    ValueList values;
    for (const Column &column : state->definition.columns)
        values << column_values::initial(column);
    const int position = state->insertPosition(before);
    state->rows().insert(position, values, RowState::New);
    state->broadcast({Change::Kind::Inserted, position + 1});
    // Positions count from 0 and rows from 1: a row inserted at position 2 is row 3.
    return position + 1;
}

// Holds may be nested: focusHeld counts them, and each remembers the id of the row that was
// current when it began.
RowStore::FocusHold::FocusHold(RowStore &store) : m_state(store.d), m_from(store.d->currentId)
{
    ++store.d->focusHeld;
}

RowStore::FocusHold::~FocusHold()
{
    const std::shared_ptr<StoreState> state = m_state.lock();
    // The state is held weakly, so a store that goes before the hold leaves nothing to do. With
    // two holds open, the first to end only lowers the count to 1, and the second goes on to the
    // pending focus.
    if (!state || --state->focusHeld > 0)
        return;
    // The comparison is by id, as row numbers shift when rows are inserted or removed. A focus
    // that left a row and came back to it counts as not moved.
    if (state->currentId == m_from)
        state->focusPending = false;
    state->raisePendingFocus();
}

bool RowStore::deleteRow(int row)
{
    if (!d->slot(row))
        return false;
    // The focus is noted before the first deletion and kept through the next ones: after deleting
    // row 4 and then another, it is still the one from before row 4 went. restoreFocus needs it as
    // it was, so this must come before the removal. Once the deleted buffer is empty again, the
    // next deletion notes a new one.
    if (d->rowCount(Buffer::Deleted) == 0 || !d->beforeDeletion)
        d->beforeDeletion = StoreState::Focus{d->currentId, d->highlighted};
    d->rows().remove(row - 1);
    d->broadcast({Change::Kind::Removed, row}, row);
    return true;
}

bool RowStore::discardRows(int first, int last, Buffer buffer)
{
    if (last < first || !d->slot(first, buffer) || !d->slot(last, buffer))
        return false;
    // The buffer takes a start from 0 and a count: rows 3 to 5 become start 2, count 3.
    d->rows().discard(buffer, first - 1, last - first + 1);
    // Only the primary buffer holds the rows that listeners number, so elsewhere a change of state
    // is enough. A change names one row, so several rows removed at once are told as a reordering.
    if (buffer != Buffer::Primary)
        d->broadcast({Change::Kind::State});
    else
        d->broadcast({first == last ? Change::Kind::Removed : Change::Kind::Reordered, first}, first);
    return true;
}

int RowStore::undeleteRow(int deletedRow, int before)
{
    if (!d->slot(deletedRow, Buffer::Deleted))
        return 0;
    // Here the caller chooses the place, whereas putBack returns rows to where they stood. The
    // focus from before the deletion is not restored either.
    const int position = d->insertPosition(before);
    d->rows().undelete(deletedRow - 1, position);
    d->broadcast({Change::Kind::Inserted, position + 1});
    return position + 1;
}

void RowStore::clear()
{
    // The rows are replaced by an empty set of the same width instead of being deleted one by one,
    // so a later write has no deletions to send for them. Unlike forgetRows, this does not mark
    // the store as unread.
    d->replaceRows(RowSet(columnCount()));
    d->broadcast({Change::Kind::Reset});
}

bool RowStore::copyRows(int first, int last, RowStore &target, int before, Buffer from) const
{
    if (last < first || !d->slot(first, from) || !d->slot(last, from) ||
        target.columnCount() != columnCount())
        return false;
    // All values are gathered before the first insertion. One refused value thus leaves the target
    // untouched, and a store copied into itself does not shift the rows still being read.
    std::vector<ValueList> copies;
    for (int row = first; row <= last; ++row) {
        ValueList &values = copies.emplace_back();
        for (int number = 1; number <= columnCount(); ++number) {
            // Columns are matched by number, not by name, and each value must be accepted by the
            // target's column.
            const auto value = column_values::accepted(*target.column(number), item(row, number, from));
            if (!value)
                return false;
            values << *value;
        }
    }

    const std::shared_ptr<StoreState> state = target.d;
    state->fillLists();
    const int start = state->insertPosition(before);
    int position = start;
    for (const ValueList &values : copies)
        state->rows().insert(position++, values, RowState::NewChanged);
    state->broadcast({first == last ? Change::Kind::Inserted : Change::Kind::Reordered, start + 1});
    return true;
}

quint64 RowStore::rowId(int row, Buffer buffer) const
{
    if (buffer == Buffer::Primary)
        return d->rowId(row);
    const std::optional<Slot> found = d->slot(row, buffer);
    return found ? d->rows().id(*found) : 0;
}

int RowStore::rowOfId(quint64 id) const
{
    return d->rowOfId(id);
}

Value RowStore::item(int row, const ColumnRef &column, Buffer buffer) const
{
    const std::optional<Slot> slot = d->slot(row, buffer);
    // A column comes before a computed field of the same name. A row that does not exist gives an
    // empty value.
    if (const int number = d->columnNumber(column))
        return slot ? d->rows().value(*slot, number - 1) : Value();
    // A total has a value even in an empty list, so the row is not checked here.
    const std::optional<int> field = d->shown.findField(column.name.toString().toLower());
    // Fields are worked out for the primary buffer alone, and a missing row is passed as 0.
    return field && buffer == Buffer::Primary ? d->shown.field(*field, slot ? row : 0) : Value();
}

Value RowStore::originalItem(int row, const ColumnRef &column, Buffer buffer) const
{
    const std::optional<Slot> slot = d->slot(row, buffer);
    const int number = d->columnNumber(column);
    return slot && number ? d->rows().original(*slot, number - 1) : Value();
}

QString RowStore::displayText(int row, const QString &name) const
{
    const Element *element = d->definition.element(name);
    // Elements other than columns and computed fields show their fixed text, whatever the row.
    if (element && element->kind != Element::Kind::Column && element->kind != Element::Kind::Computed)
        return element->text;
    // An element without a column is looked up by its own name, which is how a computed field is
    // found. A name without an element is tried as it stands.
    const Value value = item(row, element && !element->column.isEmpty() ? element->column : name);
    if (!element)
        return formatValue(value, {});
    // This must stay ahead of the list and the format, which would show the value itself. A value
    // of six characters gives six stars.
    if (element->edit.password)
        return QString(value.toText().size(), '*');
    // The text from a drop-down list wins over the format, which serves only values that the list
    // has no text for.
    if (const std::optional<Value> display = d->lists.display(*element, value))
        return display->toText();
    return formatValue(value, displayFormat(*element, value));
}

QHash<QString, QList<Value>> RowStore::valuesByShownText(const QString &name) const
{
    const Element *element = d->definition.element(name);
    return element ? d->lists.valuesByShownText(*element) : QHash<QString, QList<Value>>();
}

bool RowStore::setItem(int row, const ColumnRef &column, const Value &value)
{
    const std::optional<Slot> slot = d->slot(row);
    const int number = d->columnNumber(column);
    const auto accepted =
        slot && number ? column_values::accepted(*this->column(number), value) : std::nullopt;
    // A missing row, an unknown column and a refused value end alike: nothing is edited and nobody
    // is notified.
    if (!accepted)
        return false;
    d->rows().edit(*slot, number - 1, *accepted);
    d->broadcast({Change::Kind::Item, row, number});
    return true;
}

RowState RowStore::rowState(int row, Buffer buffer) const
{
    const std::optional<Slot> slot = d->slot(row, buffer);
    return slot ? d->rows().state(*slot) : RowState::Unchanged;
}

bool RowStore::setRowState(int row, RowState state)
{
    const std::optional<Slot> slot = d->slot(row);
    if (!slot)
        return false;
    // A new row set to Unchanged becomes New, because RowWriter chooses between insert and update
    // by isNew. Without that mark, a later edit would be sent as an update of a row that the table
    // does not hold.
    d->rows().setState(*slot, state == RowState::Unchanged && isNew(rowState(row)) ? RowState::New : state);
    d->broadcast({Change::Kind::State, row});
    return true;
}

bool RowStore::isItemChanged(int row, const ColumnRef &column) const
{
    const std::optional<Slot> slot = d->slot(row);
    const int number = d->columnNumber(column);
    return slot && number && d->rows().differs(*slot, number - 1);
}

bool RowStore::restoreRow(int row)
{
    const std::optional<Slot> slot = d->slot(row);
    if (!slot)
        return false;
    d->rows().restore(*slot);
    d->broadcast({Change::Kind::Item, row});
    return true;
}

int RowStore::nextChangedRow(int after, Buffer buffer) const
{
    // Passing each result back as after visits every changed row once, until 0 ends the walk.
    // Start with 0.
    for (int row = std::max(after, 0); row < rowCount(buffer); ++row) {
        if (isChanged(rowState(row + 1, buffer)))
            return row + 1;
    }
    return 0;
}

RowStore *RowStore::dropDownList(const QString &column) const
{
    const Element *element = d->definition.element(column);
    return element ? d->lists.find(*element) : nullptr;
}

void RowStore::retrieveListsAgain()
{
    const std::shared_ptr<StoreState> state = d;
    state->lists.retrieveAgain();
}

std::unique_ptr<RowStore> RowStore::createDropDownList() const
{
    return std::make_unique<RowStore>();
}
