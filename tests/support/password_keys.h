/*
 * Drives a password dialog by keyboard: first one dialog in which Enter is pressed in each field
 * and nothing may be saved, then a table of ways to leave, each in a dialog of its own. Scripted
 * answers meet the questions, and after each dialog the stored password is held against the one
 * from the start.
 */
#pragma once

#include "platform/ui/data_view.h"
#include "support/scripted.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

// The keys of a password dialog whose stored password is 683, the same for the operator's and the
// account's: Enter moves from field to field and never changes the password, and Esc and the title bar's
// close ask where passwords are typed, 取消 (which Esc answers) going back to the typing. `open` opens the
// dialog, `stored` gives what the database holds of the password.
template <class Dialog>
void checkPasswordKeys(ScriptedDialogs &dialogs, const std::function<void()> &open,
                       const std::function<QString()> &stored)
{
    using dialogs::Answer;
    const QString asked = "口令还没有修改，是否修改?";
    const QString before = stored();

    widgets::inNextModal<Dialog>([&](Dialog &dialog) {
        // The third step names no column: after Enter in the last field only the dialog's staying
        // open is checked.
        const std::pair<const char *, const char *> steps[] = {
            {"683\n", "pwd_new"}, {"684\n", "pwd_repeat"}, {"684\n", nullptr}};
        for (const auto &[keys, column] : steps) {
            SCOPED_TRACE(keys);
            widgets::type(keys);
            ASSERT_TRUE(dialog.isOpen());
            if (column) {
                EXPECT_EQ(dialog.dw_pwdmodify->currentColumn(), column);
            }
        }
        EXPECT_EQ(dialogs.takeTexts(), QStringList());
        EXPECT_EQ(stored(), before);
        dialogs.answer(Answer::No);
        dialog.close();
        EXPECT_EQ(dialogs.takeTexts(), QStringList{asked});
    });
    open();
    EXPECT_EQ(stored(), before);

    const std::function<void(Dialog &)> esc = [](Dialog &) { widgets::press(Qt::Key_Escape); };
    const std::function<void(Dialog &)> titleBar = [](Dialog &dialog) { dialog.close(); };
    const std::function<void(Dialog &)> cancelButton = [](Dialog &dialog) {
        widgets::clickButton(&dialog, "取消");
    };
    const struct {
        const char *road;
        QString keys;
        const std::function<void(Dialog &)> &leave;
        QList<Answer> answers;
        QStringList told;
        bool closes;
    } cases[] = {
        {"Esc untouched", "", esc, {}, {}, true},
        {"close untouched", "", titleBar, {}, {}, true},
        {"取消 untouched", "", cancelButton, {}, {}, true},
        {"Esc kept", "683\n684\n", esc, {Answer::Cancel}, {asked}, false},
        {"close kept", "683\n684\n684", titleBar, {Answer::Cancel}, {asked}, false},
        {"Esc dropped", "683\n684\n", esc, {Answer::No}, {asked}, true},
        {"取消 typed", "683\n", cancelButton, {}, {"口令没有修改"}, true},
        {"close refused",
         "683\n684\n685",
         titleBar,
         {Answer::Yes},
         {asked, "两次新口令不一致，请重新输入!"},
         false},
        {"close stored",
         "683\n684\n684",
         titleBar,
         {Answer::Yes},
         {asked, "口令修改成功，请牢记新口令!"},
         true},
    };
    // The last case must stay last: it alone stores 684, after which neither `before` nor the old
    // password 683 of the other cases would hold.
    for (const auto &[road, keys, leave, answers, told, closes] : cases) {
        SCOPED_TRACE(road);
        widgets::inNextModal<Dialog>([&](Dialog &dialog) {
            // Keys without a final Enter leave the last field unconfirmed. In "close refused" the
            // 685 is such a text, and the mismatch message shows that closing takes it into
            // account.
            widgets::type(keys);
            // The answers are queued first, because the question is asked and answered inside
            // leave().
            for (const Answer answer : answers)
                dialogs.answer(answer);
            leave(dialog);
            EXPECT_EQ(dialogs.takeTexts(), told);
            ASSERT_EQ(dialog.hasClosed(), closes);
            // A dialog that stayed open must still hold the typed 683. It is then closed with No,
            // and its texts are taken so that they do not turn up in the next case.
            if (!closes) {
                EXPECT_EQ(dialog.dw_pwdmodify->text(1, "pwd_old"), "683");
                dialogs.answer(Answer::No);
                dialog.close();
                EXPECT_TRUE(dialog.hasClosed());
                dialogs.takeTexts();
            }
        });
        open();
        EXPECT_EQ(stored() != before, QString(road) == "close stored");
    }
}
