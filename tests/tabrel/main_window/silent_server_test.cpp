// A user action that meets a stopped server reports within one time limit, however many statements and
// reconnects it holds.

#include "business/delivery_note/w_delivery_note.h"
#include "business/master_data/master_list.h"
#include "platform/core/ini.h"
#include "quillon/frame/w_frame.h"
#include "support/commit_cutter.h"
#include "support/delivery_notes.h"
#include "support/silent_server.h"
#include "support/toolbar.h"
#include "support/widgets.h"
#include "tabrel/main_window/w_main2.h"

#include <QCloseEvent>
#include <QElapsedTimer>

#include <optional>

namespace {

class SilentServer : public SilentServerTest
{
protected:
    SilentServer()
    {
        ini::write(context().gs_inipath, "app_env", "tips", "0");
        if (shop.value("select count(*) from cp_tbl").toInt() == 0)
            delivery_notes::addMasterData(shop);
    }

    // Opened as a click on the navigation page opens it.
    template <class W>
    W &launch(MainFrame &frame, qint64 funcid)
    {
        const QList<Window *> before = windows::all() + frame.documents();
        frame.of_select_function(funcid);
        widgets::settle();
        for (Window *window : frame.documents()) {
            if (!before.contains(window))
                return dynamic_cast<W &>(*window);
        }
        throw std::runtime_error("function " + std::to_string(funcid) + " did not open");
    }

    // What the user was told, each text once, and no more than two texts.
    void expectToldOfTheServer(const QString &told)
    {
        const QStringList texts = dialogs.takeTexts();
        EXPECT_LE(texts.size(), 2) << qPrintable(texts.join('|'));
        EXPECT_TRUE(texts.join('\n').contains(told)) << qPrintable(texts.join('|'));
        EXPECT_LE(texts.join('\n').count(DbError::lostServerText), 1) << qPrintable(texts.join('|'));
    }
};

TEST_F(SilentServer, aListsRefreshReportsWithinOneLimit)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &list = launch<MasterList>(*frame, 206003);
    const qint64 ms = whileSilent([&] { toolbar::click(*list.dw_toolbar, "刷新"); });
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    expectToldOfTheServer(DbError::lostServerText);

    toolbar::click(*list.dw_toolbar, "刷新");
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(SilentServer, aNoteWhoseCommitMeetsAStoppedServerReportsWithinOneLimit)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &note = launch<w_delivery_note>(*frame, delivery_notes::function);
    delivery_notes::fill(note, "张三商店", 2);
    CommitCutter network(server.socketPath());
    QElapsedTimer taken;
    std::optional<BusyPointerWatch> pointer;
    network.atNextSave([&] {
        server.pause();
        pointer.emplace();
        taken.start();
    });
    toolbar::click(*note.dw_toolbar, "保存");
    ASSERT_TRUE(taken.isValid()) << "the save reached no commit";
    const qint64 ms = taken.elapsed();
    const qint64 withoutBusyPointer = pointer->longestWithout();
    server.resume();
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    EXPECT_TRUE(isBusyMeanwhile(withoutBusyPointer)) << withoutBusyPointer << " ms without the busy pointer";
    EXPECT_EQ(dialogs.takeTexts(), QStringList{UnansweredSave::lostAnswerText});
}

TEST_F(SilentServer, aClassicTreeThatCannotBeReadShowsTheDatabasesMessage)
{
    auto *frame = widgets::open(std::make_unique<w_frame>());
    const qint64 ms = whileSilent([&] { frame->wf_choosemodule(1); });
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
}

// The exit is one action: the sheets close, and the backup is not tried against a server found silent.
TEST_F(SilentServer, theClassicExitWithTwoSheetsReportsWithinOneLimit)
{
    auto *frame = widgets::open(std::make_unique<w_frame>());
    launch<w_delivery_note>(*frame, delivery_notes::function);
    ASSERT_EQ(frame->documents().size(), 2);
    dialogs.answer(dialogs::Answer::Yes);
    const qint64 ms = whileSilent([&] {
        QCloseEvent byTheTitleBar;
        QCoreApplication::sendEvent(frame, &byTheTitleBar);
    });
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{"您真的要退出系统吗？",
                           "自动备份没有成功：备份没有完成：" + QString(DbError::lostServerText)}));
    EXPECT_TRUE(windows::all().isEmpty());
}

} // namespace
