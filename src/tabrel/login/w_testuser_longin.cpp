#include "tabrel/login/w_testuser_longin.h"

#include "context/context.h"
#include "platform/core/paths.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/util/string_functions.h"
#include "tabrel/install/installation.h"
#include "tabrel/login/damage_check.h"
#include "tabrel/login/remembered_password.h"
#include "tabrel/startup/boot_settings.h"
#include "tabrel/startup/f_regedit_odbc.h"

REGISTER_WINDOW(w_testuser_longin);

namespace {

void reportNoConnection()
{
    dialogs::message("提示", "连接数据库失败");
}

// Versions compare as text. Nothing when the published version cannot be read.
std::optional<bool> isNewerVersionPublished()
{
    const SingleRow published = sqlca().selectRow("select ver_no from ver_tbl");
    if (published.failed())
        return std::nullopt;
    return published[0].toText() > boot::read("ver_no", "1.00");
}

} // namespace

w_testuser_longin::w_testuser_longin() : LoginWindow("账号登录", "d_logon_aliyun")
{
    st_1 = units::make<Label>({46, 600, 1874, 80}, this, "正在连接阿里云接数据库......");
    st_1->setAlignment(Qt::AlignHCenter);
    st_1->setTextColor(colors::rgb(0x6b, 0x75, 0x82));
    dw_logon->modify("t_1").text = context().gs_volue;
    dw_logon->typeenter.extend([this] {
        if (dw_logon->currentColumn() == "userid" || dw_logon->currentColumn() == "remb_flag")
            dw_logon->pressKey(Qt::Key_Tab);
        else
            signIn();
        return true;
    });
}

// Connecting can take seconds, so it waits until the user has something to look at.
void w_testuser_longin::paintEvent(QPaintEvent *event)
{
    LoginWindow::paintEvent(event);
    if (!std::exchange(m_painted, true))
        events::post(this, "ue_postopen");
}

void w_testuser_longin::ue_postopen()
{
    if (!connectToCentralSchema())
        return reportNoConnection();
    // The accounts are read from it: after a crash it is checked first.
    if (!damage_check::admitCentral()) {
        close();
        return;
    }
    st_1->hide(); // the fields take its place
    const std::optional<bool> newer = isNewerVersionPublished();
    // The sign-in can go on without it, but not as if this version were known to be the newest.
    if (!newer)
        dialogs::message("提示", "无法读取最新版本号，这次没有检查是否有新版本：\n" + sqlca().error().text);
    if (!newer.value_or(false))
        return fillForm();
    dialogs::message("提示", "发现新版本,开始升级");
    desktop::start(paths::resolve("autoupdate.exe"));
    close();
}

void w_testuser_longin::fillForm()
{
    dw_logon->insertRow();
    const QString account = boot::read("aly_acc");
    dw_logon->setItem(1, "userid", account);
    m_remembered = remembered_password::of(account);
    if (boot::read("memb_pwd", "0") == "1") {
        dw_logon->setItem(1, "userpwd", m_remembered.value_or(""));
        dw_logon->setItem(1, "remb_flag", 1);
    }
    // On the first start no account is known yet, and typing begins with it.
    dw_logon->setCurrentColumn(f_str_isnull(dw_logon->text(1, "userid")) ? "userid" : "userpwd");
}

bool w_testuser_longin::ue_logon()
{
    if (dw_logon->rowCount() == 0) {
        reportNoConnection();
        return false;
    }
    dw_logon->acceptText();
    const QString account = dw_logon->text(1, "userid");
    // An empty account or password is a try like any other.
    const QString password = trimSpaces(dw_logon->text(1, "userpwd"));
    // The password filled in from the settings is the program's, not the user's: refused, it is forgotten and
    // costs no try.
    const bool remembered =
        m_remembered && password == trimSpaces(*m_remembered) && account == boot::read("aly_acc");
    m_remembered.reset();
    RowStore dw_user("d_user_check", &sqlca());
    const int matches =
        dw_user.retrieve({account, installation::storedAccountPassword(password)}).countOrFailure();
    // The database's failure is no wrong password, and the user may try again once it is mended.
    if (matches < 0) {
        dialogs::message("提示", dw_user.lastError().text);
        return false;
    }
    if (matches == 0 && remembered) {
        remembered_password::forget();
        dw_logon->setItem(1, "userpwd", "");
        dw_logon->setItem(1, "remb_flag", 0);
        dialogs::message("提示", "记住的密码已不能登录，已经清除，请重新输入密码!");
        offerPasswordAgain();
        return false;
    }
    if (matches == 0) {
        dialogs::message("提示", "账号或密码错误!");
        if (mayTryAgain())
            offerPasswordAgain();
        return false;
    }
    remembered_password::keep(account, dw_logon->integer(1, "remb_flag") == 1 ? std::optional(password)
                                                                              : std::nullopt);
    context().gs_account = account;
    return true;
}

QString w_testuser_longin::successResult() const
{
    return context().gs_account;
}

#include "moc_w_testuser_longin.cpp"
