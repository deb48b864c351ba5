/*
 * Works the product and customer lists inside the main window as a clerk does, from the category
 * tree, the find box and the record form to deletion, import, export, printing and the customer
 * picker. The fixture's `list` must point at an open window before click(), codes() or
 * quickQuery() is used; stockProducts() seeds five products and opens their list. Answers and file
 * names are queued before the button that asks for them, and taking the texts empties them for the
 * next check. An import is judged by what it told, by the rows stored and often by the rows the
 * list then shows.
 */
#include "business/master_data/master_list.h"

#include "business/categories/category_windows.h"
#include "business/delivery_note/w_delivery_note.h"
#include "business/master_data/master_form.h"
#include "platform/core/encodings.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_bar.h"
#include "platform/ui/events.h"
#include "platform/ui/print_preview.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/sheets/conditions/w_query_base.h"
#include "quillon/transfer/pub_w_process.h"
#include "support/commit_cutter.h"
#include "support/main_window_test.h"
#include "support/spreadsheets.h"
#include "support/toolbar.h"
#include "support/trees.h"
#include "support/views.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include <thread>

using dialogs::Answer;
using widgets::type;

namespace {

// What the progress window showed each time it painted its step line, with a note while the busy pointer was
// not on, and "关闭" each time it went; and each value that its bar painted.
class ProgressWatch : public QObject
{
public:
    // Filtering on the application object sees the events of the progress window without a pointer
    // to it, which is needed because that window comes up and goes within one click.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    QStringList seen;
    QList<int> percents;

private:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The bar and the step line are recognised by their parent being a progress window, while
        // the hiding is an event of the window itself.
        const auto *window = qobject_cast<pub_w_process *>(watched->parent());
        if (event->type() == QEvent::Hide && qobject_cast<pub_w_process *>(watched)) {
            seen << "关闭";
        } else if (window && watched == window->hpb_progress && event->type() == QEvent::Paint) {
            // The value is read when the bar paints and not when it is set, so the list holds what
            // reached the screen.
            percents << window->hpb_progress->value();
        } else if (window && watched == window->st_text && event->type() == QEvent::Paint) {
            // The busy pointer is the application's override cursor; without one this is null,
            // which counts as not busy.
            const QCursor *pointer = QGuiApplication::overrideCursor();
            const bool busy = pointer && pointer->shape() == Qt::WaitCursor;
            seen << window->st_text->text() + (busy ? "" : "（没有忙指针）");
        }
        // The event must go on to its receiver, or the windows would neither paint nor hide while
        // they are watched.
        return false;
    }
};

class MasterLists : public MainWindowTest
{
protected:
    void stockProducts()
    {
        // 0101 lies under 01, so a click on 五金 has to list the products of both. 00001 lies under
        // the default category 000 and begins with its code, yet a click on 默认分类 is expected to
        // leave its product E out.
        run("insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, endflag, levelid) values ('01', '五金', '', 'N', 1),"
            " ('0101', '螺丝', '01', 'Y', 2), ('02', '电料', '', 'Y', 1), ('00001', '杂项', '000', 'Y', 2)");
        // The names hold what a query could trip over: a quote, a backslash, a double quote with a
        // tilde, and a percent sign. The prices 1 to 5 and the different memory codes make each
        // row easy to single out.
        run(R"(insert into cp_tbl (cp_bm, cp_mc, lb_bm, price, memory_code) values
               ('A', 'O''Brien', '0101', 1, 'OB'), ('B', 'a\\', '01', 2, 'A'), ('C', '"~灯泡', '02', 3, 'DP'),
               ('D', '抹布', '000', 4, 'MB'), ('E', 'a%', '00001', 5, 'A'))");
        // The list is opened after the inserts, so it starts with the five products. Rows that a
        // test inserts later need a 刷新.
        list = &launch<w_cp>(206003);
    }

    void click(const QString &button) { toolbar::click(*list->dw_toolbar, button); }
    // Column 2 holds the record's code. The codes are joined in the order shown, so a comparison
    // checks the sorting as well as the choice of rows.
    QString codes() const
    {
        QStringList shown;
        for (int row = 1; row <= list->dw_browse->rowCount(); ++row)
            shown << list->dw_browse->text(row, 2);
        return shown.join(' ');
    }
    QString quickQuery(const QString &keyword)
    {
        views::click(*list->dw_cx, 1, "col_key");
        // The keyword of the previous query is still in the box and must be replaced, not added
        // to.
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        type(keyword);
        views::click(*list->dw_cx, 1, "b_query");
        return codes();
    }
    // Does the work in the form that the button opens, and closes it.
    void inForm(const QString &button, std::function<void(qvx_vo_toolbar &)> work)
    {
        // The handler waits for the form that the click below opens. It presses 关闭 at the end, so
        // a form left with unsaved edits asks then, and the answer has to be queued beforehand.
        widgets::inNextModal<MasterForm>([work](MasterForm &form) {
            work(*form.dw_toolbar);
            toolbar::click(*form.dw_toolbar, "关闭");
        });
        click(button);
    }
    // The keys end with an Enter that saves the name, as the categories are found stored although
    // 取消 is what closes the dialog.
    void addCategories(w_lb_base &window, const QString &button, const QString &keys)
    {
        widgets::inNextModal<w_lb_edit_base>([keys](w_lb_edit_base &dialog) {
            type(keys);
            widgets::clickButton(&dialog, "取消");
        });
        toolbar::click(*window.dw_toolbar, button);
    }
    QString import(const QString &lines)
    {
        QFile file(folder.path("rows.csv"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.toUtf8());
        // Closing the file writes out what is still buffered, so the import reads all the lines.
        file.close();
        dialogs.pickFile(file.fileName());
        click("导入");
        // Several boxes come back as one text with a bar between them. A test can thus check their
        // number and order in one comparison.
        return dialogs.takeTexts().join('|');
    }

    MasterList *list = nullptr;
};

TEST_F(MasterLists, aProductIsFiledUnderNewCategoriesWhichThenStay)
{
    // The handler is queued here and runs when function 206009 is opened below.
    widgets::inNextModal<w_cp_lb>([this](w_cp_lb &window) {
        addCategories(window, "新增同级", "五金\n");
        // The new category has to be selected first, as 新增下级 puts the next one under it: 螺丝
        // becomes 0101 with 01 as its parent.
        trees::click(window.tv_browse, "01 五金");
        addCategories(window, "新增下级", "螺丝\n");
        widgets::screenshot(&window, "w_cp_lb");
        toolbar::click(*window.dw_toolbar, "关闭");
    });
    mainWindow().of_select_function(206009);
    // The default category 000 is there from the start and is left out.
    EXPECT_EQ(rows("select lb_bm, memory_code, p_bm from cp_lb_tbl where lb_bm <> '000' order by lb_bm"),
              QList<ValueList>({{"01", "WJ", ""}, {"0101", "LS", "01"}}));

    list = &launch<w_cp>(206003);
    trees::clickExpander(list->tv_browse, "01 五金");
    trees::click(list->tv_browse, "0101 螺丝");
    inForm("新增", [](qvx_vo_toolbar &form) {
        type("六角螺栓\n");
        toolbar::click(form, "保存");
        // The Enter after the name has moved the cursor to the size. The second save must then
        // complete the stored record, and a single row with both values shows that it does.
        type("M8");
        toolbar::click(form, "保存");
    });
    EXPECT_EQ(codes(), "01010001");
    EXPECT_EQ(rows("select cp_mc, cp_gg, lb_bm from cp_tbl"), QList<ValueList>({{"六角螺栓", "M8", "0101"}}));

    click("删除类别");
    EXPECT_EQ(dialogs.lastText(), "该类别下有货品，不能删除");

    widgets::inNextModal([](QWidget &) { type("螺栓\n"); });
    click("修改类别");
    // The list shows the category's new name at once, without a 刷新.
    EXPECT_EQ(list->dw_browse->text(1, "lb_bm_mc"), "螺栓");

    // With the root of the tree selected there is no category to hand on, so the new row falls to
    // the default 000. Nothing is typed in the form, and the row leaves the list again when it
    // closes.
    trees::click(list->tv_browse, "货品类别");
    inForm("新增", [this](qvx_vo_toolbar &) { EXPECT_EQ(list->dw_browse->text(2, "lb_bm"), "000"); });
    EXPECT_EQ(codes(), "01010001");
}

TEST_F(MasterLists, customersHaveCategoriesOfTheirOwn)
{
    widgets::inNextModal<w_kh_lb>([this](w_kh_lb &window) {
        addCategories(window, "新增下级", "华东\n");
        window.close();
    });
    list = &launch<w_kh>(206002);
    // The category is made while the list is already open, so the tree learns of it by the 刷新 that
    // follows.
    mainWindow().of_select_function(206010);
    click("刷新");
    trees::click(list->tv_browse, "01 华东");
    inForm("新增", [](qvx_vo_toolbar &form) {
        type("东方商行");
        toolbar::click(form, "保存");
    });
    widgets::screenshot(&mainWindow(), "w_kh");
    click("新增下级");
    // The category has just received a customer, and one that holds records may not become a
    // parent.
    EXPECT_EQ(dialogs.lastText(), "该类别下有客户，不能增加下级");
    EXPECT_EQ(value("select lb_bm from contacts_tbl"), "01");
    // The one product category is the default. 华东 went to the customers' own table.
    EXPECT_EQ(value("select count(*) from cp_lb_tbl"), Value(1));
}

// The find box tells characters beyond the Basic Multilingual Plane apart, as the pickers do, with its
// wildcards kept; the set's collation weighs them all alike.
TEST_F(MasterLists, theQuickQueryFindsNamesAsAReaderSeesThem)
{
    // The names differ in their first character alone, K1 from K2 and K3 from K4 and K5, so a
    // comparison that treats these characters as equal would return too many rows.
    run("insert into contacts_tbl (kh_bm, kh_mc, lb_bm) values ('K1', '🍎水果店', '000'), "
        "('K2', '🍌水果店', '000'), ('K3', '𠮷野家', '000'), ('K4', '𠀀野家', '000'), ('K5', '𠀁野家', "
        "'000'), "
        "('K6', 'Café', '000')");
    list = &launch<w_kh>(206002);
    // The underscore stands for one character, also for one that UTF-16 stores in two units, so
    // "_野家" finds K3, K4 and K5. CAFE finds Café, as case and accent do not count.
    const std::pair<QString, QString> keywords[] = {{"🍌水果店", "K2"}, {"🍌", "K2"},   {"水果", "K1 K2"},
                                                    {"𠀀野家", "K4"},  {"𠀁", "K5"},  {"_野家", "K3 K4 K5"},
                                                    {"𠀀%家", "K4"},   {"%𠮷", "K3"}, {"CAFE", "K6"}};
    for (const auto &[keyword, expected] : keywords)
        EXPECT_EQ(quickQuery(keyword), expected) << qPrintable(keyword);
    EXPECT_EQ(quickQuery("🍌水果店"), "K2");
    widgets::screenshot(&mainWindow(), "w_kh_found_beyond_the_plane");
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
}

TEST_F(MasterLists, theTreeAndTheQuickQueryEachStartFromAllRows)
{
    stockProducts();
    EXPECT_EQ(codes(), "A B C D E");
    widgets::screenshot(&mainWindow(), "w_cp");
    // 五金 comes after 电料 on purpose: if the second click searched within the first one's rows,
    // nothing would be left.
    const std::pair<QString, QString> categories[] = {
        {"000 默认分类", "D"}, {"货品类别", "A B C D E"}, {"02 电料", "C"}, {"01 五金", "A B"}};
    for (const auto &[category, expected] : categories) {
        trees::click(list->tv_browse, category);
        EXPECT_EQ(codes(), expected);
    }
    const std::pair<QString, QString> keywords[] = {
        {" 抹 ", "D"}, {"O'Brien", "A"}, {"a\\", "B"}, {"\"", "C"}, {"~", "C"}, {"a_", "B E"}, {"  ", "B E"}};
    for (const auto &[keyword, expected] : keywords)
        EXPECT_EQ(quickQuery(keyword), expected) << qPrintable(keyword);
    list->dw_cx->setItem(1, "col_cx", "lb_bm_mc"); // offered once it is ticked in 列设置
    EXPECT_EQ(quickQuery("电料"), "C");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"请输入一个值"});

    views::clickArrow(*list->dw_cx, 1, "col_cx");
    DataView *columns = views::openList(*list->dw_cx);
    ASSERT_TRUE(columns);
    // Zero means that no row has the value: the category's name is not among the columns offered
    // until it is ticked, which is why the test set it directly.
    EXPECT_EQ(columns->findValue("col_en", "lb_bm_mc"), 0);
    views::click(*columns, columns->findValue("col_en", "memory_code"), "col_cn");
    // Choosing a column puts the cursor in the keyword, so the text needs no click and its Enter
    // starts the query.
    type("dp\n");
    EXPECT_EQ(codes(), "C");
    // A code is searched as codes are kept, its wildcards kept.
    const std::pair<QString, QString> codeKeywords[] = {
        {"ＤＰ", "C"}, {"d-p", "C"}, {"_b", "A D"}, {"-", ""}};
    for (const auto &[keyword, expected] : codeKeywords)
        EXPECT_EQ(quickQuery(keyword), expected) << qPrintable(keyword);
    widgets::inNextModal([](QWidget &dialog) {
        widgets::screenshot(&dialog, "w_cp_columns");
        widgets::press(Qt::Key_Escape);
    });
    click("列设置");
    click("刷新");
    EXPECT_EQ(codes(), "A B C D E");
}

// A category's code is matched as it stands: one that holds a % or an _ lists its own products alone.
TEST_F(MasterLists, aCategoryCodeWithWildcardsListsOnlyItsOwnProducts)
{
    // Taken as patterns, % would match any code and 0_ would match 01 and 02. The expected lists
    // are P alone for the first and nothing for the second.
    run("insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, endflag, levelid) values ('%', '百分', '', 'Y', 1), "
        "('0_', '下划', '', 'Y', 1)");
    // Inserted before stockProducts(), which opens the list, so the row is there without a 刷新.
    run("insert into cp_tbl (cp_bm, cp_mc, lb_bm) values ('P', '百分货', '%')");
    stockProducts();
    const std::pair<QString, QString> categories[] = {{"% 百分", "P"}, {"0_ 下划", ""}, {"01 五金", "A B"}};
    for (const auto &[category, expected] : categories) {
        trees::click(list->tv_browse, category);
        EXPECT_EQ(codes(), expected) << qPrintable(category);
    }
}

TEST_F(MasterLists, queriesDoNotAccumulate)
{
    stockProducts();
    // The pointer to a member chooses the grid that receives the value, dw_num for numbers or
    // dw_more for texts. 清空 comes first so that a value kept from the last query cannot take part.
    const auto query = [this](DataView *w_query_base::*conditions, const QString &keys) {
        widgets::inNextModal<w_query_base>([&](w_query_base &dialog) {
            widgets::clickButton(&dialog, "清空(R)");
            views::click(*(dialog.*conditions), 1, "value1");
            widgets::screenshot(&dialog, "w_cp_query");
            type(keys + "\n");
        });
        click("查询");
        return codes();
    };
    EXPECT_EQ(query(&w_query_base::dw_num, "4"), "D E");
    // Product A costs 1, so it would be missing if the price of 4 from the first query still
    // applied.
    EXPECT_EQ(query(&w_query_base::dw_more, "A"), "A");
    // A query without any condition asks first. No keeps the rows as they are, and Yes brings back
    // the whole list.
    dialogs.answer(Answer::No);
    EXPECT_EQ(query(&w_query_base::dw_more, ""), "A");
    dialogs.answer(Answer::Yes);
    EXPECT_EQ(query(&w_query_base::dw_more, ""), "A B C D E");
}

TEST_F(MasterLists, theFormMovesTheHighlightAndGivesUnsavedRowsBack)
{
    stockProducts();
    // This No is for the question at closing. The refused save leaves the edit in the form, and
    // the list must come out of it without the change.
    dialogs.answer(Answer::No);
    inForm("修改", [this](qvx_vo_toolbar &form) {
        toolbar::click(form, "下一条");
        EXPECT_EQ(list->dw_browse->nextHighlighted(), 2);
        // C is the code of another product, so the save is refused as one that exists already.
        type("C\n");
        toolbar::click(form, "保存");
        EXPECT_TRUE(dialogs.lastText().contains("存在")) << qPrintable(dialogs.lastText());
    });
    EXPECT_EQ(codes(), "A B C D E");
    EXPECT_FALSE(list->dw_browse->hasChanges());
}

TEST_F(MasterLists, enterAndTheDoubleClickEditOnlyForARoleThatMay)
{
    stockProducts();
    // The double-click has to open a form for this handler to close. Later, without the right, no
    // handler is queued and the test checks that no form is there.
    widgets::inNextModal<MasterForm>([](MasterForm &form) { form.close(); });
    views::doubleClick(*list->dw_browse, 1, "cp_mc");
    click("关闭");

    run("delete from pub_t_userfuncmeth where funcid = 206003 and methid = 'M'");
    // The right was deleted in the database, so the list is opened again to take it up.
    list = &launch<w_cp>(206003);
    views::doubleClick(*list->dw_browse, 1, "cp_mc");
    type("\n");
    EXPECT_FALSE(windows::find("w_cp_edit"));
    // Adding is a right of its own and still works. The sixth row is the new one, which is in the
    // list while its form is open.
    inForm("新增", [this](qvx_vo_toolbar &) { EXPECT_EQ(list->dw_browse->rowCount(), 6); });
}

TEST_F(MasterLists, aRefusedDeleteLeavesTheRow)
{
    stockProducts();
    views::click(*list->dw_browse, 1, "cp_mc");
    // Down from row 1 leads to B, so the key must move the record that 删除 works on.
    widgets::press(Qt::Key_Down);
    // The trigger raises an error on each deleted row, so the server refuses the deletion after
    // the clerk has said yes.
    run("create trigger kept before delete on cp_tbl for each row signal sqlstate '45000'");
    dialogs.answer(Answer::Yes);
    click("删除");
    EXPECT_EQ(codes(), "A B C D E");

    run("drop trigger kept");
    views::click(*list->dw_browse, 2, "cp_mc");
    widgets::press(Qt::Key_Down);
    dialogs.answer(Answer::Yes);
    click("删除");
    // Down from row 2 leads to C, and this time the deletion goes through.
    EXPECT_EQ(value("select group_concat(cp_bm order by cp_bm) from cp_tbl"), "A,B,D,E");
}

// Found out later, a deletion that was not made leaves the list as a refused one does: each row where it
// stood, with the highlight on it, so that the next 删除 asks about the same record.
TEST_F(MasterLists, aDeletionFoundNotMadePutsTheRowBackInPlaceWithItsHighlight)
{
    stockProducts();
    CommitCutter network;
    views::click(*list->dw_browse, 2, "cp_mc");
    ASSERT_EQ(list->dw_browse->text(2, 2), "B");
    // The request is what gets lost, so the server never receives the commit and B stays stored.
    // The program cannot know this yet.
    network.cutNextSave(CommitCutter::Lost::Request, CommitCutter::Then::ServerAway);
    dialogs.answer(Answer::Yes);
    click("删除");
    // Text 0 is the question whether to delete, and text 1 tells that no answer came.
    EXPECT_EQ(dialogs.takeTexts().value(1), DbError::unansweredText("删除"));
    const auto expectAsBefore = [&] {
        EXPECT_EQ(codes(), "A B C D E");
        // Row 2 is the first highlighted row, and the search from there on finds no other. A
        // highlight left on a second row would make the next 删除 take that one too.
        EXPECT_EQ(list->dw_browse->nextHighlighted(), 2);
        EXPECT_EQ(list->dw_browse->nextHighlighted(2), 0);
        EXPECT_EQ(list->dw_browse->currentRow(), 2);
    };
    // The list shows the rows as the database had them before, the deletion not made as far as anyone knows.
    {
        SCOPED_TRACE("not known yet");
        expectAsBefore();
    }
    // The next press finds out, and ends there: a further 删除 takes a further press, and names the record.
    click("删除");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{unanswered_commit::settledText("删除", false) + '\n' +
                                               unanswered_commit::pressEndedText()});
    expectAsBefore();
    EXPECT_EQ(value("select group_concat(cp_bm order by cp_bm) from cp_tbl"), "A,B,C,D,E");
    // The deletion is asked about once more and declined, because the point here is the record
    // that the question names.
    dialogs.answer(Answer::No);
    click("删除");
    EXPECT_THAT(dialogs.takeTexts().join('|').toStdString(), testing::HasSubstr("确定要删除选中的行吗?\nB"));
}

// The network stalls at the deletion's commit: the server keeps the clerk's session, its open transaction
// and the row's lock. Another clerk's save of that record waits on the lock only until the first clerk's
// next action, which ends the old session before it finds out; the other save never fails for it.
TEST_F(MasterLists, aStalledCommitsLockHoldsAnotherClerksSaveOnlyUntilTheNextAction)
{
    stockProducts();
    CommitCutter network;
    // Without this the server would end the session with the connection, and the lock that the
    // other clerk has to wait for would be gone.
    network.setServerSideKept(true);
    views::click(*list->dw_browse, 2, "cp_mc");
    network.cutNextSave(CommitCutter::Lost::Request, CommitCutter::Then::ServerAway);
    dialogs.answer(Answer::Yes);
    click("删除");
    EXPECT_EQ(dialogs.takeTexts().value(1), DbError::unansweredText("删除"));

    std::optional<QString> otherClerk; // the other save's error, empty when it went through
    // The other clerk needs a thread and a connection of their own, because the update blocks
    // while this thread goes on clicking. The options are read here, on the test's thread, and
    // handed over in the capture.
    std::thread clerk([&otherClerk, options = options()] {
        TestConnection other(options);
        const bool saved =
            other.db().executeImmediate("set session innodb_lock_wait_timeout = 30") &&
            other.db().execute("update cp_tbl set price = 20 where cp_bm = 'B'") &&
            other.db().commit().match([] { return true; }, [] { return false; }, [] { return false; });
        // Written by the other thread and read after join(), so the two threads do not touch it at
        // the same time.
        otherClerk = saved ? QString() : other.db().error().text;
    });
    const auto waiting = [this] {
        // Looks for the blocked update in the server's list of running statements. This query
        // begins with "select", so it does not find itself.
        return value("select count(*) from information_schema.processlist where info like 'update cp_tbl set "
                     "price%'")
            .toInt();
    };
    // The click must come after the update is seen waiting, or the test would pass without any
    // lock in play. A failure here does not end the test, since leaving it before join() would
    // destroy a running thread and end the program.
    EXPECT_TRUE(widgets::waitUntil([&] { return waiting() > 0; })) << "the other save does not wait";
    click("删除");
    clerk.join();
    EXPECT_EQ(dialogs.takeTexts(), QStringList{unanswered_commit::settledText("删除", false) + '\n' +
                                               unanswered_commit::pressEndedText()});
    ASSERT_TRUE(otherClerk);
    EXPECT_EQ(*otherClerk, QString());
    // B is still there at the price of 20: the deletion was undone, and the other clerk's save
    // went through.
    EXPECT_EQ(value("select group_concat(concat(cp_bm, ' ', price) order by cp_bm) from cp_tbl"),
              "A 1.0000,B 20.0000,C 3.0000,D 4.0000,E 5.0000");
}

// Whichever road a memory code takes, typed in the form, imported or made from the name, it holds what the
// picker searches, and the picker finds the product by it however the clerk types it.
TEST_F(MasterLists, aMemoryCodeIsKeptAsThePickerSearchesItWhicheverRoadItTakes)
{
    stockProducts();
    trees::click(list->tv_browse, "02 电料");
    widgets::inNextModal<MasterForm>([this](MasterForm &form) {
        type("梨");
        // The first code has no letter or digit and is refused. The second is stored as LI1E,
        // without the hyphen, the blank and the accent.
        for (const QString code : {"-_-", "li-1 é"}) {
            views::click(*form.dw_browse, form.dw_browse->currentRow(), "memory_code");
            widgets::press(Qt::Key_A, Qt::ControlModifier);
            type(code + "\t");
        }
        EXPECT_EQ(dialogs.takeTexts(),
                  QStringList{"“-_-”中没有字母或数字（助记码只保存字母和数字，查找时按它们查）。"});
        toolbar::click(*form.dw_toolbar, "保存");
        toolbar::click(*form.dw_toolbar, "关闭");
    });
    // This click opens the form for the handler queued above. The tree stands on 电料, so the
    // product is filed under 02.
    click("新增");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    const QString titles = "货品编码,货品名称,助记码\n";
    // One bad row refuses the whole file, so P1 is not stored either, although nothing is wrong
    // with it.
    EXPECT_EQ(
        import(titles + "P1,铜线,tx\nP2,空,-_-"),
        "第 3 行“助记码”的“-_-”中没有字母或数字（助记码只保存字母和数字，查找时按它们查），没有导入任何数据");
    // P3 gives its code with a blank in it, P4 in full-width letters, P5 leaves it to be made from
    // the name, and P6 gives it in kana. They become ABC, AB, OLSTRASSE and SKR.
    EXPECT_EQ(import(titles + "P3,ab货,ab c\nP4,全角,ＡＢ\nP5,Øl Straße,\nP6,さくら,さくら"),
              "导入成功，共 4 条");
    EXPECT_EQ(
        rows("select cp_mc, memory_code from cp_tbl where lb_bm = '02' and cp_bm <> 'C' order by cp_mc"),
        QList<ValueList>({{"ab货", "ABC"},
                          {"Øl Straße", "OLSTRASSE"},
                          {"さくら", "SKR"},
                          {"全角", "AB"},
                          {"梨", "LI1E"}}));

    auto &note = launch<w_delivery_note>(202111);
    widgets::press(Qt::Key_N, Qt::ControlModifier);
    // The typed forms differ from the stored codes in case, width, hyphens and accent, and "olstr"
    // is just the beginning of OLSTRASSE.
    const std::pair<QString, QString> typed[] = {
        {"li1e", "梨"}, {"ＡＢＣ", "ab货"}, {"olstr", "Øl Straße"}, {"skr", "さくら"}, {"Li-1-É", "梨"}};
    for (const auto &[code, name] : typed) {
        views::click(*note.dw_detail, 1, "cp_mc");
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        type(code);
        widgets::press(Qt::Key_Down);
        type("\n");
        EXPECT_EQ(note.dw_detail->text(1, "cp_mc"), name) << qPrintable(code);
    }
}

// A product's name and size are told apart as a reader tells them, by the import as by the form: case and
// width fold first, so that a small m is no rn.
TEST_F(MasterLists, theImportAndTheFormRefuseTheSameTwins)
{
    stockProducts();
    // They are filed under 02 next to the stocked C, which makes four, and the count at the end
    // shows that no twin was stored.
    run("insert into cp_tbl (cp_bm, cp_mc, cp_gg, lb_bm) values ('F', '螺丝钉', 'M6', '02'), ('G', '卷尺', "
        "'5m', "
        "'02'), ('H', 'MINI电钻', '', '02')");
    trees::click(list->tv_browse, "02 电料");
    // The first three differ from a stored product in case alone. The fourth reads like M6 because
    // r and n side by side look like an m, and it is told in other words, as looking the same.
    const std::tuple<QString, QString, QString> cases[] = {
        {"螺丝钉", "m6", "货品“螺丝钉 m6”与已有的货品“螺丝钉 M6”（F）同名，不能重复"},
        {"卷尺", "5M", "货品“卷尺 5M”与已有的货品“卷尺 5m”（G）同名，不能重复"},
        {"mini电钻", "", "货品“mini电钻”与已有的货品“MINI电钻”（H）同名，不能重复"},
        {"螺丝钉", "rn6", "货品“螺丝钉 rn6”与已有的货品“螺丝钉 M6”（F）看起来相同，不能重复"},
    };
    for (const auto &[name, size, told] : cases) {
        SCOPED_TRACE(qPrintable(name + ' ' + size));
        // The titles are row 1 of the sheet, so the product is named as row 2.
        EXPECT_EQ(import(QString("货品编码,货品名称,规格\nP1,%1,%2").arg(name, size)),
                  "没有导入任何数据。\n第 2 行：" + told);
        widgets::inNextModal<MasterForm>([&](MasterForm &form) {
            // The values are set directly and the save is called by its event, so the form judges
            // the very texts that the file held.
            form.dw_browse->setItem(form.dw_browse->currentRow(), "cp_mc", name);
            form.dw_browse->setItem(form.dw_browse->currentRow(), "cp_gg", size);
            form.ue_save();
            EXPECT_EQ(dialogs.takeTexts(), QStringList{told});
            dialogs.answer(Answer::No);
            toolbar::click(*form.dw_toolbar, "关闭");
        });
        click("新增");
        // The question at closing is dropped so that the next import's texts stand alone.
        dialogs.takeTexts();
    }
    EXPECT_EQ(value("select count(*) from cp_tbl where lb_bm = '02'"), 4);
    // The same names with other sizes are different products.
    EXPECT_EQ(import("货品编码,货品名称,规格\nP1,螺丝钉,M8\nP2,卷尺,3m"), "导入成功，共 2 条");
}

TEST_F(MasterLists, anImportIsCompletedAndSavedWholeOrNotAtAll)
{
    stockProducts();
    trees::click(list->tv_browse, "02 电料");
    const QString titles = "货品编码,货品名称,类别\n";
    // Refused are a stored code in another case or width, a row without a name and an unknown
    // category. The titles, a good row and an empty one come first, so the bad row is row 4, and
    // the good one must not be stored either.
    const std::pair<QString, QString> refused[] = {{"a,重复,", "编码 a 已经存在"},
                                                   {"Ａ,全角,", "编码 Ａ 已经存在"},
                                                   {"X,,", "货品名称不能为空"},
                                                   {",钉,没有", "类别 没有 不存在"}};
    // Counted as the sheet counts its rows, the titles and an empty row too.
    for (const auto &[line, problem] : refused)
        EXPECT_EQ(import(titles + ",好的,\n,,\n" + line), "没有导入任何数据。\n第 4 行：" + problem);
    // A code that no stored record has, given twice in the file, as the set compares codes.
    EXPECT_EQ(import(titles + "d1,甲,\n,,\nD1,乙,"),
              "没有导入任何数据。\n第 4 行：编码 D1 在第 2 行已经给过，同一文件中一个编码只能给一次");
    EXPECT_EQ(import(titles + "d1,甲,\n,,\nＤ１,乙,"),
              "没有导入任何数据。\n第 4 行：编码 Ｄ１ 在第 2 行已经给过，同一文件中一个编码只能给一次");
    // The commit is cut before the server has it: the next step says so first, and the rows leave the list.
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Request, CommitCutter::Then::ServerAway);
    EXPECT_EQ(import(titles + ",好的,"), DbError::unansweredText("导入"));
    // The file itself gives 020001, so the row without a code before it receives 020002. The last
    // row names the category 螺丝 and takes its code from there, 01010001. The empty row is counted
    // out of the three and named.
    EXPECT_EQ(import(titles + ",开关,\n,,\n020001,插座,\n,垫片,螺丝"),
              "上次的导入没有完成，没有导入任何数据，可以再次导入。|导入成功，共 3 条\n第 3 "
              "行没有可导入的内容，没有导入");
    EXPECT_EQ(rows("select cp_bm, lb_bm, memory_code from cp_tbl where cp_bm like '0%' order by id"),
              QList<ValueList>({{"020002", "02", "KG"}, {"020001", "02", "CZ"}, {"01010001", "0101", "DP"}}));
    // The new rows stand below the selected category's C in the order of the file. 好的, whose
    // commit never arrived, is not among them.
    EXPECT_EQ(codes(), "C 020002 020001 01010001");

    // The server has it, though the program never heard so: the next step says so, and the row is there once.
    network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
    EXPECT_EQ(import(titles + ",好的,"), DbError::unansweredText("导入"));
    // Here the next step is a 刷新 and not another import: it tells the outcome first and then reads
    // the list anew, sorted by code, with 好的 as 020003.
    click("刷新");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"上次的导入已经完成。"});
    EXPECT_EQ(value("select count(*) from cp_tbl where cp_mc = '好的'"), Value(1));
    EXPECT_EQ(codes(), "01010001 020001 020002 020003 A B C D E");
    EXPECT_FALSE(list->dw_browse->hasChanges());
}

// However many rows there are, the save shows its steps on the progress window of the reading, under the
// busy pointer, and the window goes only when the outcome is told; its bar runs once over both. A row
// refused at the end stores nothing.
// The count told is of the rows stored, and every other row of the sheet is named: an empty one, and one
// whose data stand only under a column that the user chose to leave out.
TEST_F(MasterLists, everyRowOfTheSheetIsStoredOrNamed)
{
    stockProducts();
    // The answer is for the question about 颜色, a column that the list does not have.
    dialogs.answer(Answer::Ok);
    EXPECT_EQ(
        import("货品编码,货品名称,颜色\nP1,好的,\n,,红\n,,\nP2,钉,蓝"),
        "以下各列中有数据，但软件中没有导入它们的列：\n“颜色”\n\n不导入这些列中的数据，继续导入其余各列吗？|"
        "导入成功，共 2 条\n第 3、4 行没有可导入的内容，没有导入");
    // P2 had a value under 颜色 as well. It is stored without it, since its other columns hold data.
    EXPECT_EQ(rows("select cp_bm, cp_mc from cp_tbl where cp_bm like 'P%' order by cp_bm"),
              QList<ValueList>({{"P1", "好的"}, {"P2", "钉"}}));

    QString many = "货品编码,货品名称\n";
    // Makes rows 2 to 13 of the sheet empty, so P3 stands in row 14. The message names the first
    // ten and gives the number 12 for the whole.
    for (int row = 1; row <= 12; ++row)
        many += ",\n";
    EXPECT_EQ(import(many + "P3,垫片"),
              "导入成功，共 1 条\n第 2、3、4、5、6、7、8、9、10、11 等 12 行没有可导入的内容，没有导入");
}

TEST_F(MasterLists, aLargeImportsSaveShowsItsStepsOnTheProgressWindowUnderTheBusyPointer)
{
    stockProducts();
    // The short run is enough to have the steps painted many times; the variable turns on the long
    // one.
    const int count = qEnvironmentVariableIsSet("TABREL_SOAK") ? 200000 : 3000;
    QString lines = "货品编码,货品名称\n";
    for (int row = 1; row <= count; ++row)
        lines += QString("P%1,货品%1\n").arg(row);
    const auto steps = [](const QStringList &seen, const QString &step) {
        // The pattern is anchored at both ends, so a step painted without the busy pointer, which
        // carries a note behind it, does not count.
        return seen.filter(QRegularExpression("^正在处理:" + step + " \\d+ / \\d+$")).size();
    };

    ProgressWatch refused;
    EXPECT_EQ(import(lines + "P1,重复\n"),
              QString("没有导入任何数据。\n第 %1 行：编码 P1 在第 2 行已经给过，同一文件中一个编码只能给一次")
                  .arg(count + 2));
    // The five stocked products remain alone. The 3000 good rows before the repeated one are not
    // stored.
    EXPECT_EQ(value("select count(*) from cp_tbl"), Value(5));
    EXPECT_EQ(codes(), "A B C D E");
    EXPECT_GE(steps(refused.seen, "检查"), 10) << qPrintable(refused.seen.join('|'));
    // The window went once, and nothing was painted after it.
    EXPECT_EQ(refused.seen.filter("关闭"), QStringList{"关闭"});
    EXPECT_EQ(refused.seen.last(), "关闭");

    // A second watch starts with empty lists, so the refused import's steps do not mix with these.
    ProgressWatch saved;
    EXPECT_EQ(import(lines), QString("导入成功，共 %1 条").arg(count));
    EXPECT_EQ(value("select count(*) from cp_tbl"), Value(count + 5));
    const QStringList seen = saved.seen;
    const QString whole = seen.join('|');
    // This step line ends the reading. The steps looked for below must come after it and on the
    // same window.
    const qsizetype read = seen.indexOf("正在处理:读取完成");
    ASSERT_GE(read, 0) << qPrintable(whole);
    EXPECT_EQ(seen.filter("没有忙指针"), QStringList()) << qPrintable(whole);
    // The first 关闭 is also the last entry, which rules out a window that went after the reading
    // and came back for the save.
    EXPECT_EQ(seen.indexOf("关闭"), seen.size() - 1) << qPrintable(whole);
    const QStringList saving = seen.mid(read);
    EXPECT_GE(steps(saving, "检查"), 10) << qPrintable(whole);
    EXPECT_GE(steps(saving, "保存"), 10) << qPrintable(whole);
    EXPECT_TRUE(saving.contains(QString("正在处理:保存 %1 / %1").arg(count))) << qPrintable(whole);
    EXPECT_GE(steps(saving, "核对"), 10) << qPrintable(whole);
    // The bar may stand still but not go back, which it would if the save started it again from
    // zero.
    EXPECT_TRUE(std::ranges::is_sorted(saved.percents)) << testing::PrintToString(saved.percents);
    EXPECT_GE(saved.percents.value(saved.percents.size() - 1), 99) << testing::PrintToString(saved.percents);
}

TEST_F(MasterLists, aPriceTooLargeForItsColumnImportsNothingAndSaysWhere)
{
    stockProducts();
    // P1 has the widest price that fits, 11 digits before the point and a minus sign, and is
    // accepted on its own below. Together with P2 it is refused, as the file is stored whole or
    // not at all.
    EXPECT_EQ(import("货品编码,货品名称,单价\nP1,好的,-99999999999.9999\nP2,钉,1e20"),
              "第 3 行“单价”超出范围（整数部分最多 11 位），没有导入任何数据");
    EXPECT_EQ(codes(), "A B C D E");
    EXPECT_FALSE(list->dw_browse->hasChanges());
    EXPECT_EQ(import("货品编码,货品名称,单价\nP1,好的,-99999999999.9999"), "导入成功，共 1 条");
    EXPECT_EQ(value("select price from cp_tbl where cp_bm = 'P1'"),
              Value(*Decimal::parse(u"-99999999999.9999")));

    // A code that the rule makes too long for its column is named with its column and the limit.
    run("update bmgz_tbl set xh_len = 60 where pj_lb = 'cp_tbl'");
    const QString refused = import("货品编码,货品名称,单价\n,钉,1");
    // The text is checked at its start and its end, because the generated code stands in between.
    EXPECT_TRUE(refused.startsWith(
        "没有导入任何数据。\n第 2 行：“货品编码”的内容太长，最多 50 个字符（生成的编码为“"))
        << qPrintable(refused);
    EXPECT_TRUE(refused.endsWith("”）")) << qPrintable(refused);
    EXPECT_EQ(value("select count(*) from cp_tbl where cp_mc = '钉'"), Value(0));
}

// As a clerk would type them: the price in full-width digits, the name without the blanks at its ends,
// and its initials in plain letters. A superscript or a circled digit is no digit.
TEST_F(MasterLists, anImportedProductHasItsPriceAndItsInitialsAsTypingHasThem)
{
    stockProducts();
    // isDigit-like characters are the point here: a raised 2 and a circled 1 look like numbers but
    // are refused just as letters are.
    for (const QString price : {"abc", "10²", "①"}) {
        EXPECT_EQ(import("货品编码,货品名称,单价\nP1,好的,1\nP2,钉," + price),
                  QString("第 3 行“单价”的“%1”不是有效的数字，没有导入任何数据").arg(price));
    }
    EXPECT_EQ(codes(), "A B C D E");
    // The wide blanks at the ends of the first name go, while the one inside the second stays. The
    // first name keeps its full-width Ｔ, yet its memory code is plain TXS.
    EXPECT_EQ(import("货品编码,货品名称,单价\nP1,\u3000Ｔ恤衫 \u3000,１２３\nP2,鲁花\u3000花生油,８．５"),
              "导入成功，共 2 条");
    EXPECT_EQ(
        rows("select cp_bm, cp_mc, price, memory_code from cp_tbl where cp_bm like 'P%' order by cp_bm"),
        QList<ValueList>({{"P1", "Ｔ恤衫", Decimal(123), "TXS"},
                          {"P2", "鲁花\u3000花生油", *Decimal::parse(u"8.5"), "LHHSY"}}));
}

// A cell is stored as the sheet shows it, in every kind of file: a number in a text column through its
// number format, as a csv of the sheet has it, and in a number column as its value. What a reader cannot
// read as the sheet shows it is refused with its place, never stored empty.
TEST_F(MasterLists, aCellIsStoredAsTheSheetShowsItOrRefusedWithItsPlace)
{
    stockProducts();
    // Each reader is one bit, so a case can name several and the loop tests them with &. Workbooks
    // joins the three kinds that are not text files.
    enum Reader { Xlsx = 1, Xls = 2, Excel5 = 4, Csv = 8, Workbooks = Xlsx | Xls | Excel5 };
    using namespace spreadsheets::excel5;
    // The %1 is left open here and takes the file's path once it is known, in the loop below.
    const QString unreadable = "无法导入文件 %1\n第 2 行 A 列“货品编码”的单元格";
    const QString refused = "第 2 行“%1”%2，没有导入任何数据";
    const struct {
        int readers;
        // For the workbooks that openpyxl and xlwt write, a number or a boolean in Python under `format`,
        // in 货品编码 and in 单价 where `price` is given; for an xlsx alone, the XML of the cell.
        QString cell, format;
        // The bar parts the code from the price: 123 under 000000 becomes 000123 in the text
        // column and 123.0000 in the number column. A case without a bar leaves the price out.
        QString stored;         // 货品编码 and 单价 as stored, or what the import says
        QByteArray excel5 = {}; // the cell's record where it is not the number or boolean of `cell`
    } cases[] = {
        {Workbooks | Csv, "123", "000000", "000123|123.0000"},
        {Workbooks | Csv, "0.5", "0%", "50%|0.5000"},
        {Workbooks | Csv, "1.5", "0.00", "1.50|1.5000"},
        {Workbooks | Csv, "1234567.891", "#,##0.00", "1,234,567.89|1234567.8910"},
        {Workbooks | Csv, "-0.25", "0.0%;(0.0%)", "(25.0%)|-0.2500"},
        {Workbooks | Csv, "12.5", "General", "12.5|12.5000"},
        {Workbooks | Csv, "1e20", "0E+00", "1E+20"},
        {Workbooks | Csv, "1e20", "General", "1E+20"},
        {Workbooks | Csv, "46027", "yyyy-mm-dd", "2026-01-05"},
        {Workbooks | Csv, "46027.75", "yyyy-mm-dd", "2026-01-05"},
        {Workbooks | Csv, "1234567", "#,##0.00,", "1,234.57|1234567.0000"},
        {Workbooks | Csv, "46386", R"(yyyy"年"m"月"d"日")", "2026年12月30日"},
        {Workbooks | Csv, "46386", "m/d/yy", "12/30/26"},
        {Workbooks | Csv, "46386", "ddd", "Wed"},
        {Workbooks, "46386", "aaaa", "星期三"},
        {Workbooks, "46386", "[$-804]aaaa", "星期三"},
        {Workbooks, "46386", "[$-804]aaa", "三"},
        {Workbooks | Csv, "46386.75", "h:mm AM/PM", "6:00 PM"},
        {Workbooks | Csv, "0.010416666666666666", "mm:ss", "15:00"},
        {Workbooks, "46386", R"([DBNum1]yyyy"年"m"月"d"日")",
         refused.arg("货品编码", R"(的日期格式“[DBNum1]yyyy"年"m"月"d"日"”无法识别)")},
        {Workbooks | Csv, "True", "General", "TRUE"},
        {Workbooks | Csv, "False", "General", "FALSE"},
        {Workbooks, "0.5", "# ?/?", refused.arg("货品编码", "的数字格式“# ?/?”无法识别")},
        {Xlsx, R"(<c r="A2" t="d"><v>2026-01-05T00:00:00</v></c>)", "", "2026-01-05"},
        {Xlsx, R"(<c r="A2" t="d"><v>2026-02-30T00:00:00</v></c>)", "",
         unreadable + "是不存在的日期“2026-02-30T00:00:00”。请在表格中改正后再导入"},
        {Xlsx, R"(<c r="A2" t="x"><v>1</v></c>)", "",
         unreadable + "类型“x”无法识别。请用电子表格程序把文件另存为 xlsx 或 csv 文件后再导入"},
        {Xlsx, R"(<c r="A2" t="b"><v>FALSE</v></c>)", "", "FALSE"},
        {Xlsx, R"(<c r="A2" t="b"><v>False</v></c>)", "", "FALSE"},
        {Xlsx, R"(<c r="A2" t="b"><v>TRUE</v></c>)", "", "TRUE"},
        {Xlsx, R"(<c r="A2" t="b"><v>yes</v></c>)", "",
         unreadable + "是无法识别的逻辑值“yes”，文件已损坏或不完整"},
        {Xlsx, R"(<c r="A2" t="s"><v>1.9</v></c>)", "",
         unreadable + "引用的共享文字“1.9”不存在，文件已损坏或不完整"},
        {Xlsx, R"(<c r="A2" t="s"><v>abc</v></c>)", "",
         unreadable + "引用的共享文字“abc”不存在，文件已损坏或不完整"},
        {Xlsx, R"(<c r="A2" t="s"><v>99</v></c>)", "",
         unreadable + "引用的共享文字“99”不存在，文件已损坏或不完整"},
        {Excel5, "", "0.00", "12.50|12.5000", formula(1, 0, 12.5, 1) + formula(1, 2, 12.5, 1)},
        {Excel5, "", "", "ABC-1", formula(1, 0, "ABC-1")},
        {Excel5, "", "", "镀锌垫片", richText(1, 0, "镀锌垫片")},
    };
    const QString sheet = "rows = [['货品编码', '货品名称', '单价'], [cell, '螺丝', price]]\n";
    // Writes the workbook and then packs it again. Where a case gives XML, the cell A2 is replaced
    // by it on the way, so that the import meets a cell which openpyxl would not write itself.
    const QString xlsx =
        "book = openpyxl.Workbook()\nfor row in rows: book.active.append(row)\n"
        "for cell in book.active[2]: cell.number_format = format\nbook.save(path)\n"
        "import re\nwith zipfile.ZipFile(path) as plain: parts = {n: plain.read(n) for n in "
        "plain.namelist()}\n"
        "with zipfile.ZipFile(path, 'w') as out:\n"
        "    for n, data in parts.items(): out.writestr(n, re.sub(b'<c r=\"A2\".*?</c>', xml, data) "
        "if xml and 'sheet1' in n else data)";
    // The titles keep the default style, and the case's number format goes to the cells of the
    // second row.
    const QString xls =
        "book = xlwt.Workbook()\nsheet = book.add_sheet('a')\nstyle = xlwt.easyxf(num_format_str=format)\n"
        "for r, row in enumerate(rows):\n"
        "    for c, value in enumerate(row):\n"
        "        if value is not None: sheet.write(r, c, value, style if r else xlwt.Style.default_style)\n"
        "book.save(path)";
    for (const auto &one : cases) {
        const QString stored = one.stored.section('|', 0, 0), price = one.stored.section('|', 1);
        for (const Reader reader : {Xlsx, Xls, Excel5, Csv}) {
            if (!(one.readers & reader))
                continue;
            SCOPED_TRACE(qPrintable(QString("%1 %2 %3").arg(reader).arg(one.cell, one.format)));
            // Two of the readers share the ending xls, so the import has to tell these files apart
            // by their content.
            const QString path = folder.path(reader == Xlsx  ? "cells.xlsx"
                                             : reader == Csv ? "cells.csv"
                                                             : "cells.xls");
            const bool isXml = one.cell.startsWith('<');
            // The price is the same cell a second time, so one value is read both as a text and as
            // a number. For XML the number 7777.5 holds the place of A2 until it is replaced.
            const QString values = QString("cell = %1\nprice = %2\nformat = '%3'\nxml = %4\n")
                                       .arg(isXml ? "7777.5" : one.cell, price.isEmpty() ? "None" : "cell",
                                            one.format.isEmpty() ? "General" : one.format,
                                            isXml ? "b'" + one.cell + "'" : "None");
            if (reader == Xlsx)
                spreadsheets::python(values + sheet + xlsx, path);
            else if (reader == Xls)
                spreadsheets::python(values + sheet + xls, path);
            else if (reader == Csv)
                ASSERT_TRUE(
                    paths::writeFile(path, ("货品编码,货品名称\n\"" + stored + "\",螺丝\n").toUtf8()));
            else {
                QByteArray cells = label(0, 0, "货品编码") + label(0, 1, "货品名称") + label(0, 2, "单价") +
                                   label(1, 1, "螺丝") + one.excel5;
                // Writes the case's value into the given column, as a logical value or as a
                // number. It serves the code and the price alike.
                const auto place = [&](quint16 column) {
                    return one.cell == "True" || one.cell == "False"
                               ? flagOrError(1, column, one.cell == "True" ? "\1\0" : "\0\0")
                               : number(1, column, one.cell.toDouble(), 1);
                };
                // A case with records of its own brings the cells complete, so none are made from
                // `cell`.
                if (one.excel5.isEmpty())
                    cells += place(0) + (price.isEmpty() ? QByteArray() : place(2));
                ASSERT_TRUE(
                    paths::writeFile(path, book(cells, {one.format.isEmpty() ? "General" : one.format})));
            }
            dialogs.pickFile(path);
            click("导入");
            // The expected text is either a value or a message, told apart by how it begins. No
            // expected value begins with 第 or 无法.
            const bool isStored = !one.stored.startsWith("第 ") && !one.stored.startsWith("无法");
            const QString told = one.stored.contains("%1") ? one.stored.arg(path) : one.stored;
            EXPECT_EQ(dialogs.takeTexts().join('|'), isStored ? "导入成功，共 1 条" : told);
            // A null price is left out by concat_ws together with its bar, so these rows compare
            // as the code alone. The csv has no price column and is compared by the code in any
            // case.
            EXPECT_EQ(value("select concat_ws('|', cp_bm, price) from cp_tbl where cp_mc = '螺丝'"),
                      isStored ? Value(reader == Csv ? stored : one.stored) : Value());
            // The next reader stores the same code and would be refused if this row stayed.
            run("delete from cp_tbl where cp_mc = '螺丝'");
            click("刷新");
        }
    }
}

// Every reader takes a file's texts in the encoding that its mark or the file itself names, in UTF-8 or in
// GB18030, and refuses one that is no text in any of them with its first bad byte, its place and the
// encodings tried; nothing is replaced, nothing stored.
TEST_F(MasterLists, aFileIsReadInItsEncodingOrRefusedWithItsFirstBadByte)
{
    stockProducts();
    const QString titles = "货品编码,货品名称\n";
    // Puts the byte order mark FF FE in front, by which the file names its own encoding.
    const auto utf16 = [](const QString &text) {
        return "\xFF\xFE" + encodings::encode(text, encodings::Encoding::Utf16Le);
    };
    // The cases fill %1 with "%1" itself, which keeps the place open for the path. The path is put
    // in at the comparison, once the file's name is known.
    const QString inFile = "无法导入文件 %1\n文件%2，没有导入任何数据。请把文件另存为 %3 编码后再试";
    const QString inCell = "无法导入文件 %1\n第 2 行 B 列“货品名称”的单元格中%2，没有导入任何数据。%3";
    const QString workbook = "请在电子表格程序中改正，或把它另存为 xlsx 文件后再导入";
    const QString notUtf = "的字节 0x%1 不是 UTF-8 或 GB18030 编码的文字";
    // The cell of 货品名称 in the second row is Café, or a text that is no text.
    const QString xls = "book = xlwt.Workbook()\nsheet = book.add_sheet('a')\n"
                        "for c, value in enumerate(['货品编码', '货品名称']): sheet.write(0, c, value)\n"
                        "sheet.write(1, 0, 'P1')\nsheet.write(1, 1, name)\nbook.save(path)\n"
                        "content = open(path, 'rb').read().replace(b'Q\\0Q\\0', b'\\0\\xd8Q\\0')\n"
                        "open(path, 'wb').write(content)";
    // BAD is replaced after the workbook is written by a text ending in the single byte E9, which
    // is not UTF-8, the encoding of the sheet's XML.
    const QString xlsx =
        "book = openpyxl.Workbook()\nbook.active.append(['货品编码', '货品名称'])\n"
        "book.active.append(['P1', name])\nbook.save(path)\n"
        "with zipfile.ZipFile(path) as plain: parts = {n: plain.read(n) for n in plain.namelist()}\n"
        "with zipfile.ZipFile(path, 'w') as out:\n"
        "    for n, data in parts.items(): out.writestr(n, data.replace(b'BAD', b'Caf\\xe9'))";
    // The case sets the code page byte in the header; with 0 the file does not name its encoding,
    // and the texts have to show it. The titles are the first record and are in GBK even where the
    // name is in UTF-8.
    const QString dbf = R"py(
import struct
fields = [(b'CODE', b'C', 8), (b'NAME', b'C', 8)]
records = [('货品编码'.encode('gbk'), '货品名称'.encode('gbk')), (b'P1', name)]
header = struct.pack('<BBBBIHH17xBH', 3, 124, 1, 5, len(records), 33 + 32 * len(fields),
                     1 + sum(f[2] for f in fields), code_page, 0)
for field, kind, size in fields: header += struct.pack('<11scIBB14x', field, kind, 0, size, 0)
body = b''.join(b' ' + a.ljust(8) + b.ljust(8) for a, b in records)
open(path, 'wb').write(header + b'\r' + body + b'\x1a')
)py";
    using namespace spreadsheets::excel5;
    // The name goes in as raw bytes behind its length, so a case can give bytes that are no text.
    const auto excel5 = [](const QByteArray &name) {
        const QByteArray cell = spreadsheets::excel5::record(0x0204, QByteArray("\1\0\1\0\0\0", 6) +
                                                                         char(name.size()) + '\0' + name);
        return book(label(0, 0, "货品编码") + label(0, 1, "货品名称") + label(1, 0, "P1") + cell);
    };
    // The place is counted in characters: in "P1,Caf" followed by E9, the bad byte is the 7th of
    // row 2. A bad byte before the titles is the first of row 1. An empty `told` means that Café
    // must be stored.
    const struct {
        QString file;
        QByteArray content; // or the Python that writes it
        QString told;       // where it is refused
    } cases[] = {
        {"a.csv", (titles + "P1,Café").toUtf8(), {}},
        {"a.csv", "\xEF\xBB\xBF" + (titles + "P1,Café").toUtf8(), {}},
        {"a.csv", encodings::encode(titles + "P1,Café", encodings::Encoding::Gb18030), {}},
        {"a.csv", titles.toUtf8() + "P1,Caf\xE9",
         inFile.arg("%1", "第 2 行第 7 个字符" + notUtf.arg("E9"), "UTF-8 或 GB18030")},
        {"a.csv", titles.toUtf8() + "P1,Caf\x80\n",
         inFile.arg("%1", "第 2 行第 7 个字符" + notUtf.arg("80"), "UTF-8 或 GB18030")},
        {"a.csv", "\x80" + titles.toUtf8() + "P1,Café",
         inFile.arg("%1", "第 1 行第 1 个字符" + notUtf.arg("80"), "UTF-8 或 GB18030")},
        {"a.txt", utf16("货品编码\t货品名称\nP1\tCafé"), {}},
        {"a.txt", utf16("货品编码\t货品名称\nP1\tCa").append("\0\xD8", 2),
         inFile.arg("%1", "第 2 行第 6 个字符的字节 0x00 不是 UTF-16LE 编码的文字", "UTF-8")},
        {"a.txt", utf16("货品编码\t货品名称\nP1\tCafé").append('x'),
         inFile.arg("%1", "第 2 行第 8 个字符的字节 0x78 不是 UTF-16LE 编码的文字", "UTF-8")},
        {"a.xls", ("name = 'Café'\n" + xls).toUtf8(), {}},
        {"a.xls", ("name = '中QQ'\n" + xls).toUtf8(),
         inCell.arg("%1", "的字节 0x00 不是 UTF-16LE 编码的文字", workbook)},
        {"b.xls", excel5("Caf\xA8\xA6"), {}},
        {"b.xls", excel5("Caf\x81"),
         inCell.arg("%1", "的字节 0x81 不是 GBK 或 UTF-8 或 GB18030 编码的文字", workbook)},
        {"a.xlsx", ("name = 'Café'\n" + xlsx).toUtf8(), {}},
        {"a.xlsx", ("name = 'BAD'\n" + xlsx).toUtf8(),
         "无法导入文件 %1\n文件中 xl/worksheets/sheet1.xml 的第 613 个字节 0xE9 不是 UTF-8 "
         "编码的文字，没有导入任何数据。"
         "请用电子表格程序打开它并另存为 xlsx 文件后再导入"},
        {"a.dbf", ("name = 'Café'.encode('gbk')\ncode_page = 0x4D\n" + dbf).toUtf8(), {}},
        {"a.dbf", ("name = 'Café'.encode('utf-8')\ncode_page = 0\n" + dbf).toUtf8(), {}},
        {"a.dbf", ("name = 'Caf\\xe9'.encode('latin-1')\ncode_page = 0\n" + dbf).toUtf8(),
         inCell.arg("%1", notUtf.arg("E9"), "请把文件另存为 UTF-8 或 GB18030 编码后再试")},
    };
    for (const auto &[file, content, told] : cases) {
        // The bytes are traced in hexadecimal, as some of them cannot be printed as text.
        SCOPED_TRACE(qPrintable(file + " " + content.left(60).toHex()));
        const QString path = folder.path(file);
        // Content that begins with "name = " is a script which writes the file; any other is the
        // file itself.
        if (content.startsWith("name = "))
            spreadsheets::python(QString::fromUtf8(content), path);
        else
            ASSERT_TRUE(paths::writeFile(path, content));
        dialogs.pickFile(path);
        click("导入");
        EXPECT_EQ(dialogs.takeTexts().join('|'), told.isEmpty() ? "导入成功，共 1 条" : told.arg(path));
        // A refused file must leave no row, not even one with the bad character replaced.
        EXPECT_EQ(value("select cp_mc from cp_tbl where cp_bm = 'P1'"),
                  told.isEmpty() ? Value("Café") : Value());
        run("delete from cp_tbl where cp_bm = 'P1'");
        click("刷新");
    }
}

// In each format that 导出 offers, the text file without titles too.
TEST_F(MasterLists, whatIsExportedCanBeImportedAgain)
{
    stockProducts();
    const QString allRows = "select cp_bm, cp_mc, price, lb_bm, memory_code from cp_tbl order by cp_bm";
    // The stocked names hold a quote, a backslash and a percent sign, and comparing the rows
    // before and after shows that both formats carry them.
    const QList<ValueList> before = rows(allRows);
    for (const QString suffix : {"xls", "txt"}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString path = folder.path("products." + suffix);
        dialogs.pickFile(path);
        click("导出");
        // The table is emptied, so the rows compared afterwards can come from the file alone.
        run("delete from cp_tbl");
        click("刷新");
        dialogs.pickFile(path);
        click("导入");
        EXPECT_EQ(rows(allRows), before) << qPrintable(dialogs.lastText());
        EXPECT_EQ(dialogs.lastText(), QString("导入成功，共 %1 条").arg(before.size()));
    }
    // A text file of another list is not read into this one.
    ASSERT_TRUE(paths::writeFile(folder.path("other.txt"), "a\tb\n"));
    dialogs.pickFile(folder.path("other.txt"));
    click("导入");
    EXPECT_TRUE(dialogs.lastText().startsWith("文件第 1 行有 2 项")) << qPrintable(dialogs.lastText());
    EXPECT_EQ(rows(allRows), before);
}

// Beyond the 65,535 rows of a first sheet, the workbook goes on to a second one, which the import reads too.
TEST_F(MasterLists, aLongListExportedToXlsIsImportedBackWhole)
{
    stockProducts();
    // The five stocked products go, and the count told is that of the generated rows alone.
    run("delete from cp_tbl");
    // The rows come from a generated sequence table, so no 70,000 inserts are sent. The memory
    // codes are left empty.
    run("insert into cp_tbl (cp_bm, cp_mc, lb_bm, price, memory_code) "
        "select concat('P', seq), concat('货品', seq), '02', seq % 100, '' from seq_1_to_70000");
    click("刷新");
    // The count, the last name and the sum of the prices stand in for a comparison of 70,000 rows.
    // A lost second sheet would change the count and the sum.
    const QString allRows = "select count(*), max(cp_mc), sum(price) from cp_tbl";
    const QList<ValueList> before = rows(allRows);
    const QString path = folder.path("products.xls");
    dialogs.pickFile(path);
    click("导出");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"导出文件成功\n" + path});
    run("delete from cp_tbl");
    click("刷新");
    dialogs.pickFile(path);
    click("导入");
    EXPECT_EQ(dialogs.lastText(), "导入成功，共 70000 条");
    EXPECT_EQ(rows(allRows), before);
}

// A category that a file names is taken by its code first: a text that is one category's code and another's
// name files the row under neither and names both, in every format, for customers as for products.
TEST_F(MasterLists, aFilesCategoryThatIsOneCategorysCodeAndAnothersNameIsRefused)
{
    const QString xls = "book = xlwt.Workbook()\nsheet = book.add_sheet('a')\n"
                        "for r, row in enumerate(rows):\n"
                        "    for c, value in enumerate(row): sheet.write(r, c, value)\n"
                        "book.save(path)";
    const QString xlsx =
        "book = openpyxl.Workbook()\nfor row in rows: book.active.append(row)\nbook.save(path)";
    const struct {
        int function;
        QString categories, records, noun;
    } kinds[] = {{206003, "cp_lb_tbl", "cp_tbl", "货品"}, {206002, "kh_lb_tbl", "contacts_tbl", "客户"}};
    for (const auto &[function, categories, records, noun] : kinds) {
        SCOPED_TRACE(qPrintable(noun));
        // 0201 is the code of 饮料 and the name of category 03, so the cell in the file fits both.
        run("insert into " + categories +
            " (lb_bm, lb_mc, p_bm, endflag, levelid) values ('02', '食品', '', 'N', 1), "
            "('0201', '饮料', '02', 'Y', 2), ('03', '0201', '', 'Y', 1)");
        // The cast gives the two branches a common type, the base class that the fixture's pointer
        // has.
        list =
            function == 206003 ? static_cast<MasterList *>(&launch<w_cp>(function)) : &launch<w_kh>(function);
        // From here to the end of the loop `rows` is the script's text and hides the fixture's
        // function of that name, which is why the checks use value().
        const QString rows =
            QString("rows = [['%1编码', '%1名称', '类别'], ['', '可乐', '0201']]\n").arg(noun);
        for (const QString format : {"xls", "xlsx", "csv"}) {
            SCOPED_TRACE(qPrintable(format));
            const QString path = folder.path("categories." + format);
            if (format == "csv")
                ASSERT_TRUE(
                    paths::writeFile(path, (noun + "编码," + noun + "名称,类别\n,可乐,0201\n").toUtf8()));
            else
                spreadsheets::python(rows + (format == "xls" ? xls : xlsx), path);
            dialogs.pickFile(path);
            click("导入");
            EXPECT_EQ(
                dialogs.takeTexts(),
                QStringList{"没有导入任何数据。\n第 2 行：“0201”既是类别 0201 饮料 的编码，又是类别 03 0201 "
                            "的名称，无法确定归入哪一个。请给类别改用不同的名称后再导入"});
            EXPECT_EQ(value("select count(*) from " + records), Value(0));
        }
        // Once the name is another, the code files it.
        run("update " + categories + " set lb_mc = '其他' where lb_bm = '03'");
        // The csv of the last round is still in the folder and is imported again unchanged, so the
        // new name of category 03 is what makes the difference.
        dialogs.pickFile(folder.path("categories.csv"));
        click("导入");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"导入成功，共 1 条"});
        EXPECT_EQ(value("select lb_bm from " + records), "0201");
        // The product list must be gone before the customers' turn.
        widgets::destroyWindows();
    }
}

// Two categories of one name under two parents: a product named under that name is filed under neither,
// and the refusal names both; the category's code files it, and so does what the list shows and exports,
// in every format. A name that its parent holds already is refused where the category is made, and a code
// that only documents hold is told as theirs.
TEST_F(MasterLists, aCategoryNameIsNeverTakenForAnotherCategoryOfThatName)
{
    stockProducts();
    // The second 螺丝 lies under 02, the first under 01. The next line marks 02 as a category that
    // has others below it.
    run("insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, endflag, levelid) values ('0201', '螺丝', '02', 'Y', 2)");
    run("update cp_lb_tbl set endflag = 'N' where lb_bm = '02'");
    run("insert into cp_tbl (cp_bm, cp_mc, lb_bm) values ('F', '木螺丝', '0201')");
    click("刷新");
    widgets::screenshot(&mainWindow(), "w_cp_categories_of_one_name");
    const QString allRows = "select cp_bm, cp_mc, lb_bm from cp_tbl order by cp_bm";
    const QList<ValueList> before = rows(allRows);
    // The tree now has two categories of one name, and the six products, the five stocked and F,
    // must each return to their own. This holds only if the exported column tells the twins apart.
    for (const QString format : {"xls", "xlsx", "csv"}) {
        SCOPED_TRACE(qPrintable(format));
        const QString path = folder.path("products." + format);
        dialogs.pickFile(path);
        click("导出");
        // Drops what the export told, so the check below sees the import's text alone.
        dialogs.takeTexts();
        run("delete from cp_tbl");
        click("刷新");
        dialogs.pickFile(path);
        click("导入");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"导入成功，共 6 条"});
        EXPECT_EQ(rows(allRows), before);
    }
    run("delete from cp_tbl");
    const QString twins =
        "有 2 个类别名称都是“螺丝”（0101 螺丝、0201 螺丝），无法确定归入哪一个。请在“类别”中填写类别"
        "编码（如 0101），或给类别改用不同的名称后再导入";
    // The name alone fits both 0101 and 0201, so the row is refused and the message suggests a
    // code.
    EXPECT_EQ(import("货品编码,货品名称,类别\nF,木螺丝,螺丝"), "没有导入任何数据。\n第 2 行：" + twins);
    EXPECT_EQ(value("select count(*) from cp_tbl"), Value(0));

    EXPECT_EQ(import("货品编码,货品名称,类别\nF,木螺丝,0201\nA,O'Brien,0101"), "导入成功，共 2 条");
    EXPECT_EQ(rows("select cp_bm, lb_bm from cp_tbl order by cp_bm"),
              QList<ValueList>({{"A", "0101"}, {"F", "0201"}}));

    // A note's line holds the code Z while no product does, as after the deletion of a product. A
    // new product under Z would take over that old line, so the import refuses the code.
    run("insert into sh_detail_tbl (main_id, cp_bm, cp_mc) values (1, 'Z', '旧货')");
    EXPECT_EQ(
        import("货品编码,货品名称,类别\nZ,新货,"),
        "没有导入任何数据。\n第 2 行：编码 Z 已被 1 张送货单使用（它原来的货品已删除），不能给新的货品");

    widgets::inNextModal<w_cp_lb>([this](w_cp_lb &window) {
        trees::click(window.tv_browse, "01 五金");
        dialogs.answer(Answer::No); // to the question whether to save the refused name
        // 五金 is selected, so a category on the same level would be its sibling, and that level
        // already has the name.
        addCategories(window, "新增同级", "五金\n");
        toolbar::click(*window.dw_toolbar, "关闭");
    });
    // The window opens here and runs the handler above. The texts are then the refusal and the
    // question at 取消, in this order.
    mainWindow().of_select_function(206009);
    EXPECT_EQ(
        dialogs.takeTexts(),
        (QStringList{"上一级类别中已经有名称为“五金”的类别（编码 01），同一级的类别不能同名，请换一个名称",
                     "数据已修改，是否需要保存"}));
    EXPECT_EQ(value("select count(*) from cp_lb_tbl where lb_mc = '五金'"), Value(1));
}

TEST_F(MasterLists, printingPreviewsTheListUnderItsTitle)
{
    stockProducts();
    // The two buttons open windows of different classes, but both must show the five rows under
    // the list's title.
    for (const auto &[button, windowClass] : {std::pair{"预览", "w_print_preview"}, {"打印", "w_preview"}}) {
        click(button);
        Window *preview = windows::find(windowClass);
        ASSERT_TRUE(preview) << button;
        widgets::screenshot(preview, "w_cp_preview");
        const DataView *copy = preview->findChild<DataView *>();
        EXPECT_EQ(copy->rowCount(), 5);
        EXPECT_EQ(copy->object("print_title")->text, "货品资料");
        preview->close();
    }
}

TEST_F(MasterLists, aPriceTooWideForItsColumnShowsHashesInTheListAndThePreview)
{
    stockProducts();
    run("update cp_tbl set price = 9999999999 where cp_bm = 'A'");
    click("刷新");
    DataView &browse = *list->dw_browse;
    // The value itself is whole and formatted. The hashes are a matter of painting, so the test
    // reads the painted text below.
    ASSERT_EQ(browse.displayText(1, "price"), "9,999,999,999.00");
    const QString shot = QString("w_cp_wide_price_x%1").arg(list->devicePixelRatioF());
    widgets::screenshot(list->window(), shot);
    // Text widths differ with the scale of the screen, so the check runs at both 1 and 2.
    for (const qreal scale : {1.0, 2.0}) {
        const QString shown = views::paintedText(browse, scale);
        // QString counts overlapping matches, so a count of 1 means one place with exactly three
        // hashes; a fourth would make it 2.
        EXPECT_EQ(shown.count("###"), 1) << qPrintable(shown);
        // Part of the number would read as a smaller price, so none of its digits may be painted.
        // The 2.00 of the next row shows that the other prices still are.
        EXPECT_FALSE(shown.contains("999")) << qPrintable(shown);
        EXPECT_TRUE(shown.contains("2.00")) << qPrintable(shown);
    }
    // The tip gives the whole number that the cell cannot show.
    EXPECT_EQ(views::tipOf(browse, 1, "price"), "9,999,999,999.00");
    widgets::screenshot(list->window(), shot + "_tip");

    click("预览");
    Window *preview = windows::find("w_print_preview");
    ASSERT_TRUE(preview);
    widgets::screenshot(preview, shot + "_preview");
    auto *page = preview->findChild<PrintPreview *>();
    ASSERT_TRUE(page);
    for (const qreal scale : {1.0, 2.0}) {
        const QString shown = views::paintedText(*page, scale);
        EXPECT_EQ(shown.count("###"), 1) << qPrintable(shown);
        EXPECT_FALSE(shown.contains("999")) << qPrintable(shown);
        EXPECT_TRUE(shown.contains("货品资料") && shown.contains("2.00")) << qPrintable(shown);
    }
}

// The category window and the customer picker open centred on the screen, also over a record form, whose
// toolbar stands at its own place below the title.
TEST_F(MasterLists, theCategoryWindowAndThePickerOpenCentred)
{
    // In pixels, of the window's centre from the screen's.
    const auto offCentre = [](const QWidget &window) {
        // The distance is the sum of the horizontal and the vertical offset. The two pixels
        // allowed below leave room for rounding.
        return (window.frameGeometry().center() - window.screen()->availableGeometry().center())
            .manhattanLength();
    };
    widgets::inNextModal<w_kh_lb>([&](w_kh_lb &window) {
        EXPECT_LE(offCentre(window), 2);
        window.close();
    });
    // Opens the category window, for which the handler above is waiting.
    mainWindow().of_select_function(206010);

    list = &launch<w_kh>(206002);
    inForm("新增", [&](qvx_vo_toolbar &toolbar) {
        EXPECT_EQ(units::geometry(&toolbar).topLeft(), QPoint(32, 12));
        EXPECT_EQ(units::geometry(&toolbar).height(), 188);
        widgets::screenshot(toolbar.window(), "w_kh_edit");
        // The picker is a second modal window inside the form's own modal loop, so its handler is
        // registered from within the form's.
        widgets::inNextModal<w_kh>([&](w_kh &picker) {
            widgets::screenshot(&picker, "w_kh_picker_over_form");
            EXPECT_LE(offCentre(picker), 2);
            picker.close();
        });
        // "yes" opens the customer list as a picker, and the last argument names the form's window
        // as the one it belongs to.
        windows::open("w_kh", "yes", Window::of(&toolbar));
    });
}

TEST_F(MasterLists, thePickerGivesTheCodeOfTheChosenCustomer)
{
    run("insert into contacts_tbl (kh_bm, kh_mc) values ('K1', '东方商行'), ('K2', '西湖五金'), ('K3', "
        "'西山五金')");
    // Opens the picker, lets `user` work in it and returns the code that it closed with, an empty
    // text when it was cancelled.
    const auto pick = [this](std::function<void(w_kh &)> user) {
        mainWindow().of_select_tools(206002);
        widgets::inNextModal<w_kh>(std::move(user));
        return windows::open("w_kh", "yes").result.text();
    };
    const auto byKeys = [](w_kh &picker) {
        // The Enter runs the query, which leaves K2 and K3. Down moves to the second of them, and
        // the last Enter takes it.
        type("五金\n");
        widgets::press(Qt::Key_Down);
        widgets::screenshot(&picker, "w_kh_picker");
        type("\n");
    };
    EXPECT_EQ(pick(byKeys), "K3");
    EXPECT_EQ(pick([](w_kh &picker) { views::doubleClick(*picker.dw_browse, 2, "kh_mc"); }), "K2");
    // Without any move the first row is the chosen one.
    EXPECT_EQ(pick([](w_kh &picker) { toolbar::click(*picker.dw_toolbar, "确定"); }), "K1");
    const auto previewAndCancel = [](w_kh &picker) {
        toolbar::click(*picker.dw_toolbar, "预览");
        // The preview has to be closed before 取消 can be pressed in the picker, and the picker must
        // still be open behind it.
        widgets::clickButton(windows::find("w_print_preview"), "关闭");
        EXPECT_FALSE(windows::find("w_print_preview"));
        toolbar::click(*picker.dw_toolbar, "取消");
    };
    EXPECT_EQ(pick(previewAndCancel), "");
}

TEST_F(MasterLists, everySeededButtonReachesItsWindow)
{
    stockProducts();
    // The buttons come from the seeded table, for both lists and both category windows, so a
    // method added there is checked without a change here.
    for (const ValueList &method : rows("select distinct method from pub_t_funcmeth "
                                        "where funcid in (206002, 206003, 206009, 206010)")) {
        const QString event = method[0].toText();
        // The toolbar and the list must both know an event named after the method.
        EXPECT_TRUE(events::has(list->dw_toolbar, event) && events::has(list, event)) << qPrintable(event);
    }
}

} // namespace
