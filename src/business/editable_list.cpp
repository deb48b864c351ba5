#include "business/editable_list.h"

#include "business/list_support.h"
#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"

#include <algorithm>

EditableList::EditableList(const Description &description) : m_description(description)
{
    business::setUpList(*this);
    tv_browse->hide();
    setTabSequence({dw_browse});
    il_bill_xh = description.kind;
    dw_browse->setDefinition(description.definition);

    dw_browse->ue_rowdelete.replace([this] { deleteHighlightedRows(); });
    dw_browse->ue_setpk.replace([this] { return completeRows(); });
    dw_browse->typeenter.replace([this] {
        moveOn();
        return true;
    });
    dw_browse->onItemChanged.extend([this](int row, const QString &column, const QString &text) {
        if (column == m_description.nameColumn)
            business::followName(*dw_browse, row, dw_browse->text(row, column), text);
        return DataView::ItemAnswer::Accept;
    });
    // Asked first, a refused entry tells the user why. These would only say that it is invalid.
    for (Event<SaveCode()> *event : {&dw_browse->ue_save, &dw_browse->ue_beforeclose}) {
        event->replace([this, inherited = event->handler()] {
            return dw_browse->acceptText() ? inherited() : SaveCode(1);
        });
    }
    business::highlightCurrentRow(*dw_browse);
}

void EditableList::reload()
{
    dw_browse->tag = is_funcname;
    // Otherwise the question at closing would save for a role that may not.
    dw_browse->modifyDefinition().readOnly = ids_method.findValue("method", "ue_save") < 1;
    dw_browse->retrieve();
}

void EditableList::ue_refresh()
{
    if (dw_browse->ue_beforeclose() != 0)
        return;
    dw_browse->retrieveListsAgain();
    reload();
}

void EditableList::ue_restoreformat()
{
    if (dw_browse->ue_beforeclose() != 0)
        return;
    // The list is shown in the layout that is stored, also once the next step has found out what became
    // of a layout whose answer was lost, when a read that met the lost server has left it empty.
    const auto showStoredLayout = [this](bool) {
        wf_loadsetting(il_bill_xh);
        reload();
    };
    unanswered_commit::onceFoundOut(sqlca(), *this, showStoredLayout);
    w_onedw_parent::ue_restoreformat();
    if (!sqlca().hasPendingWrites())
        sqlca().rollback(); // ends a transaction that a refused layout never began, with what joined it
    showStoredLayout(true);
}

bool EditableList::closeQuery()
{
    return dw_browse->ue_beforeclose() == 0 && w_onedw_parent::closeQuery();
}

void EditableList::ue_rowappend()
{
    if (!dw_browse->acceptText())
        return;
    const int row = dw_browse->insertRow();
    dw_browse->scrollToRow(row);
    dw_browse->highlightOnly(row);
    dw_browse->setCurrentColumn(dw_browse->tabColumns(row).value(0));
    dw_browse->setFocus();
}

// Enter acts as Tab, and at the end of a filled new row begins the next one.
void EditableList::moveOn()
{
    if (!dw_browse->acceptText())
        return;
    const int row = dw_browse->currentRow();
    const QStringList columns = dw_browse->tabColumns(row);
    if (row < dw_browse->rowCount() || !columns.endsWith(dw_browse->currentColumn()))
        dw_browse->pressKey(Qt::Key_Tab);
    else if (dw_browse->rowState(row) == RowState::NewChanged)
        ue_rowappend();
}

// The rows are deleted through a copy, so that edits in other rows are neither saved unchecked nor lost, and
// a refused delete leaves the list as it was.
void EditableList::deleteHighlightedRows()
{
    if (dw_browse->nextHighlighted() == 0) {
        dialogs::message("提示", "请先选择要删除的行");
        return;
    }
    if (!dialogs::confirm("提示", dw_browse->deletionQuestion()))
        return;

    RowStore copy;
    copy.cloneFrom(*dw_browse);
    copy.setTransaction(&sqlca());
    QList<int> rows;
    for (int row = copy.rowCount(); row > 0; --row) {
        if (dw_browse->isHighlighted(row)) {
            rows << row;
            copy.deleteRow(row);
        } else if (copy.rowState(row) != RowState::Unchanged) {
            copy.discardRows(row, row);
        }
    }
    QList<quint64> ids;
    for (const int row : std::as_const(rows))
        ids << dw_browse->rowId(row);
    // Once found out, a deletion whose answer was lost leaves the list as one that was answered; until then
    // its rows are off the screen, to come back as they stood where it is found not made.
    unanswered_commit::onceFoundOut(sqlca(), *this, [this, ids](bool stored) {
        if (stored)
            dropDeletedRows(ids);
        else
            dw_browse->putBack({ids.begin(), ids.end()});
    });
    sqlca().describeWrite("删除");
    copy.save().match([&] { dropDeletedRows(ids); },
                      [&] { dialogs::message("提示", "删除失败\n" + copy.lastError().text); },
                      [&] {
                          takeOffUntilKnown(rows);
                          unanswered_commit::tellNotKnown(sqlca());
                      });
}

// Held as deleted, the rows go with no DELETE of the list's own: whatever would save the list finds out
// first, and the rows are then dropped or put back.
void EditableList::takeOffUntilKnown(const QList<int> &rowsDescending)
{
    for (const int row : rowsDescending) {
        if (row == dw_browse->currentRow())
            dw_browse->discardPendingText();
        dw_browse->deleteRow(row);
    }
}

void EditableList::dropDeletedRows(const QList<quint64> &ids)
{
    for (const quint64 id : ids) {
        if (const int row = dw_browse->rowOfId(id); row > 0) {
            if (row == dw_browse->currentRow())
                dw_browse->discardPendingText();
            dw_browse->discardRows(row, row);
        }
        for (int deleted = dw_browse->rowCount(Buffer::Deleted); deleted > 0; --deleted) {
            if (dw_browse->rowId(deleted, Buffer::Deleted) == id)
                dw_browse->discardRows(deleted, deleted, Buffer::Deleted);
        }
    }
    dw_browse->ue_afterdelete();
}

bool EditableList::completeRows()
{
    RowStore &list = *dw_browse;
    for (int row = list.nextChangedRow(0); row > 0; row = list.nextChangedRow(row)) {
        for (const QString &column : m_description.required)
            business::trimEnds(list, row, column);
        const auto isFilled = [&](const QString &column) {
            return dw_browse->of_checknullvalue(row, column) == 1;
        };
        if (!std::ranges::all_of(m_description.required, isFilled)) {
            list.scrollToRow(row);
            return false;
        }
    }
    business::fillMemoryCodes(list, m_description.nameColumn);
    return true;
}

void EditableList::ue_import()
{
    if (dw_browse->acceptText())
        w_onedw_parent::ue_import();
}

void EditableList::ue_export()
{
    if (dw_browse->acceptText())
        w_onedw_parent::ue_export();
}

void EditableList::ue_setcolumn()
{
    if (dw_browse->acceptText())
        w_onedw_parent::ue_setcolumn();
}

void EditableList::ue_afterimport()
{
    dw_browse->scrollToRow(dw_browse->rowCount());
    dialogs::message("提示", "导入完成，请核对后保存");
}

void EditableList::ue_preprint()
{
    business::fillPrintCopy(*this);
}

void EditableList::ue_printpreview()
{
    business::previewPrintCopy(*this);
}

#include "moc_editable_list.cpp"
