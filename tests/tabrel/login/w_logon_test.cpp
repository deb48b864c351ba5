/*
 * Tests of the operator sign-in window, driven by typed keys and clicks against operator rows in a
 * database. A test runs w_logon through resultAfter, which yields "Y" for a sign-in and "N" for a
 * refusal, then checks the messages shown in order, the operator left in context() and the
 * password stored. Two tests change the password through w_pwdmodify first and then use the
 * sign-in to find out which password holds. The last test opens no dialog and calls the window's
 * data source methods directly.
 */
#include "platform/core/data_sources.h"
#include "platform/core/secrets.h"
#include "platform/core/settings.h"
#include "quillon/passwords/w_pwdmodify.h"
#include "support/login_test.h"
#include "support/lost_password_change.h"
#include "support/shop_test.h"
#include "support/views.h"
#include "tabrel/login/w_logon.h"
#include "tabrel/startup/boot_settings.h"

using namespace widgets;

namespace {

// Operator 9999, who signs in with 683 in these tests, is not added here; only 01 and 02 are.
class OperatorLogin : public ShopTest
{
protected:
    OperatorLogin()
    {
        // 01 holds its password as plain text, as if put in by hand, and 02 has null, which is
        // treated differently from an empty one.
        run("insert into bas_operators values ('01', '张三', 'Plain', '4'), ('02', '李四', null, '4')");
        // Cleared so that an operator found here afterwards can only come from the sign-in under
        // test.
        context().gs_userid.clear();
    }

    // The tab leaves the code field, which is when the code is completed or refused; the newline
    // in the password field submits.
    static void enter(w_logon &window, const QString &code, const QString &password)
    {
        views::click(*window.dw_logon, 1, "userid");
        retype(code + '\t');
        retype(password + '\n');
    }
};

TEST_F(OperatorLogin, completesTheCodeAndPublishesTheOperator)
{
    // Only "0" is typed for the code, and the window completes it to 01.
    EXPECT_EQ(resultAfter<w_logon>([](auto &window) { enter(window, "0", "Plain"); }), "Y");
    const Context &run = context();
    EXPECT_EQ((QStringList{run.gs_userid, run.gs_username, run.gs_roleid, boot::read("jgprinter")}),
              (QStringList{"01", "张三", "4", "no"}));
    EXPECT_EQ(run.gd_x.rounded(6).toString(), "0.172637");
    EXPECT_EQ(run.gd_pbtoy.rounded(6).toString(), "0.006615");
    // A password put in by hand is hashed at its first use, and still works.
    EXPECT_TRUE(secrets::verifyPassword(
        "Plain", value("select pwd from bas_operators where code_operator = '01'").toText()));

    // Only the password is typed this time, so the window must start with 01 filled in and the
    // cursor in the password. It also checks that the password still works once hashed, and that
    // Alt+L submits as Enter does.
    EXPECT_EQ(resultAfter<w_logon>([](auto &window) {
                  type("Plain");
                  screenshot(&window, "operator_login");
                  press(Qt::Key_L, Qt::AltModifier);
              }),
              "Y");
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(OperatorLogin, threeWrongPasswordsOfAnyOperatorsEndIt)
{
    // Tries add up across operators: two for 01 and one for 9999 make three. The first differs
    // from the right password only in case, the last only by a trailing space.
    EXPECT_EQ(resultAfter<w_logon>([](auto &window) {
                  enter(window, "01", "plain");
                  enter(window, "01", "anything");
                  enter(window, "9999", "683 ");
              }),
              "N");
    EXPECT_EQ(dialogs.texts(), QStringList(2, "您输入的密码不正确,请重新输入!")
                                   << "您已试过三次非法的登录密码,系统即将退出 !");
    // Joined, so that both must be empty: a refused sign-in neither publishes an operator nor
    // remembers one.
    EXPECT_EQ(context().gs_userid + boot::read("user"), "");
}

// An empty stored password, as sets of the older release keep them, is the initial password of the settings
// until it is used: then it is stored as the operator's own.
TEST_F(OperatorLogin, anEmptyPasswordIsTheInitialOneUntilItIsUsed)
{
    run("insert into bas_operators values ('03', '王五', '', '4')");
    ASSERT_TRUE((Setting{"login", "initial_operator_password"}.set("qd2024")));
    EXPECT_EQ(resultAfter<w_logon>([](auto &window) {
                  // The password that signs 9999 in is refused here, as only the one from the
                  // settings stands in for the empty one.
                  enter(window, "03", "683");
                  enter(window, "03", "qd2024");
              }),
              "Y");
    EXPECT_EQ(dialogs.texts(), QStringList{"您输入的密码不正确,请重新输入!"});
    EXPECT_TRUE(secrets::verifyPassword(
        "qd2024", value("select pwd from bas_operators where code_operator = '03'").toText()));
}

// An operator without a password at all (null) is told that one must be set, whatever is typed, and that
// is no wrong try.
TEST_F(OperatorLogin, anOperatorWithoutAPasswordIsToldThatOneMustBeSet)
{
    EXPECT_EQ(resultAfter<w_logon>([](auto &window) {
                  // Four entries, one more than the wrong tries that end the window; if they
                  // counted, 9999 would never get its turn.
                  for (const char *typed : {"683", "anything", "x", "y"})
                      enter(window, "02", typed);
                  enter(window, "9999", "683");
              }),
              "Y");
    const QStringList told = dialogs.texts();
    ASSERT_EQ(told.size(), 4);
    EXPECT_EQ(told.filter("没有设置密码，不能登录").size(), 4);
    EXPECT_EQ(context().gs_userid, "9999");
}

// Enter on the chosen operator moves to the password, and a refused password is selected, so that the one
// typed next replaces it rather than being added to it.
TEST_F(OperatorLogin, enterMovesToThePasswordAndARetypedOneReplacesTheRefused)
{
    EXPECT_EQ(resultAfter<w_logon>([](auto &window) {
                  views::click(*window.dw_logon, 1, "userid");
                  retype("01\n");
                  EXPECT_EQ(window.dw_logon->currentColumn(), "userpwd");
                  // Typed without clearing the field first: were the refused text not selected,
                  // the next entry would become "plainPlain" and fail.
                  type("plain\n");
                  EXPECT_EQ(window.dw_logon->selectedEditText(), "plain");
                  type("Plain\n");
              }),
              "Y");
    EXPECT_EQ(dialogs.texts(), QStringList{"您输入的密码不正确,请重新输入!"});
    EXPECT_EQ(context().gs_userid, "01");
}

TEST_F(OperatorLogin, missingAndUnknownEntriesAreNamedAndNotCounted)
{
    // The remembered operator does not exist, so the window opens with a code that must be
    // refused.
    boot::write("user", "gone");
    EXPECT_EQ(resultAfter<w_logon>([](auto &window) {
                  // The first Enter finds no password, the one after x finds the code unknown, and
                  // the last finds no code any more. With 77 below that makes four messages, and
                  // the sign-in still succeeds because none is a try.
                  type("\nx\n\n");
                  views::click(*window.dw_logon, 1, "userid");
                  type("77\t");
                  enter(window, "9999", "683");
              }),
              "Y");
    EXPECT_EQ(dialogs.texts(), (QStringList{"请输入的登录密码!", "您输入的用户编码非法!", "请输入的用户码!",
                                            "您输入的用户号非法,请重新输入!"}));
}

// A password typed for one operator is never used for another: an emptied field is empty, and asks for what
// is missing without counting a try.
TEST_F(OperatorLogin, anEmptiedFieldIsEmptyAndNoTry)
{
    EXPECT_EQ(resultAfter<w_logon>([](auto &window) {
                  // 683 is wrong for 01 but right for 9999, so if it stayed behind after the
                  // switch of operator, the Enter below would sign 9999 in.
                  enter(window, "01", "683");
                  press(Qt::Key_Tab, Qt::ShiftModifier);
                  retype("9999\t");
                  press(Qt::Key_A, Qt::ControlModifier);
                  type("\b\n");
                  EXPECT_EQ(window.dw_logon->text(1, "userpwd"), "");
                  views::click(*window.dw_logon, 1, "userid");
                  retype("77\t");
                  // An unknown code is not taken over; the field goes back to the operator it held
                  // before.
                  EXPECT_EQ(window.dw_logon->text(1, "userid"), "9999");
                  press(Qt::Key_Tab, Qt::ShiftModifier);
                  press(Qt::Key_A, Qt::ControlModifier);
                  type("\b\n\n");
                  // The second wrong password. Had one of the three messages before it counted as
                  // a try, this would be the third or later and end the window.
                  enter(window, "01", "x");
                  enter(window, "01", "Plain");
              }),
              "Y");
    EXPECT_EQ(dialogs.texts(), (QStringList{"您输入的密码不正确,请重新输入!", "请输入的登录密码!",
                                            "您输入的用户号非法,请重新输入!", "请输入的用户码!",
                                            "您输入的密码不正确,请重新输入!"}));
    EXPECT_EQ(context().gs_userid, "01");
}

TEST_F(OperatorLogin, aChangedPasswordIsTheOnlyOneThatWorks)
{
    // The password dialog changes the password of the operator in the context, so one is set by
    // hand, as no sign-in came first.
    context().gs_userid = "01";
    // Set up before the open below, since the steps have to be waiting when the dialog appears.
    inNextModal<w_pwdmodify>([](w_pwdmodify &window) {
        type("Plain\nnew\nnew");
        clickButton(&window, "确定");
    });
    windows::open("w_pwdmodify");
    // The old password goes first: its single refusal, followed by success, shows that the new one
    // replaced it.
    EXPECT_EQ(resultAfter<w_logon>([](auto &window) {
                  enter(window, "01", "Plain");
                  enter(window, "01", "new");
              }),
              "Y");
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"口令修改成功，请牢记新口令!", "您输入的密码不正确,请重新输入!"}));
}

TEST_F(OperatorLogin, aChangeWhoseAnswerIsLostTellsThePasswordThatSignsIn)
{
    context().gs_userid = "01";
    CommitCutter network;
    for (const LostPasswordChange &change : lostPasswordChanges()) {
        SCOPED_TRACE(change.told.join('|').toStdString());
        // Each round starts from the same password, whatever the round before has stored.
        run("update bas_operators set pwd = 'Plain' where code_operator = '01'");
        changeLosingTheAnswer<w_pwdmodify>(network, change, "Plain\nnew\nnew");
        EXPECT_EQ(dialogs.takeTexts(), change.told);
        EXPECT_EQ(resultAfter<w_logon>([&](auto &window) {
                      // The password that must fail is tried first. If the change was stored that
                      // is "Plain", otherwise "new"; exactly one refusal and then "Y" proves which
                      // of the two is in force.
                      enter(window, "01", change.stored ? "Plain" : "new");
                      enter(window, "01", change.stored ? "new" : "Plain");
                  }),
                  "Y");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"您输入的密码不正确,请重新输入!"});
    }
}

TEST_F(OperatorLogin, everyOtherWayOutIsARefusal)
{
    // Esc, the cancel button and closing the window each give "N", the same result as three wrong
    // passwords.
    EXPECT_EQ(resultAfter<w_logon>([](auto &) { press(Qt::Key_Escape); }), "N");
    EXPECT_EQ(resultAfter<w_logon>([](auto &window) { clickButton(&window, "取消"); }), "N");
    EXPECT_EQ(resultAfter<w_logon>([](QWidget &window) { window.close(); }), "N");
}

TEST_F(OperatorLogin, switchesASourceBetweenEnginesAndLeavesNoPasswordInIt)
{
    w_logon window;
    // Names the source that the calls below rewrite.
    window.is_dsnname = "local";
    // Planted beforehand, so that its absence after the switch shows it was removed and not merely
    // never written.
    data_sources::set("local", "PWD", "old");
    window.of_regpublic();
    window.of_reglocal("shop.db");
    EXPECT_FALSE(data_sources::value("local", "PWD"));
    EXPECT_TRUE(data_sources::value("local", "DatabaseFile"));

    // The host in the network link checked below is taken from this boot setting.
    boot::write("ip", "10.0.0.2");
    window.of_regnet();
    // The file entry of the local engine must go, so that the source does not describe both
    // engines at once.
    EXPECT_FALSE(data_sources::value("local", "DatabaseFile"));
    EXPECT_EQ(data_sources::value("local", "CommLinks"), "SharedMemory,TCPIP{host=10.0.0.2,port=2638}");
}

} // namespace
