#include "tabrel/login/w_logon.h"

#include "context/context.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/dialogs.h"
#include "quillon/passwords/operator_password.h"
#include "quillon/util/string_functions.h"
#include "tabrel/install/installation.h"
#include "tabrel/startup/boot_settings.h"

REGISTER_WINDOW(w_logon);

w_logon::w_logon() : LoginWindow("操作员登录", "d_logon")
{
    addKeyButtons();
    dw_logon->onItemChanged.extend(
        [this](int, const QString &column, const QString &text) { return checkEntry(column, text); });
    // Enter on the chosen operator moves on to the password, as it does from the account.
    dw_logon->typeenter.extend([this] {
        if (dw_logon->currentColumn() != "userid")
            return false;
        dw_logon->pressKey(Qt::Key_Tab);
        return true;
    });
    dw_logon->onButtonClicked.extend([this](const Hit &hit) {
        if (hit.object == "b_login1")
            signIn();
        else if (hit.object == "b_close")
            close();
    });
}

// They lie outside the window, and serve Enter, Esc, Alt+L and Alt+C.
void w_logon::addKeyButtons()
{
    auto *pb_logon = units::make<Button>({2514, 1304, 370, 100}, this, "登录&L");
    auto *pb_exit = units::make<Button>({2519, 1424, 370, 100}, this, "取消&C");
    pb_logon->setFocusPolicy(Qt::NoFocus);
    pb_exit->setFocusPolicy(Qt::NoFocus);
    pb_logon->onClicked.replace([this] { signIn(); });
    pb_exit->onClicked.replace([this] { close(); });
    setDefaultButton(pb_logon);
    setCancelButton(pb_exit);
}

void w_logon::opened()
{
    setScaleFactors();
    dw_logon->modify("t_1").text = context().gs_zt_mc;
    dw_logon->modify("t_hint").text += installation::initialOperatorPassword.value();
    dw_logon->insertRow();
    dw_logon->setItem(1, "jg", boot::read("jgprinter", "no"));
    dw_logon->setItem(1, "userid", boot::read("user"));
    dw_logon->setCurrentColumn("userpwd");
}

void w_logon::setScaleFactors()
{
    const auto quotient = [](const Decimal &a, const Decimal &b) { return a.dividedBy(b).value(); };
    const Element l_1 = *dw_logon->object("l_1");
    const Element l_2 = *dw_logon->object("l_2");
    const Decimal across = Decimal::fromUnits(2010, 3);
    const Decimal down = Decimal::fromUnits(2011, 3);

    Context &run = context();
    run.gd_x = quotient(l_1.x, across * 1000);
    run.gd_y = quotient(l_1.y, down * 1000);
    run.gd_x_ic = quotient(1, l_2.x);
    run.gd_y_ic = quotient(1, l_2.y);
    run.gd_pbtox = quotient(across, l_1.x);
    run.gd_pbtoy = quotient(down, l_1.y);
}

int w_logon::operatorRow(const QString &code) const
{
    return idwc_user().findValue("code_operator", code);
}

// An emptied field is empty, so that the sign-in asks for what is missing instead of using what was typed
// before.
DataView::ItemAnswer w_logon::checkEntry(const QString &column, const QString &text)
{
    if (f_str_isnull(text) || column != "userid" || operatorRow(text) > 0)
        return DataView::ItemAnswer::Accept;
    dialogs::message("错误", "您输入的用户号非法,请重新输入!");
    return DataView::ItemAnswer::RejectAndMoveOn;
}

bool w_logon::refuse(const QString &reason)
{
    dialogs::message("提示:", reason, dialogs::Icon::Stop);
    dw_logon->setFocus();
    return false;
}

bool w_logon::ue_logon()
{
    dw_logon->acceptText();
    const QString code = dw_logon->text(1, "userid");
    const QString password = dw_logon->text(1, "userpwd");
    if (f_str_isnull(code))
        return refuse("请输入的用户码!");
    if (f_str_isnull(password))
        return refuse("请输入的登录密码!");
    // The list that the window opened with says nothing of the server now: each try reads it afresh, so
    // that a server gone away since is told as such, the list has said so, and no try is counted.
    if (dw_logon->dropDownList("userid")->retrieve().failed()) {
        dw_logon->setFocus();
        return false;
    }
    const int row = operatorRow(code);
    if (row < 1) {
        dw_logon->setItem(1, "userid", {});
        return refuse("您输入的用户编码非法!");
    }
    // An operator whose password is empty, as sets of the older release keep them, signs in with the
    // initial password that the window shows, until he changes it.
    // One whose password is not set at all (null) has no way in that a password could be wrong for.
    const Value stored = idwc_user().item(row, "pwd");
    if (stored.isNull())
        return refuse("操作员“" + code +
                      "”没有设置密码，不能登录。请系统管理员为他设置密码，或把他的密码置为空，"
                      "他就可以用初始密码登录。");
    const QString expected =
        !stored.toText().isEmpty() ? stored.toText() : installation::initialOperatorPassword.value();
    if (isOperatorPassword(password, expected)) {
        hashClearPassword(idwc_user().text(row, "code_operator"), stored.toText(), password);
        admit(row);
        return true;
    }
    if (mayTryAgain()) {
        dialogs::message("提示", "您输入的密码不正确,请重新输入!");
        offerPasswordAgain();
    }
    return false;
}

// A password that was put into the table by hand, or the initial one of an empty password, is stored as a
// hash once it has been used. Should that fail, the next sign-in tries again.
void w_logon::hashClearPassword(const QString &code, const QString &stored, const QString &typed)
{
    if (secrets::isPasswordHash(stored))
        return;
    Transaction::Scope work(sqlca());
    sqlca().describeBookkeeping();
    // The password is the same either way; one whose commit is not known is found out before the next write.
    if (sqlca().execute("update bas_operators set pwd = ? where code_operator = ? and pwd = ?",
                        {secrets::hashPassword(typed), code, stored}))
        work.commit().match([] {}, [] {}, [] {});
}

void w_logon::admit(int row)
{
    Context &run = context();
    run.gs_userid = idwc_user().text(row, "code_operator");
    run.gs_username = idwc_user().text(row, "name_op");
    run.gs_roleid = idwc_user().text(row, "roleid");
    run.gs_jgprinter = dw_logon->text(1, "jg");
    boot::write("user", run.gs_userid);
    boot::write("jgprinter", run.gs_jgprinter);
}

// The source keeps no password: whoever connects through it passes one.
void w_logon::of_regpublic() const
{
    changeSource({"PWD"}, {{"UID", "dba"},
                           {"AutoStop", "Yes"},
                           {"Integrated", "NO"},
                           {"Compress", "NO"},
                           {"DisableMultiRowFetch", "NO"},
                           {"Debug", "NO"},
                           {"Driver", context().gs_path + "/dbodbc8.dll"}});
}

void w_logon::of_reglocal(const QString &as_dbfile) const
{
    changeSource({"CommLinks", "EngineName"}, {{"Start", context().gs_path + "/dbeng8.exe"},
                                               {"DatabaseFile", context().gs_database + '/' + as_dbfile}});
}

#include "moc_w_logon.cpp"
