// A user action that meets a stopped server reports within one time limit, however many statements and
// reconnects it holds.

#include "business/auxiliary/w_fz.h"
#include "business/delivery_note/w_delivery_note.h"
#include "business/master_data/master_form.h"
#include "business/master_data/master_list.h"
#include "business/receipt/w_receipt.h"
#include "business/statements/w_statement.h"
#include "platform/core/ini.h"
#include "platform/db/server_action.h"
#include "platform/ui/controls.h"
#include "platform/ui/controls/button.h"
#include "quillon/admin/w_menu_manager.h"
#include "quillon/frame/w_frame.h"
#include "quillon/sheets/list/w_onedw_parent.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "support/commit_cutter.h"
#include "support/delivery_notes.h"
#include "support/silent_server.h"
#include "support/toolbar.h"
#include "support/views.h"
#include "support/widgets.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/account_sets/w_create_database.h"
#include "tabrel/main_window/w_main2.h"
#include "tabrel/messaging/w_post_phonemsg.h"
#include "tabrel/navigation/function_page.h"
#include "tabrel/navigation/module_bar.h"
#include "tabrel/navigation/w_module.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include <optional>

namespace {

// Stops the server from a thread of its own as soon as a connection of its own finds the select give 1: in
// the middle of an action, as a server that hangs, or one that dies. That connection sees what others have
// not committed yet.
class StopWhen
{
public:
    enum class How { Hangs, Dies };

    StopWhen(PrivateServer &server, const QString &select, How how = How::Hangs)
        : m_watching([this, &server, select, how] {
              Transaction watcher;
              if (!watcher.connect(server.options()) ||
                  !watcher.execute("set session transaction isolation level read uncommitted"))
                  return;
              for (; !m_done; std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
                  if (watcher.selectRow(select)[0] == Value(1)) {
                      if (how == How::Dies)
                          server.killFromAnyThread();
                      else
                          server.pause();
                      m_stopped = true;
                      return;
                  }
              }
          })
    {}
    StopWhen(const StopWhen &) = delete;
    ~StopWhen() { stop(); }

    // Whether it stopped the server.
    bool stop()
    {
        m_done = true;
        if (m_watching.joinable())
            m_watching.join();
        return m_stopped;
    }

private:
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_stopped = false;
    std::thread m_watching;
};

QStringList column(const RowStore &list, const QString &name)
{
    QStringList texts;
    for (int row = 1; row <= list.rowCount(); ++row)
        texts << list.text(row, name);
    return texts;
}

// The captions of the cards that the role may click.
QStringList grantedCards(const w_module &page)
{
    QStringList captions;
    for (const Element &element : page.dw_mid->definition().elements) {
        if (element.kind == Element::Kind::Text && element.tag.size() > 1 && element.color.value == 0xff0000)
            captions << element.text;
    }
    return captions;
}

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

    // Runs the action, with the server stopped at its first commit that follows a write, and gives the
    // milliseconds from there to the action's end; nothing if it reached no such commit. The busy pointer
    // shows meanwhile.
    std::optional<qint64> stoppedAtTheFirstSave(CommitCutter &network, const std::function<void()> &action)
    {
        QElapsedTimer taken;
        std::optional<BusyPointerWatch> pointer;
        network.atNextSave([&] {
            server.pause();
            pointer.emplace();
            taken.start();
        });
        action();
        if (!taken.isValid())
            return std::nullopt;
        const qint64 ms = taken.elapsed();
        const qint64 withoutBusyPointer = pointer->longestWithout();
        server.resume();
        EXPECT_TRUE(isBusyMeanwhile(withoutBusyPointer))
            << withoutBusyPointer << " ms without the busy pointer";
        return ms;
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

// The rows are still stored, and the list does not look as if they were gone.
TEST_F(SilentServer, aListsRefreshReportsOnceWithinOneLimitAndKeepsTheRows)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &list = launch<MasterList>(*frame, 206003);
    const QStringList shown = column(*list.dw_browse, "cp_mc");
    ASSERT_EQ(shown.size(), 3);
    const qint64 ms = whileSilent([&] { toolbar::click(*list.dw_toolbar, "刷新"); });
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
    EXPECT_EQ(column(*list.dw_browse, "cp_mc"), shown);
    widgets::screenshot(frame, "list_after_failed_refresh");

    toolbar::click(*list.dw_toolbar, "刷新");
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(column(*list.dw_browse, "cp_mc"), shown);
}

// One message says that nothing was imported, and why; the list shows what is stored.
TEST_F(SilentServer, anImportThatTheServerStopsHalfWayIsToldOnceAndTheListKeepsItsRows)
{
    QString lines = "货品名称,规格\n";
    for (int row = 1; row <= 500; ++row)
        lines += QString("导入货品%1,M%1\n").arg(row);
    QFile file(folder.path("货品.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.toUtf8());
    file.close();
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &list = launch<MasterList>(*frame, 206003);
    const QStringList shown = column(*list.dw_browse, "cp_mc");

    dialogs.pickFile(file.fileName());
    {
        StopWhen halfWay(
            server, QString("select count(*) >= %1 from %2.cp_tbl").arg(shown.size() + 250).arg(shop.name()));
        toolbar::click(*list.dw_toolbar, "导入");
        ASSERT_TRUE(halfWay.stop()) << "the import ended before the server was stopped: "
                                    << qPrintable(dialogs.texts().join('|'));
    }
    server.resume();
    const QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1) << qPrintable(told.join('|'));
    EXPECT_TRUE(told[0].startsWith("没有导入任何数据。\n")) << qPrintable(told[0]);
    EXPECT_TRUE(told[0].endsWith(DbError::lostServerText)) << qPrintable(told[0]);
    EXPECT_EQ(column(*list.dw_browse, "cp_mc"), shown);
    EXPECT_FALSE(list.dw_browse->hasChanges());
    EXPECT_EQ(shop.value("select count(*) from cp_tbl"), Value(shown.size()));
}

// A list whose read asked for other rows than those shown says in itself that it could not be read.
TEST_F(SilentServer, aListThatCouldNotReadOtherRowsSaysSoInItself)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &list = launch<MasterList>(*frame, 206003);
    whileSilent([&] { list.dw_browse->retrieve({"no such arguments"}); });
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
    EXPECT_EQ(list.dw_browse->rowCount(), 0);
    EXPECT_TRUE(list.dw_browse->isUnread());
    widgets::screenshot(frame, "list_that_could_not_be_read");
    toolbar::click(*list.dw_toolbar, "刷新");
    EXPECT_FALSE(list.dw_browse->isUnread());
}

// The failed run's window creates the set once the server answers again, as other windows go on, and the
// navigation page keeps the cards of the role.
TEST_F(SilentServer, anAccountCreationCutOffBySilenceRunsAgainInTheSameWindow)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &page = dynamic_cast<w_module &>(*frame->documents().first());
    widgets::clickButton(page.uo_1, "系统管理");
    const QStringList cards = grantedCards(page);
    ASSERT_TRUE(cards.contains("新建在线账号")) << qPrintable(cards.join(' '));
    // The server stops once the half-made set has a table, so that the run is cut off while it creates them,
    // whoever answered first the statement that made the database.
    const QString tablesOfUnfinished = QString("select count(*) from information_schema.tables join "
                                               "information_schema.schemata on table_schema = schema_name "
                                               "where schema_comment = '%1'")
                                           .arg(set_templates::unfinishedMark);
    const int unfinished = central.value(tablesOfUnfinished).toInt();

    QStringList cutOff, again;
    widgets::inNextModal<w_create_database>([&](w_create_database &window) {
        views::click(*window.dw_account, 1, "zt_mc");
        widgets::type("总店\tk9-pass\tk9-pass");
        {
            StopWhen made(server, QString("select (%1) > %2").arg(tablesOfUnfinished).arg(unfinished));
            widgets::clickButton(&window, "创建数据库");
            EXPECT_TRUE(made.stop()) << "the creation ended before the server was stopped";
        }
        server.resume();
        cutOff = dialogs.takeTexts();
        views::click(*window.dw_account, 1, "pwd_new");
        widgets::type("k9-pass\tk9-pass");
        widgets::clickButton(&window, "创建数据库");
        again = dialogs.takeTexts();
        window.close();
    });
    frame->of_select_function(2070007);

    ASSERT_EQ(cutOff.size(), 1) << qPrintable(cutOff.join('|'));
    EXPECT_TRUE(cutOff[0].startsWith("创建表") &&
                cutOff[0].endsWith("失败\n" + QString(DbError::lostServerText)))
        << qPrintable(cutOff[0]);
    // The set that was cut off may still be held by its run's connection, which the server has yet to close.
    again.removeIf([](const QString &text) { return text.startsWith("已删除以前没有建成的账套数据库"); });
    ASSERT_EQ(again.size(), 1) << qPrintable(again.join('|'));
    EXPECT_TRUE(again[0].startsWith("创建完成")) << qPrintable(again[0]);
    const QString made = again[0].section("账套数据库：", 1);
    EXPECT_EQ(central.value("select count(*) from user_database_tbl where database_name = ?", {made}),
              Value(1));
    EXPECT_EQ(sqlca().database(), shop.name());

    EXPECT_EQ(grantedCards(page), cards);
    widgets::clickButton(page.uo_1, "基础数据");
    widgets::clickButton(page.uo_1, "系统管理");
    EXPECT_EQ(grantedCards(page), cards);
    EXPECT_EQ(dialogs.texts(), QStringList());
    widgets::screenshot(frame, "cards_after_a_creation_cut_off");
    central.run("drop database " + made);
}

TEST_F(SilentServer, aModuleWhoseFunctionsCannotBeReadSaysWhyItsCardsAreGrey)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &page = dynamic_cast<w_module &>(*frame->documents().first());
    const qint64 ms = whileSilent([&] { widgets::clickButton(page.uo_1, "系统管理"); });
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"无法读取该模块的功能：\n" + QString(DbError::lostServerText)});
    EXPECT_EQ(grantedCards(page), QStringList());
    widgets::screenshot(frame, "cards_that_could_not_be_read");

    widgets::clickButton(page.uo_1, "基础数据");
    EXPECT_FALSE(grantedCards(page).isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(SilentServer, aNoteWhoseCommitMeetsAStoppedServerReportsWithinOneLimit)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &note = launch<w_delivery_note>(*frame, delivery_notes::function);
    delivery_notes::fill(note, "张三商店", 2);
    CommitCutter network(server.socketPath());
    const std::optional<qint64> ms =
        stoppedAtTheFirstSave(network, [&] { toolbar::click(*note.dw_toolbar, "保存"); });
    ASSERT_TRUE(ms) << "the save reached no commit";
    EXPECT_TRUE(isWithinTheLimit(*ms)) << *ms << " ms";
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
}

// 刷新, 上一张 and 下一张 with the server stopped leave a stored note's lines on the screen, or mark them as
// not read and refuse 修改 until they are; once the server answers, the next save stores what the screen
// shows, without blaming another user.
TEST_F(SilentServer, aNoteReadWithTheServerStoppedKeepsItsLinesOrRefusesToEditThem)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &note = launch<w_delivery_note>(*frame, delivery_notes::function);
    for (const int lines : {3, 10}) {
        delivery_notes::fill(note, "张三商店", lines);
        toolbar::click(*note.dw_toolbar, "保存");
        ASSERT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    }
    // The newer note, with ten lines, may stand before the other or after it.
    const bool newerFirst = note.dw_main->currentRow() == 1;
    const char *away = newerFirst ? "下一张" : "上一张";
    const char *back = newerFirst ? "上一张" : "下一张";
    const auto storedLines = [&] {
        const Value key = note.dw_main->item(note.dw_main->currentRow(), "main_id");
        return shop.value("select count(*) from sh_detail_tbl where main_id = ?", {key}).toInt();
    };
    struct Road {
        const char *button;
        bool linesKept; // or marked as not read
    };
    for (const Road road : {Road{"刷新", true}, Road{away, false}, Road{back, false}}) {
        SCOPED_TRACE(road.button);
        const QStringList shown = column(*note.dw_detail, "cp_mc");
        const qint64 ms = whileSilent([&] { toolbar::click(*note.dw_toolbar, road.button); });
        EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
        expectToldOfTheServer(DbError::lostServerText);
        const int stored = storedLines();
        if (road.linesKept) {
            EXPECT_EQ(column(*note.dw_detail, "cp_mc"), shown);
            EXPECT_FALSE(note.dw_detail->isUnread());
        } else {
            EXPECT_TRUE(note.dw_detail->isUnread());
            const Value head = note.dw_main->item(note.dw_main->currentRow(), "main_id");
            for (int row = 1; row <= note.dw_detail->rowCount(); ++row)
                EXPECT_EQ(note.dw_detail->item(row, "main_id"), head)
                    << "a line of another note, in row " << row;
            whileSilent([&] { toolbar::click(*note.dw_toolbar, "修改"); });
            expectToldOfTheServer(DbError::lostServerText);
            EXPECT_FALSE(note.isEditing()) << "修改 of lines that are not known";
        }
        widgets::screenshot(frame, QString("note_after_silent_") + road.button);

        toolbar::click(*note.dw_toolbar, "修改");
        ASSERT_TRUE(note.isEditing());
        ASSERT_EQ(note.dw_detail->rowCount(), stored);
        toolbar::click(*note.dw_toolbar, "增行");
        const int added = note.dw_detail->rowCount();
        note.dw_detail->setItem(added, "cp_mc", "添加的产品");
        note.dw_detail->setItem(added, "quantity", 1);
        toolbar::click(*note.dw_toolbar, "保存");
        EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
        EXPECT_EQ(storedLines(), stored + 1);
    }
}

// 刷新 with the server stopped keeps what each kind of list shows: the receipts, customers under their
// category tree, and a statement of receipts.
TEST_F(SilentServer, aRefreshWithTheServerStoppedKeepsWhatEachListShows)
{
    shop.run(
        "insert into bill_tbl (bill_no, bill_date, kh_bm, kh_mc, je) values "
        "('SK1', current_date, 'KH0001', '张三商店', 4), ('SK2', current_date, 'KH0002', '李四超市', 5)");
    auto *frame = widgets::open(std::make_unique<w_main2>());
    const std::pair<qint64, const char *> sheets[] = {
        {202118, "bill_no"}, {206002, "kh_mc"}, {202130, "kh_mc"}};
    for (const auto &[funcid, shownColumn] : sheets) {
        SCOPED_TRACE(funcid);
        auto &sheet = launch<w_onedw_parent>(*frame, funcid);
        const QStringList shown = column(*sheet.dw_browse, shownColumn);
        ASSERT_GE(shown.size(), 2);
        const qint64 ms = whileSilent([&] { toolbar::click(*sheet.dw_toolbar, "刷新"); });
        EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
        expectToldOfTheServer(DbError::lostServerText);
        EXPECT_EQ(column(*sheet.dw_browse, shownColumn), shown);
        EXPECT_FALSE(sheet.dw_browse->isUnread());
    }
}

// A receipt's save that meets a stopped server says that the receipt was not saved, and why; the next one
// stores it.
TEST_F(SilentServer, aReceiptsSaveWithTheServerStoppedSaysThatNothingWasSaved)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &receipts = launch<w_receipt>(*frame, 202118);
    toolbar::click(*receipts.dw_toolbar, "新增");
    widgets::type("\nzssd\n7.25");
    const qint64 ms = whileSilent([&] { toolbar::click(*receipts.dw_toolbar, "保存"); });
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    const QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1) << qPrintable(told.join('|'));
    EXPECT_TRUE(told[0].startsWith("收款单没有保存：") && told[0].endsWith(DbError::lostServerText))
        << qPrintable(told[0]);
    const QString typed = "select group_concat(kh_mc) from bill_tbl where je = 7.25";
    EXPECT_EQ(shop.value(typed), Value());
    toolbar::click(*receipts.dw_toolbar, "保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功!"});
    EXPECT_EQ(shop.value(typed), Value("张三商店"));
}

// A note that adds a customer of a typed name, and 应收明细表, each meeting a stopped server: told once
// within one limit; the note keeps the name as typed and is stored once the server answers, the statement
// keeps its rows.
TEST_F(SilentServer, aNoteOfANewNameAndTheReceivablesReportWithinOneLimit)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &note = launch<w_delivery_note>(*frame, delivery_notes::function);
    delivery_notes::fill(note, "ZS五金", 2);
    const qint64 ms = whileSilent([&] { toolbar::click(*note.dw_toolbar, "保存"); });
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    const QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1) << qPrintable(told.join('|'));
    EXPECT_TRUE(told.first().contains(DbError::lostServerText)) << qPrintable(told.first());
    EXPECT_EQ(note.dw_main->text(1, "kh_mc"), "ZS五金");
    toolbar::click(*note.dw_toolbar, "保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    EXPECT_EQ(shop.value("select count(*) from contacts_tbl where kh_mc = 'ZS五金'"), 1);

    auto &statement = launch<w_statement>(*frame, 202153);
    const int rows = statement.dw_browse->rowCount();
    ASSERT_GT(rows, 0);
    const qint64 queried = whileSilent([&] { widgets::click(statement.cb_1); });
    EXPECT_TRUE(isWithinTheLimit(queried)) << queried << " ms";
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
    EXPECT_EQ(statement.dw_browse->rowCount(), rows);
}

// A record form's save and a template's deletion that meet a stopped server are told within one limit; the
// form keeps its edits, the list its row, and the next try stores only what the screen shows.
TEST_F(SilentServer, aFormsSaveAndAListsDeletionReportWithinOneLimit)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &customers = launch<MasterList>(*frame, 206002);
    widgets::inNextModal<MasterForm>([&](MasterForm &form) {
        form.lookup->goTo("kh_mc");
        widgets::type("停机客户");
        const qint64 ms = whileSilent([&] { toolbar::click(*form.dw_toolbar, "保存"); });
        EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
        expectToldOfTheServer(DbError::lostServerText);
        EXPECT_EQ(form.dw_browse->text(form.dw_browse->currentRow(), "kh_mc"), "停机客户");
        toolbar::click(*form.dw_toolbar, "保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
        toolbar::click(*form.dw_toolbar, "关闭");
    });
    toolbar::click(*customers.dw_toolbar, "新增");
    EXPECT_EQ(shop.value("select count(*) from contacts_tbl where kh_mc = '停机客户'"), Value(1));

    shop.run("delete from msg_tbl");
    shop.run("insert into msg_tbl (mem) values ('您的货已发出'), ('欢迎光临')");
    auto made = std::make_unique<w_post_phonemsg>();
    made->setKind(Window::Kind::Main);
    w_post_phonemsg *sms = widgets::open(std::move(made));
    views::click(*sms->dw_browse, sms->dw_browse->findValue("mem", "欢迎光临"), "mem");
    dialogs.answer(dialogs::Answer::Yes);
    const qint64 ms = whileSilent([&] { widgets::click(sms->cb_9); });
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    EXPECT_EQ(dialogs.takeTexts(), (QStringList{"确定要删除选中的行吗?\n欢迎光临", DbError::lostServerText}));
    EXPECT_EQ(column(*sms->dw_browse, "mem").size(), 2) << "the row was not deleted, and stays on the list";
    EXPECT_FALSE(sms->dw_browse->hasChanges());
    EXPECT_EQ(shop.value("select count(*) from msg_tbl"), Value(2));
}

// The checks that 辅助资料 and 收款 ask of the database before their save, of a value's column and of a typed
// customer's initials, meet a stopped server: told once within one limit, the row kept as typed and stored
// once the server answers.
TEST_F(SilentServer, theChecksBeforeTheSavesOfAuxiliaryValuesAndReceiptsReportWithinOneLimit)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    const struct {
        qint64 function;
        QString column, typed, stored;
    } lists[] = {{206005, "fz_value", "停机单位", "select count(*) from fz_tbl where fz_value = '停机单位'"},
                 {202118, "kh_mc", "zssd", "select count(*) from bill_tbl where kh_bm = 'KH0001'"}};
    for (const auto &[function, column, typed, stored] : lists) {
        SCOPED_TRACE(function);
        auto &list = launch<EditableList>(*frame, function);
        const Value before = shop.value(stored); // other tests of the shop may have stored some
        toolbar::click(*list.dw_toolbar, "新增");
        const int row = list.dw_browse->currentRow();
        list.dw_browse->setItem(row, column, typed);
        if (function == 202118)
            list.dw_browse->setItem(row, "je", 5);
        const qint64 ms = whileSilent([&] { toolbar::click(*list.dw_toolbar, "保存"); });
        EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
        expectToldOfTheServer(DbError::lostServerText);
        EXPECT_EQ(list.dw_browse->text(row, column), typed);
        EXPECT_EQ(shop.value(stored), before);
        toolbar::click(*list.dw_toolbar, "保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功!"});
        EXPECT_EQ(shop.value(stored).toInt(), before.toInt() + 1);
    }
}

// The answer to a note's commit is lost, and then the server stops, or dies: the next step, which first
// finds out, says so once within one limit and keeps the note on the screen; the step after the server is
// back finds out, and the note is stored once.
TEST_F(SilentServer, findingOutALostCommitFromAStoppedOrDeadServerSaysSoOnceAndKeepsTheNote)
{
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &note = launch<w_delivery_note>(*frame, delivery_notes::function);
    const auto save = [&] { toolbar::click(*note.dw_toolbar, "保存"); };
    // The set is the suite's, with what its other tests have stored.
    const qint64 before = shop.value("select count(*) from vrn_main_tbl").toInteger();
    CommitCutter network(server.socketPath());
    for (const bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead" : "stopped");
        delivery_notes::fill(note, "张三商店", 2);
        network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
        save();
        EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
        qint64 ms = 0;
        if (dead) {
            server.kill();
            QElapsedTimer taken;
            taken.start();
            save();
            ms = taken.elapsed();
            server.start();
        } else {
            ms = whileSilent(save);
        }
        EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
        const QStringList told = dialogs.takeTexts();
        ASSERT_EQ(told.size(), 1) << qPrintable(told.join('|'));
        EXPECT_TRUE(told[0].contains(DbError::lostServerText)) << qPrintable(told[0]);
        EXPECT_TRUE(told[0].endsWith("上次的保存是否已经完成还不知道，修改仍在屏幕上。"))
            << qPrintable(told[0]);
        EXPECT_TRUE(note.isOpen());
        EXPECT_EQ(note.dw_detail->text(2, "cp_mc"), "产品2");
        save();
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"上次的保存已经完成。"});
    }
    EXPECT_EQ(shop.value("select count(*) from vrn_main_tbl").toInteger(), before + 2);
}

TEST_F(SilentServer, aClassicTreeThatCannotBeReadShowsTheDatabasesMessage)
{
    auto *frame = widgets::open(std::make_unique<w_frame>());
    const qint64 ms = whileSilent([&] { frame->wf_choosemodule(1); });
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
}

// The opening of a window is one action, whatever its open posts: when the server stops at the click's first
// commit, the rest of the opening waits no more and says nothing more than one message in the database's
// words. A window without its buttons does not stay; once the server answers again, the card opens one that
// works.
TEST_F(SilentServer, aWindowWhoseOpeningMeetsAStoppedServerSaysSoOnceWithinOneLimit)
{
    struct Opening {
        QString module, card;
    };
    CommitCutter network(server.socketPath());
    for (const auto &[module, card] :
         {Opening{"送货管理", "送货单"}, Opening{"送货管理", "收款"}, Opening{"基础数据", "货品资料"}}) {
        SCOPED_TRACE(qPrintable(card));
        auto *frame = widgets::open(std::make_unique<w_main2>());
        auto &page = dynamic_cast<w_module &>(*frame->documents().first());
        widgets::clickButton(page.uo_1, module);
        const std::vector<Element> &elements = page.dw_mid->definition().elements;
        const auto caption = std::ranges::find(elements, card, &Element::text);
        ASSERT_NE(caption, elements.end());
        const auto clickTheCard = [&] {
            widgets::click(page.dw_mid, views::centreOf(*page.dw_mid, 1, caption->name));
            widgets::settle();
        };
        const qsizetype before = frame->documents().size();

        const std::optional<qint64> ms = stoppedAtTheFirstSave(network, clickTheCard);
        ASSERT_TRUE(ms) << "the opening reached no commit";
        EXPECT_TRUE(isWithinTheLimit(*ms)) << *ms << " ms";
        EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
        EXPECT_EQ(frame->documents().size(), before);

        clickTheCard();
        ASSERT_EQ(frame->documents().size(), before + 1);
        if (auto *note = dynamic_cast<w_delivery_note *>(frame->documents().last())) {
            widgets::focus(note->dw_main);
            widgets::press(Qt::Key_N, Qt::ControlModifier);
            EXPECT_EQ(note->dw_detail->rowCount(), 10);
        }
        EXPECT_EQ(dialogs.takeTexts(), QStringList());
        widgets::destroyWindows();
    }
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

// A saved note's deletion that meets a stopped server, at its first statement or after the head's delete, or
// a server that dies after the head's delete and that the program starts again, leaves the note on the
// screen as the database holds it, whole, and the next 删除 deletes it once, without blaming another user.
TEST_F(SilentServer, aDeletionCutByAStoppedServerLeavesTheNoteAsStoredAndTheNextOneDeletesIt)
{
    int restarts = 0;
    server_action::setRestarter([&](const ConnectOptions &, QString *) {
        ++restarts;
        server.start();
        return true;
    });
    const auto noRestarts = qScopeGuard([] { server_action::setRestarter(nullptr); });
    auto *frame = widgets::open(std::make_unique<w_main2>());
    auto &note = launch<w_delivery_note>(*frame, delivery_notes::function);
    const auto remove = [&] {
        dialogs.answer(dialogs::Answer::Yes);
        toolbar::click(*note.dw_toolbar, "删除");
    };
    for (const QString way :
         {"stopped at once", "stopped after the head's delete", "dead after the head's delete"}) {
        SCOPED_TRACE(qPrintable(way));
        delivery_notes::fill(note, "张三商店", 10);
        toolbar::click(*note.dw_toolbar, "保存");
        ASSERT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
        const Value key = note.dw_main->item(note.dw_main->currentRow(), "main_id");
        const QString number = note.dw_main->text(note.dw_main->currentRow(), "bill_no");
        const auto stored = [&](const char *table) {
            return shop.value(QString("select count(*) from %1 where main_id = ?").arg(table), {key}).toInt();
        };

        if (way.endsWith("the head's delete")) {
            // Each line's deletion takes a while, so that the server stops between the head's and the commit.
            shop.run("create trigger slow_line before delete on sh_detail_tbl for each row set @slow = "
                     "sleep(0.05)");
            const auto dropTrigger = qScopeGuard([&] { shop.run("drop trigger slow_line"); });
            StopWhen stop(server,
                          "select count(*) = 0 from " + sqlca().database() +
                              ".vrn_main_tbl where main_id = " + key.toText(),
                          way.startsWith("dead") ? StopWhen::How::Dies : StopWhen::How::Hangs);
            remove();
            ASSERT_TRUE(stop.stop()) << "the deletion never reached the head";
            if (way.startsWith("stopped"))
                server.resume();
        } else {
            const qint64 ms = whileSilent(remove);
            EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
        }
        const QStringList told = dialogs.takeTexts();
        ASSERT_EQ(told.size(), 2) << qPrintable(told.join('|'));
        EXPECT_TRUE(told[1].contains(DbError::lostServerText)) << qPrintable(told[1]);
        EXPECT_EQ(stored("vrn_main_tbl"), 1);
        EXPECT_EQ(stored("sh_detail_tbl"), 10);
        // The note is on the screen as stored; where its lines could not be read again they are marked as
        // not known.
        widgets::settle();
        EXPECT_EQ(note.dw_main->text(note.dw_main->currentRow(), "bill_no"), number);
        EXPECT_EQ(note.dw_detail->rowCount(), 10);
        EXPECT_FALSE(note.dw_main->hasChanges());
        widgets::screenshot(frame, "deletion_" + QString(way).replace(' ', '_').remove('\''));

        remove();
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"确定要删除" + number + "吗？"});
        EXPECT_EQ(stored("vrn_main_tbl"), 0);
        EXPECT_EQ(stored("sh_detail_tbl"), 0);
    }
    EXPECT_EQ(restarts, 1);
}

// After a 保存 that met a stopped server, at its first statement or at its commit, or with the server stopped
// before the edit, or a dead one, the next one asks the server afresh, and stores the edit; a dead server
// that the program starts again takes the save at once.
TEST_F(SilentServer, theMenuManagersNextSaveAfterAStoppedServerStores)
{
    int restarts = 0;
    QPointer<w_menu_manager> manager = widgets::open(std::make_unique<w_menu_manager>());
    ASSERT_TRUE(manager);
    views::click(*manager->dw_1, 1, "modulename");
    ASSERT_GT(manager->dw_2->rowCount(), 0);
    const Value function = manager->dw_2->item(1, "funcid");
    const Value name = manager->dw_2->item(1, "funcname");
    CommitCutter network(server.socketPath());
    const auto save = [&] { widgets::clickButton(manager, "保存"); };
    const auto edit = [&](const QString &text) {
        views::click(*manager->dw_2, 1, "funcname");
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type(text);
    };
    const auto restore = qScopeGuard([&] {
        server_action::setRestarter(nullptr);
        shop.run("update pub_t_func set funcname = ? where funcid = ?", {name, function});
    });
    // The commit cutter's network stands between the window and the server from its way on, last.
    for (const QString way : {"stopped before the edit", "stopped", "dead",
                              "dead, started again by the program", "stopped at the commit"}) {
        SCOPED_TRACE(qPrintable(way));
        const QString text = "改名功能" + QString::number(way.size());
        if (way == "stopped before the edit") {
            server.pause();
            // The click reads the function's methods.
            edit(text);
            expectToldOfTheServer(DbError::lostServerText);
            const qint64 ms = whileSilent(save);
            EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
            expectToldOfTheServer(DbError::lostServerText);
        } else if (way == "dead, started again by the program") {
            server_action::setRestarter([&](const ConnectOptions &, QString *) {
                ++restarts;
                server.start();
                return true;
            });
            edit(text);
            server.kill();
            save();
            EXPECT_EQ(restarts, 1);
            EXPECT_EQ(dialogs.takeTexts(), QStringList());
        } else if (way == "dead") {
            edit(text);
            server.kill();
            save();
            server.start();
            expectToldOfTheServer(DbError::lostServerText);
        } else if (way == "stopped") {
            edit(text);
            const qint64 ms = whileSilent(save);
            EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
            expectToldOfTheServer(DbError::lostServerText);
        } else {
            edit(text);
            const std::optional<qint64> ms = stoppedAtTheFirstSave(network, save);
            ASSERT_TRUE(ms) << "the save reached no commit";
            EXPECT_TRUE(isWithinTheLimit(*ms)) << *ms << " ms";
            EXPECT_EQ(dialogs.takeTexts().size(), 1);
        }
        EXPECT_EQ(manager->dw_2->text(1, "funcname"), text);
        save();
        const QStringList told = dialogs.takeTexts();
        EXPECT_FALSE(told.contains("保存失败")) << qPrintable(told.join('|'));
        EXPECT_EQ(shop.value("select funcname from pub_t_func where funcid = ?", {function}), Value(text));
    }
}

// The method list's 保存工具栏 and the deletions, which ask first, after a server that stopped or died at
// their write: the next try writes, once.
TEST_F(SilentServer, theMenuManagersMethodsAndDeletionsWriteOnceTheServerIsBack)
{
    QPointer<w_menu_manager> manager = widgets::open(std::make_unique<w_menu_manager>());
    const Value module = manager->dw_1->item(1, "moduleid");
    shop.run("insert into pub_t_func (funcid, funcname, upid, runwhat) values (999901, '试验功能', ?, 'w_x')",
             {module});
    shop.run("insert into pub_t_funcmeth (funcid, ordernum, spacenum, methid, methname, method) values "
             "(999901, 1, 0, 'A', '甲', 'ue_a'), (999901, 2, 0, 'B', '乙', 'ue_b')");
    const auto drop = qScopeGuard([&] {
        shop.run("delete from pub_t_funcmeth where funcid = 999901");
        shop.run("delete from pub_t_func where funcid = 999901");
    });
    const auto methods = [&] {
        return shop.value(
            "select group_concat(methname order by ordernum) from pub_t_funcmeth where funcid = "
            "999901");
    };
    views::click(*manager->dw_1, 1, "modulename");
    const int row = manager->dw_2->findValue("funcid", 999901);
    ASSERT_GT(row, 0);
    views::click(*manager->dw_2, row, "funcname");
    ASSERT_EQ(manager->dw_3->rowCount(), 2);

    views::click(*manager->dw_3, 1, "methname");
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    widgets::type("丙");
    const qint64 ms = whileSilent([&] { widgets::clickButton(manager, "保存工具栏"); });
    EXPECT_TRUE(isWithinTheLimit(ms)) << ms << " ms";
    expectToldOfTheServer(DbError::lostServerText);
    EXPECT_EQ(methods(), Value("甲,乙"));
    widgets::clickButton(manager, "保存工具栏");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"成功"});
    EXPECT_EQ(methods(), Value("丙,乙"));

    // Stopped once the question is answered, so that it meets the deletion's own statements.
    views::click(*manager->dw_3, 1, "methname");
    dialogs.answer(dialogs::Answer::Ok, [&] { server.pause(); });
    widgets::clickButton(manager, "删除工具栏");
    server.resume();
    QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 2) << qPrintable(told.join('|')); // the question, and one box of the failure
    EXPECT_TRUE(told[1].startsWith("删除失败") && told[1].contains(DbError::lostServerText))
        << qPrintable(told[1]);
    EXPECT_EQ(manager->dw_3->rowCount(), 2);
    EXPECT_EQ(methods(), Value("丙,乙"));
    dialogs.answer(dialogs::Answer::Ok);
    widgets::clickButton(manager, "删除工具栏");
    EXPECT_EQ(dialogs.takeTexts().size(), 1);
    EXPECT_EQ(methods(), Value("乙"));

    views::click(*manager->dw_2, row, "funcname");
    dialogs.answer(dialogs::Answer::Ok, [&] { server.kill(); });
    widgets::clickButton(manager, "删除二级");
    server.start();
    told = dialogs.takeTexts();
    ASSERT_GE(told.size(), 2) << qPrintable(told.join('|'));
    EXPECT_TRUE(told[1].contains(DbError::lostServerText)) << qPrintable(told[1]);
    EXPECT_EQ(manager->dw_2->findValue("funcid", 999901), row);
    EXPECT_EQ(shop.value("select count(*) from pub_t_func where funcid = 999901"), Value(1));
    views::click(*manager->dw_2, row, "funcname");
    dialogs.answer(dialogs::Answer::Ok);
    widgets::clickButton(manager, "删除二级");
    EXPECT_EQ(dialogs.takeTexts().size(), 1);
    EXPECT_EQ(manager->dw_2->findValue("funcid", 999901), 0);
    EXPECT_EQ(shop.value("select count(*) from pub_t_func where funcid = 999901"), Value(0));
    EXPECT_EQ(methods(), Value());
}
