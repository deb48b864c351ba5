/*
 * Drives the password window of operator 9999 as a user would and checks what it says against what
 * then stands in bas_operators. Because the window is modal, each test first hands its input to
 * inNextModal and then calls windows::open, which comes back once that input has run and the
 * window has closed. change() is the round that several tests share; those that look at the entry
 * itself, or disturb the table while the window is open, write their own.
 */
#include "platform/core/secrets.h"
#include "platform/core/settings.h"
#include "platform/ui/data_view.h"
#include "quillon/passwords/w_pwdmodify.h"
#include "support/commit_cutter.h"
#include "support/password_keys.h"
#include "support/shop_test.h"

using namespace widgets;

namespace {

const QString wrongOld = "原口令不对，请重新输入!";
const QString changed = "口令修改成功，请牢记新口令!";
const QString notChanged = "口令没有修改";

class OperatorPassword : public ShopTest
{
protected:
    // Types the three entries, confirms, and gives the message. A refused change, left with 取消, is said
    // once more not to have been made.
    QString change(const QString &keys)
    {
        // Filled from inside the modal window. The lambda holds it by reference, which works
        // because it has run by the time windows::open returns.
        QString told;
        inNextModal<w_pwdmodify>([&](w_pwdmodify &window) {
            EXPECT_EQ(window.dw_pwdmodify->displayText(1, "userid"), "9999 系统操作员");
            type(keys);
            screenshot(&window, "operator_password");
            clickButton(&window, "确定");
            // Joined with a bar, so that a second message would show up as a difference in the
            // caller's comparison.
            told = dialogs.takeTexts().join('|');
            // The window closes on success and stays open after any other message.
            EXPECT_EQ(window.hasClosed(), told == changed);
            if (window.isOpen()) {
                clickButton(&window, "取消");
                EXPECT_EQ(dialogs.takeTexts(), QStringList{notChanged});
            }
        });
        windows::open("w_pwdmodify");
        return told;
    }

    // A Value rather than a text, so that a null password stays distinct from an empty one when
    // compared.
    Value stored() { return value("select pwd from bas_operators where code_operator = '9999'"); }
};

TEST_F(OperatorPassword, checksTheEntriesInOrderAgainstEachKindOfStoredValue)
{
    // stored() is read here, before the loop overwrites the table, so the first four rows carry
    // the starting password, which 683 matches. The later rows hold plain text, a blank, an empty
    // text and a null. Case counts, as "plain" fails against "Plain", and so does a trailing
    // blank, as "new" and "new " differ.
    const struct {
        Value before;
        QString keys;
        QString message;
    } cases[] = {
        {stored(), "684\n\n", wrongOld},
        {stored(), "683\n  \n  ", "新口令不得为空!"},
        {stored(), "683\nnew\nnew ", "两次新口令不一致，请重新输入!"},
        {stored(), "683\nnew\nnew", changed},
        {"Plain", "plain\nnew\nnew", wrongOld},
        {"Plain", "Plain\nnew\nnew", changed},
        {" ", " \nnew\nnew", wrongOld},
        {"", "x\nnew\nnew", wrongOld},
        {{}, "x\nnew\nnew", changed},
    };
    for (const auto &[before, keys, message] : cases) {
        SCOPED_TRACE(keys.toStdString());
        // Each round writes its own starting value, since a successful change in an earlier round
        // has replaced it.
        run("update bas_operators set pwd = ?", {before});
        EXPECT_EQ(change(keys), message);
        // A new password is checked through verifyPassword and not by comparing texts; after a
        // refusal the very value written above must still be there.
        if (message == changed)
            EXPECT_TRUE(secrets::verifyPassword("new", stored().toText()));
        else
            EXPECT_EQ(stored(), before);
    }
}

// A refused entry waits selected, so that what is typed next replaces it.
TEST_F(OperatorPassword, aRefusedEntryIsSelectedForRetyping)
{
    const struct {
        QString keys;
        QString told, column, selected;
    } cases[] = {
        {"684\nnew\nnew", wrongOld, "pwd_old", "684"},
        {"683\nnew\nnex", "两次新口令不一致，请重新输入!", "pwd_repeat", "nex"},
        {"683\n\nnew", "新口令不得为空!", "pwd_new", ""},
    };
    for (const auto &[keys, told, column, selected] : cases) {
        SCOPED_TRACE(keys.toStdString());
        inNextModal<w_pwdmodify>([&](w_pwdmodify &window) {
            type(keys);
            clickButton(&window, "确定");
            EXPECT_EQ(dialogs.takeTexts(), QStringList{told});
            EXPECT_EQ(window.dw_pwdmodify->currentColumn(), column);
            EXPECT_EQ(window.dw_pwdmodify->selectedEditText(), selected);
            clickButton(&window, "取消");
            EXPECT_EQ(dialogs.takeTexts(), QStringList{notChanged});
        });
        windows::open("w_pwdmodify");
    }
    // Here the second "new" is typed without selecting anything first. It has to replace the
    // marked "nex"; added to it, the two new entries would differ again.
    inNextModal<w_pwdmodify>([&](w_pwdmodify &window) {
        type("683\nnew\nnex");
        clickButton(&window, "确定");
        type("new");
        clickButton(&window, "确定");
        EXPECT_TRUE(window.hasClosed());
    });
    windows::open("w_pwdmodify");
    EXPECT_EQ(dialogs.takeTexts(), (QStringList{"两次新口令不一致，请重新输入!", changed}));
    EXPECT_TRUE(secrets::verifyPassword("new", stored().toText()));
}

TEST_F(OperatorPassword, enterMovesOnAndLeavingWithTypingAsks)
{
    checkPasswordKeys<w_pwdmodify>(
        dialogs, [] { windows::open("w_pwdmodify"); }, [this] { return stored().toText(); });
}

TEST_F(OperatorPassword, aFailedWriteIsNoSuccess)
{
    // The trigger fails the update but not the select, so the old password is still checked and
    // the error comes from the write alone.
    run("create trigger refuse before update on bas_operators for each row signal sqlstate '45000'");
    EXPECT_EQ(change("683\nnew\nnew"), "口令修改失败!");
}

// The server stops answering between the check of the old password and the write of the new one: the
// failure names it, as the check would have.
TEST_F(OperatorPassword, aServerLostDuringTheWriteIsNamed)
{
    ASSERT_TRUE((Setting{"database", "timeout"}.set("2")));
    const Value before = stored();
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Nothing); // only to reach the server through it
    // Matching the text of the update lets the select for the old password through and stalls the
    // write after it.
    network.hangAt("update bas_operators");
    const QString told = change("683\nnew\nnew");
    // The hang has to end before stored() below, which needs an answer from the same server.
    network.setServerHung(false);
    EXPECT_EQ(told, QString("口令修改失败!\n") + DbError::lostServerText);
    EXPECT_EQ(stored(), before);
}

// A stored password that cannot be read, as with the server gone, is no wrong one.
TEST_F(OperatorPassword, aPasswordThatCannotBeReadIsNotCalledWrong)
{
    const Value before = stored();
    inNextModal<w_pwdmodify>([&](w_pwdmodify &window) {
        type("683\nnew\nnew");
        // The table goes away after the window has opened and been filled in, so the read behind
        // 确定 is what fails. It returns before stored() needs it.
        run("rename table bas_operators to bas_operators_away");
        clickButton(&window, "确定");
        run("rename table bas_operators_away to bas_operators");
        EXPECT_TRUE(window.isOpen());
        clickButton(&window, "取消");
    });
    windows::open("w_pwdmodify");
    // The texts are taken after 取消, so its own message follows the failure here; hence the test of
    // the beginning only.
    const QString told = dialogs.takeTexts().join('|');
    EXPECT_TRUE(told.startsWith("无法核对原口令：")) << qPrintable(told);
    EXPECT_EQ(stored(), before);
}

} // namespace
