#include "platform/data/store_state.h"

#include "platform/data/row_filter.h"
#include "platform/data/row_sorter.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

// Taken for every change that is told; mostly a grid and its form, which need no allocation.
using Members = QVarLengthArray<std::shared_ptr<StoreState>, 4>;

Members membersOf(const SharedRows &rows)
{
    Members members;
    for (StoreState *member : rows.members)
        members.append(member->shared_from_this());
    return members;
}

// The common filter and sort may name what only the store that set them has, such as a computed field.
void applyInAnyMember(StoreState &first, const std::function<bool(const RowSource &)> &apply)
{
    if (!apply(first.live)) {
        for (const StoreState *member : first.shared->members) {
            if (member != &first && apply(member->live))
                break;
        }
    }
}

} // namespace

StoreState::StoreState(RowStore *owner) : store(owner)
{
    join(std::make_shared<SharedRows>());
}

const Definition &StoreState::settled()
{
    if (std::exchange(settledRevision, layoutRevision) != layoutRevision)
        grid.settle(definition);
    return definition;
}

const Definition &StoreState::markedLines()
{
    if (std::exchange(markedRevision, layoutRevision) != layoutRevision)
        definition.markMultiLineColumns();
    return definition;
}

int StoreState::columnNumber(const ColumnRef &column) const
{
    const int number = column.name.isEmpty() ? column.number : columnNamed(column.name);
    return isColumn(number) ? number : 0;
}

// The program asks for the same few names by the thousand, mostly by the same text where it lies, so the
// number found is kept by where the name's text lies. What is kept is taken only while the layout is the
// same and the column still has that name.
int StoreState::columnNamed(QAnyStringView name) const
{
    if (std::exchange(nameHintRevision, layoutRevision) != layoutRevision)
        nameHints.fill({});
    NameHint &hint = nameHints[(quintptr(name.data()) >> 3 ^ quintptr(name.size())) % nameHints.size()];
    if (hint.text == name.data() && hint.size == name.size() && isColumn(hint.number) &&
        definition.columns[size_t(hint.number - 1)].isNamed(name))
        return hint.number;
    const int number = definition.columnNumber(name);
    if (number)
        hint = {name.data(), name.size(), number};
    return number;
}

void StoreState::redefine(std::optional<Definition> newDefinition, GridSettler newGrid, SharedRows newRows)
{
    defined = newDefinition.has_value();
    definition = std::move(newDefinition).value_or(Definition());
    grid = std::move(newGrid);
    layoutRevision = nextSerial();
    settled();
    lists.clear();
    shown.setPageStarts({});
    shown.setCurrentPage(0);
    newRows.members.clear();
    join(std::make_shared<SharedRows>(std::move(newRows)));
}

// The revision moves on after the notification too, since modify() has its change made only then.
void StoreState::layoutChanged()
{
    layoutRevision = nextSerial();
    notify({Change::Kind::Layout});
    layoutRevision = nextSerial();
}

std::optional<Slot> StoreState::slot(int row, Buffer buffer) const
{
    const SlotList &list = rows().buffer(buffer);
    return row >= 1 && size_t(row) <= list.size() ? std::optional(list[size_t(row - 1)]) : std::nullopt;
}

quint64 StoreState::rowId(int row) const
{
    const std::optional<Slot> found = slot(row);
    return found ? rows().id(*found) : 0;
}

int StoreState::rowOfId(quint64 id) const
{
    if (id == 0)
        return 0;
    if (rowId(currentRow) == id)
        return currentRow;
    const RowSet &set = rows();
    const SlotList &list = set.buffer(Buffer::Primary);
    const auto found = std::ranges::find_if(list, [&](Slot candidate) { return set.id(candidate) == id; });
    return found == list.end() ? 0 : int(found - list.begin()) + 1;
}

int StoreState::insertPosition(int before) const
{
    return before >= 1 && before <= rowCount() ? before - 1 : rowCount();
}

void StoreState::join(std::shared_ptr<SharedRows> newRows)
{
    leave();
    shared = std::move(newRows);
    shared->members.push_back(this);
    borrowed = shared->members.size() > 1;
    sharingRevision = nextSerial();
    highlighted.clear();
}

void StoreState::leave()
{
    if (shared)
        std::erase(shared->members, this);
}

void StoreState::filterRows()
{
    RowSet &set = rows();
    if (shared->filter.isEmpty()) {
        set.show(std::vector<quint8>(set.slotCount(), true));
        return;
    }
    applyInAnyMember(*this, [&](const RowSource &source) {
        const auto condition = Expression::compile(shared->filter, source, shared->filterBindings);
        if (condition)
            set.show(matchingRows(*condition, source, set.slotCount()));
        return condition.has_value();
    });
}

void StoreState::sortRows()
{
    if (shared->sort.isEmpty())
        return;
    applyInAnyMember(*this, [&](const RowSource &source) {
        const auto keys = compileSort(shared->sort, source);
        if (keys)
            rows().reorder(sortedRows(source, *keys));
        return keys.has_value();
    });
}

void StoreState::replaceRows(RowSet newRows)
{
    rows() = std::move(newRows);
    shared->readWith.reset();
    shared->unread = false;
    sortRows();
    filterRows();
    for (StoreState *member : shared->members)
        member->highlighted.clear();
}

// All stores are brought into step before the first one hears of it, and all have heard before the
// first row-focus handler runs.
void StoreState::broadcast(const Change &change, int nearRow)
{
    const std::shared_ptr<SharedRows> common = shared;
    const Members members = membersOf(*common);
    for (const auto &member : members)
        member->followRows(nearRow);
    for (const auto &member : members) {
        if (member->shared == common)
            member->notify(change);
    }
    for (const auto &member : members)
        member->raisePendingFocus();
}

void StoreState::notify(const Change &change)
{
    if (store)
        store->storeChanged(change);
}

void StoreState::followRows(int nearRow)
{
    const int row = rowOfId(currentId);
    currentRow = row ? row : std::min(nearRow, rowCount());
    if (std::exchange(currentId, rowId(currentRow)) != rowId(currentRow))
        focusPending = true;
}

void StoreState::raisePendingFocus()
{
    if (focusHeld > 0)
        return;
    if (std::exchange(focusPending, false) && store)
        store->onRowFocusChanged(currentRow);
}

void StoreState::fillLists()
{
    for (const auto &member : membersOf(*shared)) {
        if (member->store)
            member->lists.autoRetrieve();
    }
}

bool StoreState::acceptAllInput()
{
    const bool accepted = std::ranges::all_of(membersOf(*shared), [](const auto &member) {
        return !member->store || member->store->acceptPendingInput();
    });
    return accepted && store && defined;
}

void StoreState::reportError(DbError failure)
{
    error = failure;
    if (store)
        store->onDatabaseError(failure);
}
