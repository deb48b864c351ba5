#include "tabrel/messaging/sms_editor.h"

#include "context/context.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/lists/dw_keysearch.h"
#include "tabrel/messaging/sms_gateway.h"

#include <QScopedValueRollback>

REGISTER_WINDOW(w_msg_temp_edit);
REGISTER_WINDOW(w_msg_user_edit);

SmsEditor::SmsEditor(const Layout &layout) : Window(Kind::Modal), m_staysOnNewRow(layout.staysOnNewRow)
{
    setWindowTitle("短信模板编辑");
    setIcon("AppIcon!");
    setOuterSize(layout.window.width(), layout.window.height());

    cb_2 = units::make<Button>(layout.cancel, this, "取消");
    cb_1 = units::make<Button>(layout.save, this, "保存(&S)");
    for (Button *button : {cb_1, cb_2})
        button->setFont(fonts::font("Arial", -9));
    dw_browse = units::make<dw_keysearch>(layout.list, this, layout.definition);
    dw_browse->setBordered(false);
    dw_browse->setScrollBars(false, false);
    dw_browse->setTransaction(&sqlca());
    dw_browse->raise();
    setTabSequence({dw_browse, cb_1, cb_2});
    setDefaultButton(cb_1);

    cb_1->onClicked.replace([this] { save(); });
    cb_2->onClicked.replace([this] { cancel(); });
    dw_browse->typeenter.replace([this] {
        dw_browse->pressKey(Qt::Key_Tab);
        return true;
    });
    // No sorting or row selection in a form of one row.
    dw_browse->onClicked.replace([this](const Hit &) { dw_browse->acceptText(); });
}

void SmsEditor::opened()
{
    if (const auto *list = parameter().get<dw_keysearch *>())
        idw_parm = *list;
    if (!idw_parm)
        return;
    const int row = idw_parm->currentRow();
    dw_browse->shareFrom(*idw_parm);
    dw_browse->scrollToRow(row);
}

// The opener's list writes, so that its own database-error handling reports a failure.
void SmsEditor::save()
{
    dw_browse->acceptText();
    const int row = dw_browse->currentRow();
    if (!idw_parm || row < 1)
        return;
    const RowState state = dw_browse->rowState(row);
    if (!dw_browse->ue_save_pre() || !dw_browse->acceptText())
        return;
    // A new row that was never typed into is no change, and the check above has dropped it.
    if (!idw_parm->hasChanges()) {
        dialogs::message("提示", "没有输入内容，没有保存。");
        cancel();
        return;
    }
    if (!mayWrite(dw_browse->currentRow()) || !idw_parm->write())
        return;
    const bool stored = sqlca().commit().match(
        [] { return true; },
        [] {
            sqlca().rollback();
            dialogs::message("提示", "保存失败：" + sqlca().error().text, dialogs::Icon::Stop);
            return false;
        },
        [] {
            unanswered_commit::tellNotKnown(sqlca());
            return false;
        });
    if (!stored)
        return;
    dialogs::message("提示", "保存成功");
    dw_browse->markSaved();
    if (m_staysOnNewRow && !m_leaving && state == RowState::NewChanged) {
        dw_browse->scrollToRow(idw_parm->insertRow());
        dw_browse->setFocus();
        return;
    }
    close();
}

void SmsEditor::cancel()
{
    dw_browse->discardPendingText();
    const int count = dw_browse->rowCount();
    for (int after = 0; after < count;) {
        const int row = dw_browse->nextChangedRow(after);
        if (row == 0)
            break;
        const RowState state = dw_browse->rowState(row);
        if (isNew(state)) {
            dw_browse->deleteRow(row);
            after = row - 1;
        } else {
            if (state == RowState::Changed)
                dw_browse->restoreRow(row);
            after = row;
        }
    }
    // A new row that was never typed into is no change, but the opener must not be left with it.
    for (int row = dw_browse->rowCount(); row > 0; --row) {
        if (dw_browse->rowState(row) == RowState::New)
            dw_browse->deleteRow(row);
    }
    ib_close = true;
    close();
}

// What was typed or changed; a new row that was never typed into is none.
bool SmsEditor::holdsTypedEdits() const
{
    if (dw_browse->hasPendingText())
        return true;
    for (int row = 1; row <= dw_browse->rowCount(); ++row) {
        const RowState state = dw_browse->rowState(row);
        if (state == RowState::Changed || state == RowState::NewChanged)
            return true;
    }
    return false;
}

// 取消 drops the edits on purpose; Esc and the title bar's close ask first.
bool SmsEditor::closeQuery()
{
    if (ib_close)
        return true;
    switch (holdsTypedEdits() ? dialogs::askToSave("提示", "数据已修改，是否需要保存")
                              : dialogs::SaveChoice::Drop) {
    case dialogs::SaveChoice::Save:
        events::post(this, [this] {
            const QScopedValueRollback leaving(m_leaving, true);
            save();
        });
        break;
    case dialogs::SaveChoice::Drop:
        events::post(this, [this] { cancel(); });
        break;
    case dialogs::SaveChoice::Keep:
        break;
    }
    return false;
}

w_msg_temp_edit::w_msg_temp_edit()
    : SmsEditor({.definition = "d_msg_temp_edit",
                 .window = {2089, 676},
                 .list = {41, 40, 1920, 260},
                 .save = {1111, 384, 384, 100},
                 .cancel = {1541, 384, 384, 100},
                 .staysOnNewRow = true})
{}

w_msg_user_edit::w_msg_user_edit()
    : SmsEditor({.definition = "d_msg_user",
                 .window = {2089, 892},
                 .list = {41, 40, 1920, 488},
                 .save = {1152, 636, 384, 100},
                 .cancel = {1582, 636, 384, 100},
                 .staysOnNewRow = false})
{}

bool w_msg_user_edit::mayWrite(int row)
{
    const bool writesPassword = dw_browse->isItemChanged(row, "pwd") && !dw_browse->item(row, "pwd").isNull();
    if (!writesPassword || !sms::passwordKey.value().isEmpty())
        return true;
    dialogs::message("提示",
                     "没有设置保护短信平台密码的密钥（设置文件 tabrel.conf 中 [sms] 的 password_key），"
                     "密码无法保存。",
                     dialogs::Icon::Stop);
    return false;
}

#include "moc_sms_editor.cpp"
