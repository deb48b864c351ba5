#include "quillon/sheets/record/record.h"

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

} // namespace

void move(RowStore &rows, Step step)
{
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
    const int copy = rows.rowCount();
    rows.scrollToRow(copy);
    return copy;
}

int save(RowStore &rows)
{
    const bool wasNew = rows.rowState(rows.currentRow()) == RowState::NewChanged;
    return rows.save().match([&] { return wasNew ? savedNew : savedStored; }, [] { return notSaved; },
                             [&] {
                                 unanswered_commit::tellNotKnown(*rows.transaction());
                                 return notKnown;
                             });
}

int askToSave(DataView &form, const std::function<bool()> &save, bool &dropping)
{
    form.acceptText();
    const int row = form.currentRow();
    const RowState state = form.rowState(row);
    if (row < 1 || state == RowState::Unchanged)
        return goOn;
    if (state != RowState::New) {
        const dialogs::Answer answer = dialogs::message(
            "提示", "数据已修改，是否需要保存", dialogs::Icon::Question, dialogs::Buttons::YesNoCancel);
        if (answer != dialogs::Answer::No)
            return answer == dialogs::Answer::Yes && save() ? goOn : stay;
    }
    if (isNew(state))
        dropping = true;
    discard(form, row);
    return isNew(state) ? droppedNewRow : goOn;
}

} // namespace record
