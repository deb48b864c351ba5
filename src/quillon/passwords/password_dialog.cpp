#include "quillon/passwords/password_dialog.h"

#include "context/context.h"
#include "platform/db/server_action.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/group_box.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/util/string_functions.h"

#include <QTimer>

#include <algorithm>

PasswordDialog::PasswordDialog(const QString &form, const QString &user) : Window(Kind::Modal)
{
    setWindowTitle("口令修改");
    setOuterSize(1637, 1140);
    units::make<GroupBox>({14, 4, 1595, 824}, this);

    dw_pwdmodify = units::make<DataView>({37, 60, 1545, 732}, this, form);
    dw_pwdmodify->setBordered(false);
    dw_pwdmodify->setTransaction(&sqlca());
    dw_pwdmodify->setItem(dw_pwdmodify->insertRow(), "userid", user);
    // Enter moves on as Tab does, after the repeated password too: only 确定 changes the password.
    dw_pwdmodify->onEnter.replace([this] {
        dw_pwdmodify->pressKey(Qt::Key_Tab);
        return true;
    });

    units::make<Button>({658, 888, 370, 96}, this, "确定")->onClicked.replace([this] { ue_ok(); });
    units::make<Button>({1152, 888, 370, 96}, this, "取消")->onClicked.replace([this] {
        m_leaving = true;
        close();
        m_leaving = false;
    });
}

std::optional<PasswordDialog::Objection> PasswordDialog::objection() const
{
    const QString wanted = dw_pwdmodify->text(1, "pwd_new");
    const QString repeated = dw_pwdmodify->text(1, "pwd_repeat");
    // A password that cannot be read is no wrong one.
    const std::optional<bool> present = isPresentPassword(dw_pwdmodify->text(1, "pwd_old"));
    if (!present)
        return Objection{"无法核对原口令：" + sqlca().error().text, "pwd_old"};
    if (!*present)
        return Objection{"原口令不对，请重新输入!", "pwd_old"};
    if (f_str_isnull(wanted))
        return Objection{"新口令不得为空!", "pwd_new"};
    if (f_str_isnull(repeated))
        return Objection{"新口令不得为空!", "pwd_repeat"};
    if (wanted != repeated)
        return Objection{"两次新口令不一致，请重新输入!", "pwd_repeat"};
    return std::nullopt;
}

// The field that was refused waits with its text selected, so that typing replaces it.
void PasswordDialog::offerAgain(const QString &column)
{
    dw_pwdmodify->setFocus();
    dw_pwdmodify->setCurrentColumn(column);
    dw_pwdmodify->selectEditText(1, int(dw_pwdmodify->editText().size()));
}

void PasswordDialog::ue_ok()
{
    // A lost answer found out to have stored the password closes the dialog, and the click that found it out
    // goes no further. Going on after a refused entry would store a password other than the one on the
    // screen.
    if (m_foundStored || !dw_pwdmodify->acceptText())
        return;
    if (const std::optional<Objection> refused = objection()) {
        dialogs::message("提示:", refused->text);
        offerAgain(refused->column);
    } else if (!writePassword(dw_pwdmodify->text(1, "pwd_new"))) {
        failed();
    } else {
        // Found out later, a stored password ends the dialog as a confirmed one does.
        sqlca().takesPart(this, [dialog = QPointer(this)] {
            return [dialog](bool stored) {
                if (stored && dialog) {
                    dialog->passwordStored(dialog->dw_pwdmodify->text(1, "pwd_new"));
                    dialog->m_foundStored = true;
                    dialog->m_settled = true;
                    QTimer::singleShot(0, dialog, &Window::close);
                }
                return true;
            };
        });
        sqlca().commit().match(
            [this] {
                m_settled = true;
                passwordStored(dw_pwdmodify->text(1, "pwd_new"));
                dialogs::message("提示:", "口令修改成功，请牢记新口令!");
                close();
            },
            [this] { failed(); },
            [this] {
                m_settled = true;
                // Without a token the connection refuses everything until the rollback, and the change
                // could not be tried again.
                sqlca().rollback();
                unanswered_commit::tellNotKnown(sqlca());
                passwordNotKnown();
            });
    }
}

bool PasswordDialog::holdsTyping() const
{
    return dw_pwdmodify->hasPendingText() ||
           std::ranges::any_of(QStringList{"pwd_old", "pwd_new", "pwd_repeat"}, [&](const QString &column) {
               return !dw_pwdmodify->text(1, column).isEmpty();
           });
}

// 取消 leaves on purpose, and is told that nothing was stored rather than finding out at the next sign-in.
// Esc and the title bar's close ask first where passwords are typed: 是 changes the password as 确定 does,
// 否 leaves it as it was, and 取消, which Esc answers, goes back to the typing.
bool PasswordDialog::closeQuery()
{
    if (m_settled || !holdsTyping())
        return true;
    if (m_leaving) {
        dialogs::message("提示:", "口令没有修改");
        return true;
    }
    switch (dialogs::askToSave("提示:", "口令还没有修改，是否修改?")) {
    case dialogs::SaveChoice::Save:
        ue_ok();
        return m_settled;
    case dialogs::SaveChoice::Drop:
        return true;
    case dialogs::SaveChoice::Keep:
        break;
    }
    return false;
}

// A lost server, a wait on another session or a cut commit is named in our words, as the check of the old
// password names it; the server's own words of a refusal say nothing to the user.
void PasswordDialog::failed()
{
    const DbError error = sqlca().error();
    sqlca().rollback();
    const bool named =
        (error.isLostServer() || error.isHeldByAnother() || error.code < 0) && server_action::toBeTold(error);
    dialogs::message("提示:", named ? "口令修改失败!\n" + error.text : QString("口令修改失败!"),
                     dialogs::Icon::Stop);
}

#include "moc_password_dialog.cpp"
