// The rows of a search list: saving, counting and importing them.

#include "context/context.h"
#include "platform/files/store_import.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/lists/search_list.h"
#include "quillon/util/database_functions.h"

#include <QDir>
#include <QScopedValueRollback>

namespace {

constexpr int done = 0;
constexpr int notDone = 1;

int countRows(const RowStore &list, RowState state, Buffer buffer = Buffer::Primary)
{
    int count = 0;
    for (int row = 1; row <= list.rowCount(buffer); ++row)
        count += list.rowState(row, buffer) == state ? 1 : 0;
    return count;
}

std::optional<QString> askForImportFile()
{
    return dialogs::openFile({"导入文件选择",
                              QDir::homePath(),
                              {{"文本文件 (*.txt)", "*.txt"},
                               {"CSV文件(*.CSV)", "*.CSV *.csv"},
                               {"XML文件(*.XML)", "*.XML *.xml"},
                               {"DBase3文件(*.dbf)", "*.dbf"}},
                              "txt"});
}

} // namespace

SaveCode SearchList::saveChanges()
{
    // What a lost commit stored changes what is left to save.
    if (!sqlca().findOutLostCommit())
        return notDone;
    // Text that is still pending after this has been refused, which must not pass for nothing to save.
    if (of_delrows_allnew() == 0 && !hasPendingText())
        return done;
    if (!ue_save_pre() || !ue_setpk())
        return notDone;
    return commitChanges().match(
        [] {
            dialogs::message("提示", "保存成功!");
            return SaveCode(done);
        },
        // The list has told the database's refusal, or a commit found not stored, in the database's
        // words; that is no fault to report.
        [this] {
            if (lastError().code == 0)
                onSaveFailed();
            return SaveCode(notDone);
        },
        // The next step finds out.
        [] {
            unanswered_commit::tellNotKnown(sqlca());
            return SaveCode(notDone);
        });
}

void SearchList::reportFailedSave()
{
    dialogs::message("提示", failedSaveText("保存失败!请记录并报告现象,以便修正错误,谢谢!", "修改"),
                     dialogs::Icon::Stop);
}

CommitOutcome SearchList::commitChanges()
{
    const CommitOutcome outcome = save();
    // What the window's hooks have written.
    outcome.match([] {}, [] { sqlca().rollback(); }, [] { sqlca().rollback(); });
    return outcome;
}

SaveCode SearchList::offerToSave()
{
    if (of_isquerymode())
        return done;
    if (!of_checklastinput())
        return notDone;
    if (!hasChanges())
        return done;
    switch (dialogs::askToSave("提示", "数据修改过,保存吗?")) {
    case dialogs::SaveChoice::Save:
        return ue_save();
    case dialogs::SaveChoice::Drop:
        return done;
    case dialogs::SaveChoice::Keep:
        break;
    }
    return notDone;
}

// A refused text keeps the cursor: moving on would drop it.
DataView::ErrorAnswer SearchList::itemError(int, const QString &, const QString &)
{
    return m_quiet ? ErrorAnswer::RejectSilently : ErrorAnswer::RejectWithMessage;
}

bool SearchList::acceptQuietly()
{
    const QScopedValueRollback quiet(m_quiet, true);
    return acceptText();
}

bool SearchList::of_checklastinput()
{
    if (of_isquerymode() || acceptQuietly())
        return true;
    // The cursor has stayed in the cell, with the refused text; the box says why, as a Tab would have.
    const QString why = refusal();
    dialogs::message("提示", why.isEmpty() ? QString("你最后的录入非法!") : "你最后的录入非法!\n" + why);
    scrollToRow(currentRow());
    setFocus();
    return false;
}

int SearchList::of_delrows_allnew()
{
    const int rowInUse = acceptQuietly() ? 0 : currentRow();
    const RedrawLock lock(this);
    for (int row = rowCount(); row > 0; --row) {
        if (row != rowInUse && rowState(row) == RowState::New)
            deleteRow(row);
    }
    return changedCount() + rowCount(Buffer::Deleted);
}

int SearchList::of_getnewrowscount() const
{
    return countRows(*this, RowState::New) + countRows(*this, RowState::NewChanged);
}

void SearchList::of_setinit_allcol()
{
    const int row = currentRow();
    if (row < 1)
        return;
    for (int number = 1; number <= columnCount(); ++number) {
        const Value initial = column(number)->initial;
        const bool isUsable = initial.isNumber() ||
                              (initial.isText() && !QStringList{"!", "?", "null"}.contains(initial.toText()));
        setItem(row, number, isUsable ? initial : Value());
    }
    setRowState(row, RowState::Unchanged);
}

void SearchList::of_report()
{
    const int changed =
        countRows(*this, RowState::Changed) + countRows(*this, RowState::Changed, Buffer::Filtered);
    dialogs::message("报告:", QString("总共: %1 行;\n新增: %2 行;\n修改: %3 行;\n删除: %4 行.\n过滤: %5 行.")
                                  .arg(rowCount())
                                  .arg(of_getnewrowscount())
                                  .arg(changed)
                                  .arg(rowCount(Buffer::Deleted))
                                  .arg(rowCount(Buffer::Filtered)));
    setFocus();
}

bool SearchList::highlightCurrentRow()
{
    if (currentRow() > 0)
        highlightOnly(currentRow());
    return true;
}

void SearchList::importRows()
{
    if (const std::optional<QString> path = askForImportFile())
        files::importFile(*this, *path);
}

bool SearchList::of_importfile()
{
    const std::optional<QString> path = askForImportFile();
    if (!path)
        return false;
    if (files::importFile(*this, *path, {.lastRow = 99999, .lastField = 8, .firstColumn = 3}) > 0)
        return true;
    dialogs::message("提示", "文件为空或格式错误,请先编辑欲导入的文件.");
    return false;
}
