// Saving and deleting the document window's current document.

#include "context/context.h"
#include "platform/core/ini.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/document/document_writer.h"
#include "quillon/sheets/document/w_mainchild_base.h"
#include "quillon/sheets/numbering/numbering.h"
#include "quillon/sheets/record/record.h"
#include "quillon/util/database_functions.h"

#include <QScopeGuard>

namespace {

ValueList currentValues(const RowStore &rows)
{
    ValueList values;
    for (int column = 1; column <= rows.columnCount(); ++column)
        values << rows.item(rows.currentRow(), column);
    return values;
}

void setCurrentValues(RowStore &rows, const ValueList &values)
{
    for (int column = 1; column <= values.size(); ++column)
        rows.setItem(rows.currentRow(), column, values[column - 1]);
}

bool isAsRead(const RowStore &rows, int row)
{
    for (int column = 1; column <= rows.columnCount(); ++column) {
        if (!(rows.item(row, column) == rows.originalItem(row, column)))
            return false;
    }
    return true;
}

bool isAsOffered(const RowStore &rows, int row, const QList<Value> &offered)
{
    for (int column = 1; column <= rows.columnCount(); ++column) {
        if (column > offered.size() || !(rows.item(row, column) == offered[column - 1]))
            return false;
    }
    return true;
}

} // namespace

DocumentWriter w_mainchild_base::writer()
{
    return {*dw_main, *dw_detail, {is_rel_id, is_rel_no}};
}

int w_mainchild_base::ue_save()
{
    if (wf_accepttext() != 1)
        return -1;
    if (!sqlca().findOutLostCommit())
        return -1;
    if (dw_main->changedCount() == 0 && dw_detail->changedCount() == 0)
        return 1;
    numbering.forgetRules();
    const auto rulesOfThisSave = qScopeGuard([this] { numbering.forgetRules(); });
    countLinesAsEntry();
    if (!dw_main->ue_save_pre() || !dw_detail->ue_save_pre())
        return -1;

    {
        // A rollback gives back the number, codes and key that the attempt has written into the head.
        auto giveBack = qScopeGuard([this, before = currentValues(*dw_main)] {
            sqlca().rollback();
            setCurrentValues(*dw_main, before);
        });
        // The layout is asked once the save has begun to write, so that the read is one of its transaction.
        if (!dw_foot->ue_save_pre() || !linesFollowStoredLayout())
            return -1;
        m_saveFailure = {};
        if (wf_save() < 1) {
            tellFailedSave("保存失败", "单据", m_saveFailure.code != 0 ? m_saveFailure : sqlca().error());
            return -1;
        }
        giveBack.dismiss();
    }
    afterSave(true);
    return 1;
}

// What follows a save that went through. The box that finds out a lost commit says so itself, and names
// what else the save stored as this one would.
void w_mainchild_base::afterSave(bool tell)
{
    ue_donotedit();
    const QStringList added = addedBySave();
    if (tell)
        dialogs::message("提示", (QStringList{"保存成功"} + added).join('\n'));
    else
        unanswered_commit::tellAlso(added);
    ue_aftersave();
}

// A new head in which nothing was entered would be dropped, and the lines entered under it lost.
void w_mainchild_base::countLinesAsEntry()
{
    const int row = dw_main->currentRow();
    if (dw_main->rowState(row) == RowState::New &&
        (dw_detail->changedCount() > 0 || dw_detail->hasPendingText()))
        dw_main->setRowState(row, RowState::NewChanged);
}

bool w_mainchild_base::completeHead()
{
    switch (numbering.complete(*dw_main, is_rel_no)) {
    case DocumentNumbering::Completion::Done:
        return true;
    case DocumentNumbering::Completion::Refused:
        return false;
    case DocumentNumbering::Completion::Failed:
        break;
    }
    const DbError error = sqlca().error();
    reportFailedSave(error.code != 0 ? error : DbError{DbError::general, "单据编号规则异常"});
    return false;
}

void w_mainchild_base::reportFailedSave(const DbError &error)
{
    dw_main->onDatabaseError(error);
    if (error.isLostServer())
        tellFailedSave("保存失败", "单据", error);
    else
        dialogs::message("提示", "保存失败");
}

int w_mainchild_base::wf_save()
{
    const int row = dw_main->currentRow();
    if (row < 1)
        return 1;
    const bool isNewDocument = isNew(dw_main->rowState(row));
    const auto noteSaved = [this](bool newDocument) {
        ib_updatemaxvalue = newDocument;
        ib_addrow = ib_updatemaxvalue && !ib_closewin;
    };
    // A save whose commit is found out later to have gone through goes on as one that was answered.
    record::onceFoundStored(*this, {dw_main, dw_detail}, [this, noteSaved, isNewDocument] {
        noteSaved(isNewDocument);
        afterSave(false);
    });
    DocumentWriter saving = writer();
    const bool saved = saving.save();
    m_saveFailure = saving.error();
    noteSaved(saved && isNewDocument);
    if (!saved)
        return -1;
    return isNewDocument ? 1 : 2;
}

void w_mainchild_base::ue_aftersave()
{
    wf_setbuttons();
}

void w_mainchild_base::wf_aftersave(const QString &as_tbl, const QString &as_first_char, const QString &as_bm)
{
    if (!ib_updatemaxvalue)
        return;
    Transaction::Scope work(sqlca());
    sqlca().describeBookkeeping();
    if (!numbering::noteUsed(as_tbl, as_first_char, as_bm)) {
        dw_main->onDatabaseError(DbError(sqlca().error()));
        return;
    }
    // The document is stored: a series that stays behind does no harm, as proposals pass over taken codes,
    // and one whose commit is not known is found out quietly before the next write.
    work.commit().match([] {}, [] {}, [] {});
}

QString w_mainchild_base::wf_get_cpno(const QString &as_cp_mc, const QString &as_cp_gg,
                                      const QString &as_cp_unit, int is_new) const
{
    return numbering.productCode(as_cp_mc, as_cp_gg, as_cp_unit, is_new == 1);
}

int w_mainchild_base::wf_asksave(DataView &adw_dw)
{
    countLinesAsEntry();
    // 修改 marks the head as changed before anything is, and 新增 fills in its defaults: a note left as it
    // was read or offered holds nothing to save.
    const int row = dw_main->currentRow();
    const RowState state = row > 0 ? dw_main->rowState(row) : RowState::Unchanged;
    if (row > 0 && !dw_main->hasPendingText() && !dw_foot->hasPendingText() && !dw_detail->holdsEdits()) {
        if (state == RowState::Changed && isAsRead(*dw_main, row))
            dw_main->setRowState(row, RowState::Unchanged);
        else if (state == RowState::NewChanged && isAsOffered(*dw_main, row, m_offeredHead))
            dw_main->setRowState(row, RowState::New);
    }
    const auto save = [this] { return ue_save() == 1; };
    return record::askToSave(adw_dw, save, ib_close);
}

void w_mainchild_base::ue_rowdelete()
{
    const int row = dw_main->currentRow();
    if (row < 1)
        return;
    if (!mayDelete(row)) {
        dialogs::message("提示", "不能删除他人制作的单据");
        return;
    }
    if (!dialogs::confirm("提示", "确定要删除" + dw_main->text(row, is_rel_no) + "吗？")) {
        if (!ib_allowedit) // reading the lines again would drop the edits
            wf_set_relation(row);
        return;
    }
    // Putting the note back on the screen reads its lines again, which leaves the connection's error behind.
    if (DocumentWriter deletion = writer(); !deletion.remove())
        tellFailedSave("删除失败", "单据", deletion.error());
    showCurrentDocument();
}

bool w_mainchild_base::mayDelete(int row) const
{
    const Value creator = dw_main->item(row, "op_create");
    return ini::read("config.ini", "boot", "person_notdel", "no") != "yes" || creator.isNull() ||
           creator.toText() == context().gs_userid;
}
