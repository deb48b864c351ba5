/*
 * Drives the sign-in window and the password dialog with clicks and keystrokes, and checks the
 * window's result, the messages shown, the saved settings and the central database. A sign-in ends
 * with the account's name, or with "N" when it is cancelled or given up. Settings outlast a
 * window, so a second sign-in within a test sees what the first one remembered. Tests that change
 * the password sign in first and afterwards prove by further sign-ins which password holds.
 */
#include "platform/ui/controls/label.h"
#include "quillon/lists/dw_keysearch.h"
#include "support/login_test.h"
#include "support/lost_password_change.h"
#include "support/password_keys.h"
#include "support/views.h"
#include "tabrel/install/installation.h"
#include "tabrel/login/w_pwdmodify_acc.h"
#include "tabrel/login/w_testuser_longin.h"
#include "tabrel/startup/boot_settings.h"

#include <QScopeGuard>

#include <openssl/evp.h>

using namespace widgets;

namespace {

class AccountLogin : public LoginTest
{
protected:
    // Waits for the window's single row before acting, since clicks and typing need its fields. If
    // the row does not come, the assertion leaves the lambda and the action is not run.
    static QString login(const std::function<void(w_testuser_longin &)> &action)
    {
        return resultAfter<w_testuser_longin>([&](w_testuser_longin &window) {
            ASSERT_TRUE(waitUntil([&] { return window.dw_logon->rowCount() == 1; }));
            action(window);
        });
    }

    // Clicking the account first gives the same starting point whichever field was current. The
    // first line break moves on to the password, the second one submits the try.
    static void enter(w_testuser_longin &window, const QString &account, const QString &password)
    {
        views::click(*window.dw_logon, 1, "userid");
        retype(account + '\n');
        retype(password + '\n');
    }
};

TEST_F(AccountLogin, remembersThePasswordOnlyWhenAskedAndNeverReadably)
{
    const QString password = "my own secret";
    central.run("update user_tbl set pwd = ?", {installation::storedAccountPassword(password)});
    // The spaces around the password are typed on purpose: it is accepted without them, while the
    // spaces inside it count.
    EXPECT_EQ(login([&](auto &window) {
                  EXPECT_EQ(window.dw_logon->currentColumn(), "userid");
                  views::click(*window.dw_logon, 1, "remb_flag");
                  enter(window, "admin", "  " + password + ' ');
              }),
              "admin");
    EXPECT_EQ(context().gs_account, "admin");
    EXPECT_EQ(sqlca().database(), central.name());
    EXPECT_FALSE(paths::readFile(folder.path("config.ini"))->contains("secret"));

    // With the password remembered the window starts in its field, and the button alone signs in.
    // Unticking the box beforehand must also remove what was stored.
    EXPECT_EQ(login([](auto &window) {
                  EXPECT_EQ(window.dw_logon->currentColumn(), "userpwd");
                  screenshot(&window, "account_login");
                  views::click(*window.dw_logon, 1, "remb_flag");
                  clickButton(&window, "登录");
              }),
              "admin");
    // Read in order: the flag is 0, the password is empty and the account is still admin.
    // Forgetting the password keeps the name.
    EXPECT_EQ(boot::read("memb_pwd") + boot::read("pwd") + boot::read("aly_acc"), "0admin");
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// Empty fields are not refused beforehand: they are tries like any other.
TEST_F(AccountLogin, theThirdFailureEndsIt)
{
    using Try = std::pair<QString, QString>;
    // "6 83" is refused although 683 is right, so inner spaces are not dropped. A lone backspace
    // leaves its field empty.
    const QList<Try> runs[] = {{{"admin", "684"}, {"' or ''='", "683"}, {"admin", "6 83"}},
                               {{"admin", "\b"}, {"\b", "683"}, {"\b", "  "}}};
    for (const QList<Try> &tries : runs) {
        EXPECT_EQ(login([&](auto &window) {
                      for (const auto &[account, password] : tries) {
                          // Checked before each try, so the window must survive the first and
                          // second refusal; the result "N" then shows that the third one closed
                          // it.
                          EXPECT_TRUE(window.isOpen());
                          enter(window, account, password);
                      }
                  }),
                  "N");
        EXPECT_EQ(dialogs.takeTexts(), QStringList(3, "账号或密码错误!")
                                           << "您已试过三次非法的登录密码,系统即将退出 !");
        // Failed tries leave no account behind, neither in the running program nor in the
        // settings.
        EXPECT_EQ(context().gs_account + boot::read("aly_acc"), "");
    }
}

// The refused password is selected, so that the one typed next replaces it.
TEST_F(AccountLogin, aRetypedPasswordReplacesTheRefusedOne)
{
    EXPECT_EQ(login([](auto &window) {
                  enter(window, "admin", "684");
                  EXPECT_EQ(window.dw_logon->currentColumn(), "userpwd");
                  EXPECT_EQ(window.dw_logon->selectedEditText(), "684");
                  type("683\n");
              }),
              "admin");
    // A single refusal proves the replacement: digits added to the old 684 would have been refused
    // a second time.
    EXPECT_EQ(dialogs.texts(), QStringList{"账号或密码错误!"});
}

TEST_F(AccountLogin, withoutAServerItSaysSoOnceAndCanBeCancelled)
{
    // A path in the test's own folder where no socket exists makes the connection fail at once,
    // without a network.
    ASSERT_TRUE(installation::server.set(folder.path("no_socket")));
    EXPECT_EQ(resultAfter<w_testuser_longin>([&](auto &window) {
                  // Here the failure message is the sign to go on, so the test opens the window
                  // itself instead of using login(), which waits for a row.
                  EXPECT_TRUE(waitUntil([&] { return !dialogs.messages.isEmpty(); }));
                  screenshot(&window, "account_login_unconnected");
                  type("683\t");
                  // Typing and leaving the field must not add a second message; pressing the
                  // button tries again and brings exactly one more.
                  EXPECT_EQ(dialogs.takeTexts(), QStringList{"连接数据库失败"});
                  clickButton(&window, "登录");
                  EXPECT_EQ(dialogs.takeTexts(), QStringList{"连接数据库失败"});
                  press(Qt::Key_Escape);
              }),
              "N");
}

TEST_F(AccountLogin, onlyAVersionThatSortsLaterStartsTheUpdater)
{
    boot::write("ver_no", "1.9");
    // Versions are compared as text. "1.10" sorts before "1.9" because 1 is less than 9 in the
    // third place, and a null version is not later either. "1.91" further down does sort after
    // "1.9".
    for (const Value &published : {Value("1.9"), Value("1.10"), Value()}) {
        central.run("update ver_tbl set ver_no = ?", {published});
        EXPECT_EQ(login([](auto &window) { clickButton(&window, "取消"); }), "N");
    }
    EXPECT_TRUE(desktop.started.isEmpty());

    central.run("update ver_tbl set ver_no = '1.91'");
    // Opened without any action: the window has to close by itself once the updater is started.
    EXPECT_EQ(windows::open("w_testuser_longin").result.text(), "N");
    EXPECT_EQ(dialogs.texts(), QStringList{"发现新版本,开始升级"});
    EXPECT_EQ(desktop.started, QList<QStringList>{{folder.path("autoupdate.exe")}});

    // A version that cannot be read is told, and the sign-in goes on without taking this one for the newest.
    dialogs.takeTexts();
    // Renaming the table makes only the version query fail. It is put back before the assertions,
    // so a failure there cannot leave it away.
    central.run("rename table ver_tbl to ver_tbl_away");
    EXPECT_EQ(login([](auto &window) { clickButton(&window, "取消"); }), "N");
    central.run("rename table ver_tbl_away to ver_tbl");
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith("无法读取最新版本号，这次没有检查是否有新版本：\n"))
        << qPrintable(dialogs.texts()[0]);
    // Still the one start from the later version above; the failed query added none.
    EXPECT_EQ(desktop.started.size(), 1);
}

TEST_F(AccountLogin, aChangedPasswordIsTheOnlyOneThatWorks)
{
    login([](auto &window) { enter(window, "admin", "683"); });
    resultAfter<w_pwdmodify_acc>([&](auto &window) {
        // Pressed with nothing typed, so an empty old password is refused like a wrong one.
        clickButton(&window, "确定");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"原口令不对，请重新输入!"});
        type(" 683 \n Next \n Next ");
        screenshot(&window, "account_password");
        clickButton(&window, "确定");
    });
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"口令修改成功，请牢记新口令!"});
    // Case counts: "683" and "next" are refused, and "Next" succeeds on the third and last try.
    // The spaces typed around it in the dialog were not stored.
    EXPECT_EQ(login([](auto &window) {
                  for (const char *password : {"683", "next", "Next"})
                      enter(window, "admin", password);
              }),
              "admin");
    EXPECT_EQ(dialogs.texts(), QStringList(2, "账号或密码错误!"));
}

// The remembered password follows a change; one that the server refuses, as after a change made elsewhere,
// is forgotten without costing a try.
TEST_F(AccountLogin, enterInThePasswordDialogMovesOnAndLeavingWithTypingAsks)
{
    login([](auto &window) { enter(window, "admin", "683"); });
    // The shared check gets a way to open the dialog and a way to read the stored password
    // directly from the database, so it can tell a real change from a mere message.
    checkPasswordKeys<w_pwdmodify_acc>(
        dialogs, [] { windows::open(std::make_unique<w_pwdmodify_acc>()); },
        [this] { return central.value("select pwd from user_tbl where user_no = 'admin'").toText(); });
}

TEST_F(AccountLogin, aRememberedPasswordFollowsItsChange)
{
    login([](auto &window) {
        views::click(*window.dw_logon, 1, "remb_flag");
        enter(window, "admin", "683");
    });
    resultAfter<w_pwdmodify_acc>([](auto &window) {
        type("683\nnew\nnew");
        clickButton(&window, "确定");
    });
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"口令修改成功，请牢记新口令!"});
    // No password is typed, so this succeeds only if the change also replaced the remembered one.
    EXPECT_EQ(login([](auto &window) { clickButton(&window, "登录"); }), "admin");
    EXPECT_EQ(dialogs.takeTexts(), QStringList());

    // Changed behind the program's back, so the settings now hold a password that the server
    // refuses.
    central.run("update user_tbl set pwd = ?", {installation::storedAccountPassword("elsewhere")});
    EXPECT_EQ(login([](auto &window) {
                  clickButton(&window, "登录");
                  EXPECT_EQ(boot::read("memb_pwd") + boot::read("pwd"), "0");
                  EXPECT_EQ(window.dw_logon->text(1, "userpwd"), "");
                  // Two wrong tries are made before the right one. Had the refusal of the
                  // remembered password counted, the empty try would have been the third and
                  // closed the window.
                  enter(window, "admin", "x");
                  enter(window, "admin", "\b");
                  enter(window, "admin", "elsewhere");
              }),
              "admin");
    EXPECT_EQ(dialogs.texts(), (QStringList{"记住的密码已不能登录，已经清除，请重新输入密码!",
                                            "账号或密码错误!", "账号或密码错误!"}));
}

TEST_F(AccountLogin, aChangeWhoseAnswerIsLostTellsThePasswordThatSignsIn)
{
    CommitCutter network;
    for (const LostPasswordChange &change : lostPasswordChanges()) {
        SCOPED_TRACE(change.told.join('|').toStdString());
        // Each round starts from 683 again, since the one before may have left the new password
        // stored.
        central.run("update user_tbl set pwd = ?", {installation::storedAccountPassword("683")});
        login([](auto &window) { enter(window, "admin", "683"); });
        changeLosingTheAnswer<w_pwdmodify_acc>(network, change, "683\nnew\nnew");
        EXPECT_EQ(dialogs.takeTexts(), change.told);
        EXPECT_EQ(login([&](auto &window) {
                      // The password that should no longer work goes first and the valid one
                      // second. Exactly one refusal followed by a sign-in therefore proves which
                      // of the two the database holds.
                      enter(window, "admin", change.stored ? "683" : "new");
                      enter(window, "admin", change.stored ? "new" : "683");
                  }),
                  "admin");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"账号或密码错误!"});
    }
}

// An installation made before the central schema kept tokens gets their table at the sign-in, where the
// database user may create it; where it may not, the sign-in goes on, and a lost answer stays not known.
TEST_F(AccountLogin, theSignInMakesTheCentralTableOfTokensWhereItMay)
{
    central.run("drop table commit_token");
    CommitCutter network;
    const LostPasswordChange answerLost = lostPasswordChanges().first();
    login([](auto &window) { enter(window, "admin", "683"); });
    resultAfter<w_pwdmodify_acc>([&](auto &window) {
        type("683\nnew\nnew");
        // Set just before the button is pressed, so that the cut hits the commit of this change
        // and not an earlier one.
        network.cutNextSave(answerLost.lost);
        clickButton(&window, "确定");
        clickButton(&window, "取消");
    });
    const QStringList notKnown = dialogs.takeTexts();
    ASSERT_EQ(notKnown.size(), 1);
    EXPECT_TRUE(notKnown[0].startsWith("提交时与数据库的连接中断，请核对数据是否已经保存。"))
        << notKnown[0].toStdString();

    central.run("grant create on " + central.name() + ".* to " + central.name() + "@localhost");
    // The cut change had been stored, so "new" signs in now. With the right granted, this sign-in
    // creates the table, and the next lost answer can be settled.
    login([](auto &window) { enter(window, "admin", "new"); });
    changeLosingTheAnswer<w_pwdmodify_acc>(network, answerLost, "new\nlater\nlater");
    EXPECT_EQ(dialogs.takeTexts(), answerLost.told);
}

TEST_F(AccountLogin, aPasswordThatCannotBeEncipheredIsNotStored)
{
    // Takes the old password as right, so that the test gets past that check and reaches the
    // storing of the new one.
    struct PastTheOldPassword : w_pwdmodify_acc {
        std::optional<bool> isPresentPassword(const QString &) const override { return true; }
    };
    login([](auto &window) { enter(window, "admin", "683"); });
    const Value before = central.value("select pwd from user_tbl");

    // OpenSSL finds no cipher that matches this property query, so enciphering fails. It is set
    // after the sign-in, and the guard lifts it even if the test ends early, because the setting
    // holds for the whole process.
    EVP_set_default_properties(nullptr, "provider=missing");
    const auto restoreCiphers = qScopeGuard([] { EVP_set_default_properties(nullptr, ""); });
    resultAfter<PastTheOldPassword>([](auto &window) {
        type("683\nnew\nnew");
        clickButton(&window, "确定");
        clickButton(&window, "取消");
    });
    EXPECT_EQ(dialogs.texts(), (QStringList{"口令修改失败!", "口令没有修改"}));
    // The old value must survive unchanged: a failed encipherment may not store an empty or
    // readable password.
    EXPECT_EQ(central.value("select pwd from user_tbl"), before);
}

} // namespace
