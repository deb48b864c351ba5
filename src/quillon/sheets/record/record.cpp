/*
 * Moves, copies, saves and drops single rows of a RowStore, steering by the row's state. Both
 * forms of save() take their result from the state before the write. The one with an owner first
 * registers a callback for a commit whose answer is lost, and askToSave() ends in discard() when
 * the edits are dropped.
 */
#include "quillon/sheets/record/record.h"

#include "platform/data/unanswered_save.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"

namespace record {
namespace {

int rowAfter(const RowStore &rows, Step step)
{
    switch (step) {
    case Step::First:
        return 1;
    case Step::Prior:
        return rows.currentRow() - 1;
    case Step::Next:
        return rows.currentRow() + 1;
    case Step::Last:
        break;
    }
    return rows.rowCount();
}

// What save() gives once the rows are stored: whether the current row was new and edited.
int storedAs(const RowStore &rows)
{
    return rows.rowState(rows.currentRow()) == RowState::NewChanged ? savedNew : savedStored;
}

} // namespace

void move(RowStore &rows, Step step)
{
    // A current row means that there is at least one, so the clamp's bounds hold. Prior on row 1
    // asks for 0 and stays on 1; Next on the last row stays there.
    if (rows.currentRow() > 0)
        rows.scrollToRow(std::clamp(rowAfter(rows, step), 1, rows.rowCount()));
}

void discard(RowStore &rows, int row)
{
    if (isNew(rows.rowState(row)))
        rows.deleteRow(row);
    else
        rows.restoreRow(row);
}

int appendCopy(RowStore &rows)
{
    const int source = rows.currentRow();
    if (!rows.copyRows(source, source, rows))
        return 0;
    // The copy is appended last, so the row count is its number.
    const int copy = rows.rowCount();
    rows.scrollToRow(copy);
    return copy;
}

int save(RowStore &rows)
{
    const int asStored = storedAs(rows);
    return rows.save().match([&] { return asStored; }, [] { return notSaved; },
                             [&] {
                                 unanswered_commit::tellNotKnown(*rows.transaction());
                                 return notKnown;
                             });
}

int save(RowStore &rows, const QObject &owner, const std::function<void(int result)> &foundStored)
{
    const int asStored = storedAs(rows);
    // Registered before the write, since the answer can be lost during it. The result is captured
    // by value because the callback can run after this function has returned.
    onceFoundStored(owner, {&rows}, [foundStored, asStored] { foundStored(asStored); });
    return save(rows);
}

void onceFoundStored(const QObject &owner, const QList<RowStore *> &rows, std::function<void()> road)
{
    // The first store's transaction stands for the whole list; without one, `road` is dropped.
    Transaction *db = rows.isEmpty() ? nullptr : rows.first()->transaction();
    if (!db)
        return;
    // The parts are settled in the order in which they joined: the rows first.
    for (RowStore *each : rows)
        unanswered_save::takesPartAsUsual(*each);
    unanswered_commit::onceFoundStored(*db, owner, std::move(road));
}

void forgetTakenBackEdits(RowStore &rows, int row)
{
    const RowState state = rows.rowState(row);
    if (state != RowState::Changed && state != RowState::NewChanged)
        return;
    const int columns = int(rows.definition().columns.size());
    // One column that is still changed keeps the whole row marked as edited.
    for (int column = 1; column <= columns; ++column) {
        if (rows.isItemChanged(row, column))
            return;
    }
    rows.setRowState(row, state == RowState::Changed ? RowState::Unchanged : RowState::New);
}

int askToSave(DataView &form, const std::function<bool()> &save, bool &dropping)
{
    // Text still being typed must reach the row before its state is read.
    form.acceptText();
    const int row = form.currentRow();
    const RowState state = form.rowState(row);
    if (row < 1 || state == RowState::Unchanged)
        return goOn;
    if (state != RowState::New) {
        const dialogs::SaveChoice answer = dialogs::askToSave("提示", "数据已修改，是否需要保存");
        if (answer != dialogs::SaveChoice::Drop)
            return answer == dialogs::SaveChoice::Save && save() ? goOn : stay;
    }
    if (isNew(state))
        dropping = true;
    discard(form, row);
    // `state` was read before the discard, so it still tells a new row from a stored one.
    return isNew(state) ? droppedNewRow : goOn;
}

} // namespace record
