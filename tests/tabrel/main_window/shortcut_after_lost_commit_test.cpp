#include "platform/ui/unanswered_commit.h"
#include "quillon/passwords/w_pwdmodify.h"
#include "support/commit_cutter.h"
#include "support/delivery_notes.h"
#include "support/main_window_test.h"
#include "support/toolbar.h"

#include <QCloseEvent>
#include <QWindow>

namespace {

using Lost = CommitCutter::Lost;

// A modifier pressed alone is only the first half of what the user does: Ctrl of Ctrl+S, or Alt of the
// window manager's Alt+F4, whose F4 never reaches the program. Where a commit's answer was lost, the whole
// shortcut finds out, and what it does goes on after the box, whether the commit went through or not.
class ShortcutAfterALostCommit : public MainWindowTest
{
protected:
    ShortcutAfterALostCommit() { delivery_notes::addMasterData(*this); }

    // As the window manager closes a window: on its native window, which hands the close to the widget.
    static void closeByWindowManager(QWidget &window)
    {
        QCloseEvent byTheWindowManager;
        QCoreApplication::sendEvent(window.windowHandle(), &byTheWindowManager);
        widgets::settle();
    }

    // A note in the main window, saved with its answer lost and the server not to be asked before the
    // action has ended.
    w_delivery_note &noteSavedLosing(Lost lost)
    {
        auto &note = launch<w_delivery_note>(delivery_notes::function);
        delivery_notes::fill(note, "张三商店", 1);
        network.cutNextSave(lost, CommitCutter::Then::ServerAway);
        toolbar::click(*note.dw_toolbar, "保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
        return note;
    }

    // The modifier alone says nothing and finds nothing out.
    void pressAlone(Qt::Key modifier)
    {
        widgets::press(modifier);
        EXPECT_EQ(dialogs.takeTexts(), QStringList());
        EXPECT_TRUE(sqlca().lostCommit()) << "found out at the modifier alone";
    }

    Value notesStored() { return value("select count(*) from vrn_main_tbl"); }

    CommitCutter network;
    const QString stored = unanswered_commit::settledText("保存", true);
    // Told once the save that found out has stored the edits again.
    const QString notStored = unanswered_commit::settledText("保存", false, false);
};

TEST_F(ShortcutAfterALostCommit, ctrlSSavesOnceWhetherTheLostSaveWentThroughOrNot)
{
    for (const Lost lost : {Lost::Answer, Lost::Request}) {
        SCOPED_TRACE(lost == Lost::Answer ? "answer lost" : "commit lost");
        run("delete h, l from vrn_main_tbl h join sh_detail_tbl l using (main_id)");
        w_delivery_note &note = noteSavedLosing(lost);
        widgets::focus(note.dw_detail);
        pressAlone(Qt::Key_Control);
        widgets::press(Qt::Key_S, Qt::ControlModifier);
        QStringList told{lost == Lost::Answer ? stored : notStored};
        if (lost == Lost::Request)
            told << "保存成功";
        EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), told);
        EXPECT_EQ(notesStored(), Value(1));
        EXPECT_FALSE(note.isEditing());
        widgets::destroyWindows();
    }
}

TEST_F(ShortcutAfterALostCommit, altF4OnTheMainWindowAsksWhetherToLeaveOnceTheSaveIsFoundStored)
{
    noteSavedLosing(Lost::Answer);
    pressAlone(Qt::Key_Alt);
    dialogs.answer(dialogs::Answer::No);
    closeByWindowManager(mainWindow());
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()),
              (QStringList{stored, "您真的要退出系统吗？"}));
    EXPECT_TRUE(mainWindow().isOpen());
    EXPECT_EQ(notesStored(), Value(1));
}

TEST_F(ShortcutAfterALostCommit, altF4ClosesAPasswordDialogWhoseChangeIsFoundNotStored)
{
    const Value before = value("select pwd from bas_operators where code_operator = '9999'");
    QPointer<w_pwdmodify> dialog;
    widgets::inNextModal<w_pwdmodify>([&](w_pwdmodify &window) {
        dialog = &window;
        widgets::type("683\nnew\nnew");
        network.cutNextSave(Lost::Request, CommitCutter::Then::ServerAway);
        widgets::clickButton(&window, "确定");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
        pressAlone(Qt::Key_Alt);
        closeByWindowManager(window);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{unanswered_commit::settledText("保存", false, false)});
        if (window.isOpen())
            widgets::clickButton(&window, "取消");
    });
    windows::open("w_pwdmodify");
    EXPECT_TRUE(!dialog || dialog->hasClosed()) << "the close did not go on";
    EXPECT_EQ(value("select pwd from bas_operators where code_operator = '9999'"), before);
}

} // namespace
