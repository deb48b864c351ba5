/*
 * Builds the shared login form and runs the sign-in around two methods that a derived class
 * supplies. A click on pb_1 reaches signIn, which closes the window with successResult only once
 * ue_logon has agreed; otherwise the window stays open unless mayTryAgain has closed it.
 */
#include "tabrel/login/login_window.h"

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "quillon/lists/dw_keysearch.h"
#include "tabrel/login/login_look.h"

namespace {

constexpr QSize windowSize(1966, 1192);
constexpr int allowedTries = 3;

} // namespace

LoginWindow::LoginWindow(const QString &title, const QString &form) : Window(Kind::Modal)
{
    setWindowTitle(title);
    setTitleBarVisible(false);
    setDefaultResult("N");
    units::resize(this, windowSize.width(), windowSize.height());

    // The form fills the whole window, so the buttons are made after it to lie on top.
    dw_logon = units::make<dw_keysearch>({{}, windowSize}, this, form);
    dw_logon->ib_sort = false;
    dw_logon->setBordered(false);
    dw_logon->setScrollBars(false, false);
    dw_logon->setKeysChangeRow(false);
    dw_logon->setTransaction(&sqlca());
    dw_logon->onEditChanged.extend([this](auto &&...) { events::post(dw_logon, "ue_ddkeysrch"); });
    dw_logon->onWheel.replace([](int) { return true; });

    using Role = LoginButton::Role;
    pb_1 = units::make<LoginButton>({338, 920, 400, 140}, this, Role::LeadsOn, "登录", "login.jpg");
    pb_2 = units::make<LoginButton>({769, 920, 400, 140}, this, Role::Other, "取消", "cancel.jpg");
    pb_1->onClicked.replace([this] { signIn(); });
    pb_2->onClicked.replace([this] { close(); });
    // The connection comes from the installation's settings, which a user cannot change here.
    b_config = units::make<LoginButton>({1200, 920, 400, 140}, this, Role::Other, "连接参数",
                                        "icon:preferences-system-network");
    b_config->setEnabled(false);
    b_config->setToolTip("连接参数由程序文件夹中的 tabrel.conf 给出");
}

void LoginWindow::signIn()
{
    if (ue_logon())
        closeWith(successResult());
}

void LoginWindow::offerPasswordAgain()
{
    // The column changes first, so that the length read below is that of the password.
    dw_logon->setCurrentColumn("userpwd");
    dw_logon->setFocus();
    dw_logon->selectEditText(1, int(dw_logon->editText().size()));
}

bool LoginWindow::mayTryAgain()
{
    // Counts 1 and 2 give true, 3 ends it. Nothing resets the count, and the message names three
    // tries itself, so it must change together with allowedTries.
    if (++ii_times < allowedTries)
        return true;
    dialogs::message("警告", "您已试过三次非法的登录密码,系统即将退出 !", dialogs::Icon::Stop);
    close();
    return false;
}

void LoginWindow::paintEvent(QPaintEvent *)
{
    login_look::paintBackground(*this);
}

#include "moc_login_window.cpp"
