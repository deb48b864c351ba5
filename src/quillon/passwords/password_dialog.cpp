#include "quillon/passwords/password_dialog.h"

#include "context/context.h"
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
    dw_pwdmodify->onEnter.replace([this] {
        dw_pwdmodify->pressKey(Qt::Key_Tab);
        return true;
    });

    // Cancel comes first in the tab order: Enter after the last entry moves there, so a second Enter
    // does not store a password that was not confirmed with a click.
    units::make<Button>({1152, 888, 370, 96}, this, "取消")->onClicked.replace([this] { close(); });
    units::make<Button>({658, 888, 370, 96}, this, "确定")->onClicked.replace([this] { ue_ok(); });
}

std::optional<QString> PasswordDialog::objection() const
{
    const QString wanted = dw_pwdmodify->text(1, "pwd_new");
    const QString repeated = dw_pwdmodify->text(1, "pwd_repeat");
    // A password that cannot be read is no wrong one.
    const std::optional<bool> present = isPresentPassword(dw_pwdmodify->text(1, "pwd_old"));
    if (!present)
        return "无法核对原口令：" + sqlca().error().text;
    if (!*present)
        return "原口令不对，请重新输入!";
    if (f_str_isnull(wanted) || f_str_isnull(repeated))
        return "新口令不得为空!";
    if (wanted != repeated)
        return "两次新口令不一致，请重新输入!";
    return std::nullopt;
}

void PasswordDialog::ue_ok()
{
    // A lost answer found out to have stored the password closes the dialog, and the click that found it out
    // goes no further. Going on after a refused entry would store a password other than the one on the
    // screen.
    if (m_foundStored || !dw_pwdmodify->acceptText())
        return;
    if (const std::optional<QString> text = objection()) {
        dialogs::message("提示:", *text);
        dw_pwdmodify->setFocus();
    } else if (!writePassword(dw_pwdmodify->text(1, "pwd_new"))) {
        failed();
    } else {
        // Found out later, a stored password ends the dialog as a confirmed one does.
        sqlca().takesPart(this, [dialog = QPointer(this)] {
            return [dialog](bool stored) {
                if (stored && dialog) {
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
            });
    }
}

// Enter after the last entry rests on 取消, so a user who leaves with typed passwords is told that they
// were not stored, rather than finding out at the next sign-in.
bool PasswordDialog::closeQuery()
{
    const bool typed =
        dw_pwdmodify->hasPendingText() ||
        std::ranges::any_of(QStringList{"pwd_old", "pwd_new", "pwd_repeat"},
                            [&](const QString &column) { return !dw_pwdmodify->text(1, column).isEmpty(); });
    if (typed && !m_settled)
        dialogs::message("提示:", "口令没有修改");
    return true;
}

void PasswordDialog::failed()
{
    sqlca().rollback();
    dialogs::message("提示:", "口令修改失败!", dialogs::Icon::Stop);
}

#include "moc_password_dialog.cpp"
