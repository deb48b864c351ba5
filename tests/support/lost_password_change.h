#pragma once

#include "platform/db/transaction.h"
#include "support/commit_cutter.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

// A password change whose commit loses its answer or never reaches the server: what the dialog says, and
// whether the new password is the one that is stored afterwards. Where the server is away at first, the
// next button finds out: 确定 goes on where the change was not stored, and 取消 closes the dialog. A change
// that failed, left with 取消, is said once more not to have been made.
struct LostPasswordChange {
    CommitCutter::Lost lost;
    CommitCutter::Then then;
    QStringList told;
    bool stored;
    QString next = "确定";
};

inline QList<LostPasswordChange> lostPasswordChanges()
{
    using Lost = CommitCutter::Lost;
    using Then = CommitCutter::Then;
    const QString changed = "口令修改成功，请牢记新口令!";
    return {
        {Lost::Answer, Then::ServerAnswers, {changed}, true},
        // The cut is named, as a lost server is.
        {Lost::Request,
         Then::ServerAnswers,
         {"口令修改失败!\n提交时与数据库的连接中断，没有保存，可以再次保存。", "口令没有修改"},
         false},
        {Lost::Answer, Then::ServerAway, {DbError::unansweredText(), "上次的保存已经完成。"}, true},
        {Lost::Request, Then::ServerAway, {DbError::unansweredText(), "上次的保存没有完成。", changed}, true},
        {Lost::Request, Then::ServerAway, {DbError::unansweredText(), "上次的保存没有完成。"}, false, "取消"},
    };
}

// Types the old password and the new one twice into the dialog, and confirms as the case has it. A stored
// change closes the dialog; otherwise it is cancelled.
template <class Dialog>
void changeLosingTheAnswer(CommitCutter &network, const LostPasswordChange &change, const QString &keys)
{
    widgets::inNextModal<Dialog>([&](Dialog &dialog) {
        widgets::type(keys);
        network.cutNextSave(change.lost, change.then);
        widgets::clickButton(&dialog, "确定");
        if (change.then == CommitCutter::Then::ServerAway) {
            EXPECT_TRUE(dialog.isOpen());
            widgets::clickButton(&dialog, change.next);
        }
        if (change.stored || change.next == "取消")
            EXPECT_TRUE(widgets::waitUntil([&] { return dialog.hasClosed(); }));
        else
            widgets::clickButton(&dialog, "取消");
    });
    windows::open(std::make_unique<Dialog>());
}
