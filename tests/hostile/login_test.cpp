// Hostile texts as accounts, operators, passwords and the names of account sets.

#include "support/login_test.h"

#include "hostile/hostile_fixture.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/passwords/w_pwdmodify.h"
#include "tabrel/account_sets/w_zt_edit.h"
#include "tabrel/install/installation.h"
#include "tabrel/login/w_logon.h"
#include "tabrel/login/w_pwdmodify_acc.h"
#include "tabrel/login/w_testuser_longin.h"
#include "tabrel/startup/f_regedit_odbc.h"

using namespace hostile;

namespace {

using HostileAccounts = LoginTest;
using HostileOperators = ShopTest;

// True when the window has let the user in. Otherwise it must have said so.
template <class Login>
bool signIn(ScriptedDialogs &dialogs, const QString &user, const QString &password)
{
    bool admitted = false;
    resultAfter<Login>([&](Login &window) {
        DataView &form = *window.dw_logon;
        ASSERT_TRUE(widgets::waitUntil([&] { return form.rowCount() == 1; }));
        form.setCurrentColumn("userid");
        pasteOver(&form, user);
        form.setCurrentColumn("userpwd");
        pasteOver(&form, password);
        widgets::press(Qt::Key_Return);
        admitted = !window.isOpen();
        window.close();
    });
    EXPECT_EQ(takeMessages(dialogs).isEmpty(), admitted);
    return admitted;
}

// Each text that the dialog takes as the new password then signs the user in.
template <class Dialog, class Login>
void changePasswords(ScriptedDialogs &dialogs, const QString &user, QString password)
{
    forEachText([&](const QString &text) {
        EXPECT_FALSE(signIn<Login>(dialogs, text, text));
        resultAfter<Dialog>([&](Dialog &dialog) {
            enter(dialogs, *dialog.dw_pwdmodify, "pwd_old", password);
            if (enter(dialogs, *dialog.dw_pwdmodify, QStringList{"pwd_new", "pwd_repeat"}, text).isEmpty()) {
                widgets::clickButton(&dialog, "取消");
                EXPECT_EQ(takeMessages(dialogs), QStringList{"口令没有修改"});
                return;
            }
            widgets::clickButton(&dialog, "确定");
            EXPECT_EQ(takeMessages(dialogs), QStringList{"口令修改成功，请牢记新口令!"});
            password = text;
        });
        EXPECT_TRUE(signIn<Login>(dialogs, user, password));
    });
}

TEST_F(HostileAccounts, LoginAndPassword)
{
    context().gs_account = CentralSchema::account;
    changePasswords<w_pwdmodify_acc, w_testuser_longin>(dialogs, CentralSchema::account,
                                                        CentralSchema::password);
}

TEST_F(HostileOperators, LoginAndPassword)
{
    run("update bas_operators set pwd = 'first'");
    changePasswords<w_pwdmodify, w_logon>(dialogs, "9999", "first");
}

// Making a set takes long, so this one is named with all the texts that it has room for.
TEST_F(HostileAccounts, NameOfAnAccountSet)
{
    context().gs_account = CentralSchema::account;
    ASSERT_TRUE(connectToCentralSchema());
    QString name;
    QString remark;
    resultAfter<w_zt_edit>([&](w_zt_edit &form) {
        // A set that shows as empty in the list could not be told from another.
        for (const QString blank : {"", "   ", "\u3000 \u00a0"}) {
            EXPECT_TRUE(blank.isEmpty() || enter(dialogs, *form.dw_zt, "zt_mc", blank));
            widgets::clickButton(&form, "确定");
            EXPECT_EQ(takeMessages(dialogs), QStringList{"请输入账套名称"});
        }
        for (const StrayCase &stray : strayCases()) {
            if (!stray.refusal.isEmpty()) {
                EXPECT_FALSE(enter(dialogs, *form.dw_zt, "zt_mc", stray.text)) << label(stray.text);
            }
        }
        for (const QString &text : texts()) {
            if (enter(dialogs, *form.dw_zt, QStringList{"zt_mc", "bz"}, text).isEmpty())
                continue;
            remark += text;
            if (remark.size() <= 100)
                name = remark;
        }
        // Its blanks at the ends go, as a customer's do.
        EXPECT_TRUE(enter(dialogs, *form.dw_zt, "zt_mc", " " + name + "\u3000") &&
                    enter(dialogs, *form.dw_zt, "bz", remark));
        widgets::clickButton(&form, "确定");
    });
    EXPECT_EQ(takeMessages(dialogs), QStringList{"创建完成"});
    EXPECT_EQ(central.rows("select zt_mc, bz from user_database_tbl"),
              (QList<ValueList>{{name.trimmed(), remark}}));
}

} // namespace
