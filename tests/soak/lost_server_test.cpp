// The server goes away while the program reads: a list loads, a statement retrieves, an import saves.

#include "business/master_data/master_list.h"
#include "business/statements/w_statement.h"
#include "platform/ui/controls/button.h"
#include "support/commit_cutter.h"
#include "support/delivery_notes.h"
#include "support/hostile_texts.h"
#include "support/main_window_test.h"
#include "support/toolbar.h"
#include "support/views.h"

#include <QFile>

namespace {

class LostServer : public MainWindowTest
{
protected:
    LostServer()
    {
        run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KH1', '张三商店', 'ZSSD')");
        run("insert into vrn_main_tbl (bill_no, bill_date, kh_mc) values ('XS1', curdate(), '张三商店')");
        run("insert into sh_detail_tbl (main_id, cp_mc, je) values (last_insert_id(), '螺丝', 5)");
    }

    // What the user is told while the server is gone: something, and in words of ours.
    void expectToldOfIt()
    {
        const QStringList told = dialogs.takeTexts();
        EXPECT_FALSE(told.isEmpty());
        EXPECT_LE(told.size(), 2) << qPrintable(told.join('|'));
        for (const QString &message : told)
            EXPECT_FALSE(hostile::isSqlError(message)) << qPrintable(message);
    }

    CommitCutter network;
};

TEST_F(LostServer, AStatementRetrievesAgainOnceItIsBack)
{
    auto &statement = launch<w_statement>(202115);
    network.cutNextSave(CommitCutter::Lost::Nothing);
    network.setServerGone(true);
    widgets::click(statement.cb_1);
    expectToldOfIt();

    network.setServerGone(false);
    widgets::click(statement.cb_1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    ASSERT_GE(statement.dw_browse->rowCount(), 1);
    EXPECT_EQ(statement.dw_browse->text(1, "kh_mc"), "张三商店");
}

// A list that cannot be read says so and binds nothing, and is read when next typed into.
TEST_F(LostServer, ANoteOpensOnceItIsBackAndItsListsServeWithoutIt)
{
    mainWindow();
    network.cutNextSave(CommitCutter::Lost::Nothing);
    network.setServerGone(true);
    EXPECT_ANY_THROW(launch<w_delivery_note>(delivery_notes::function));
    expectToldOfIt();

    network.setServerGone(false);
    auto &note = launch<w_delivery_note>(delivery_notes::function);
    network.setServerGone(true);
    toolbar::click(*note.dw_toolbar, "新增");
    widgets::type("zs\n");
    EXPECT_EQ(note.dw_main->text(1, "kh_mc") + note.dw_main->text(1, "kh_bm"), "zs");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});

    network.setServerGone(false);
    views::click(*note.dw_main, 1, "kh_mc");
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    widgets::type("zs\n");
    EXPECT_EQ(note.dw_main->text(1, "kh_mc"), "张三商店");
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
}

// A typed name whose letters are another customer's code, saved while the server is gone: told, kept as
// typed, and added as a customer of its own once the server is back.
TEST_F(LostServer, ATypedNameIsKeptAndAddedOnceItIsBack)
{
    auto &note = launch<w_delivery_note>(delivery_notes::function);
    toolbar::click(*note.dw_toolbar, "新增");
    widgets::type("ZSSD五金\n");
    note.dw_detail->setItem(1, "cp_mc", "螺丝");
    note.dw_detail->setItem(1, "quantity", 1);
    network.cutNextSave(CommitCutter::Lost::Nothing);
    network.setServerGone(true);
    toolbar::click(*note.dw_toolbar, "保存");
    expectToldOfIt();
    EXPECT_EQ(note.dw_main->text(1, "kh_mc"), "ZSSD五金");
    EXPECT_TRUE(note.isEditing());

    network.setServerGone(false);
    toolbar::click(*note.dw_toolbar, "保存");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"保存成功\n新增客户：ZSSD五金（KH0001）\n新增货品：螺丝（0000001）"});
    EXPECT_EQ(
        value("select group_concat(concat(c.kh_mc, ' ', m.kh_mc)) from vrn_main_tbl m join contacts_tbl c "
              "using (kh_bm)"),
        "ZSSD五金 ZSSD五金");
}

TEST_F(LostServer, AnImportIsRefusedAndTakenOnceItIsBack)
{
    QFile file(folder.path("货品.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString("货品名称,规格\n扳手,12寸\n").toUtf8());
    file.close();
    auto &list = launch<MasterList>(206003);
    network.cutNextSave(CommitCutter::Lost::Nothing);
    network.setServerGone(true);
    dialogs.pickFile(file.fileName());
    toolbar::click(*list.dw_toolbar, "导入");
    expectToldOfIt();

    network.setServerGone(false);
    dialogs.pickFile(file.fileName());
    toolbar::click(*list.dw_toolbar, "导入");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"导入成功，共 1 条"});
    EXPECT_EQ(value("select group_concat(concat(cp_mc, cp_gg)) from cp_tbl"), Value("扳手12寸"));
}

} // namespace
