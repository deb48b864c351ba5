// The keys that a user presses do in both frames what the desktop leads them to expect: Esc closes what is on
// top, a list or picker first and then its window, which asks its question where it holds edits; the Alt
// keys of a sheet's buttons work wherever the sheet is.

#include "business/master_data/master_form.h"
#include "platform/core/ini.h"
#include "platform/ui/controls/picture_button.h"
#include "quillon/admin/w_menu_manager.h"
#include "quillon/frame/w_frame.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/uo_select.h"
#include "quillon/passwords/w_pwdmodify.h"
#include "quillon/print/w_print_preview.h"
#include "quillon/sheets/category/w_lb_edit_base.h"
#include "quillon/sheets/list/w_onedw_parent.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "support/delivery_notes.h"
#include "support/shop_test.h"
#include "support/side_program.h"
#include "support/toolbar.h"
#include "support/views.h"
#include "tabrel/main_window/w_main2.h"

#include <QTimer>

#include <iostream>

using dialogs::Answer;
using widgets::press;
using widgets::type;

namespace {

// Each key test runs once per frame: the fixture opens the frame, opens a function in it, sends
// real key presses to whatever has the keyboard, and then checks which windows are open, which
// edits are held and which texts the scripted dialogs took. The two loops over windows destroy
// everything and call SetUp again after each pass, so that a pass starts from a fresh frame but on
// the same database. The last test drives a second process on a virtual display instead: the two
// talk in short lines of words, which both sides must spell alike.
enum class Frame { Main, Classic };

class Keys : public ShopTest, public testing::WithParamInterface<Frame>
{
protected:
    Keys()
    {
        // Written before SetUp opens a window, so that the setting is in place when the frame
        // starts.
        ini::write(context().gs_inipath, "app_env", "tips", "0");
        delivery_notes::addMasterData(*this);
        // Gives the 类别 list a match: the record form's row types wj, this category's memory_code
        // in small letters.
        run("insert into cp_lb_tbl (lb_bm, lb_mc, memory_code) values ('01', '五金', 'WJ')");
    }

    // Tests also call this themselves after widgets::destroyWindows(), so it must not depend on
    // being run only once per test.
    void SetUp() override
    {
        if (GetParam() == Frame::Main)
            m_frame = widgets::open(std::make_unique<w_main2>());
        else
            m_frame = widgets::open(std::make_unique<w_frame>());
        ASSERT_TRUE(m_frame);
    }

    // The function's document in the frame, or its window of its own; it has the keyboard.
    template <class W = Window>
    W &open(qint64 funcid)
    {
        // Remembered so that a function which opens as a window of its own can be told from the
        // windows that were there already.
        const QList<Window *> before = windows::all();
        context().mainFrame->of_select_function(funcid);
        widgets::settle();
        // The active document is the answer unless a window has appeared since the snapshot; of
        // several new ones the last in the list wins.
        Window *window = context().mainFrame->of_getactivewindow();
        for (Window *each : windows::all()) {
            if (!before.contains(each))
                window = each;
        }
        // The cast gives null both for no window and for one of another class. It throws because
        // ASSERT macros need a function that returns void, and this one returns a reference.
        auto *opened = dynamic_cast<W *>(window);
        if (!opened)
            throw std::runtime_error("function " + std::to_string(funcid) + " did not open");
        return *opened;
    }
    // A QPointer turns null when its window is deleted, so a window that is already gone counts as
    // closed.
    bool isOpen(const QPointer<Window> &window) { return window && window->isOpen(); }

    w_delivery_note &note()
    {
        auto &opened = open<w_delivery_note>(delivery_notes::function);
        // The callers type or click straight after this, so they rely on the new note having the
        // keyboard.
        press(Qt::Key_N, Qt::ControlModifier);
        return opened;
    }
    // 货品编辑, from 货品资料.
    void inProductForm(const std::function<void(MasterForm &)> &work)
    {
        auto &list = open<w_onedw_parent>(206003);
        // Set up before the click on 新增, because the form is modal and the click does not come
        // back until the form has closed.
        widgets::inNextModal<MasterForm>([&](MasterForm &form) {
            work(form);
            // Work that leaves the form open would keep the modal loop running; work that closed
            // it, as the record form's row does with Esc and No, must not have it clicked again.
            if (form.isOpen())
                toolbar::click(*form.dw_toolbar, "关闭");
        });
        toolbar::click(*list.dw_toolbar, "新增");
    }

    // Esc closes the open list and nothing else; the next one takes back what is being typed in the cell.
    void escapeFromListThenTyping(const LookupList &lookup, const Window &window, const DataView &view)
    {
        ASSERT_TRUE(lookup.isShown());
        press(Qt::Key_Escape);
        EXPECT_FALSE(lookup.isShown());
        // The typed text outlives the first Esc, which shows that the list alone took that key.
        EXPECT_TRUE(view.hasPendingText());
        press(Qt::Key_Escape);
        EXPECT_FALSE(view.hasPendingText());
        EXPECT_TRUE(window.isOpen());
        // Taking back typed text is no edit of the row, so no question may have come up by now.
        EXPECT_EQ(dialogs.takeTexts(), QStringList());
    }
    // With edits held, Esc asks; 取消 keeps the window, and so does Esc in the real box.
    void escapeAsksAndCancelKeeps(const Window &window, const QString &question)
    {
        // The answer is laid ready first, since the question comes up inside the key press that
        // follows.
        dialogs.answer(Answer::Cancel);
        press(Qt::Key_Escape);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{question});
        EXPECT_TRUE(window.isOpen());
        dialogs.showNextForReal();
        // This Esc is pressed inside the box that the Esc on the next line brings up, so it must
        // be set up first. The box has to treat it as 取消, which leaves the window open and the
        // edits held.
        widgets::inNextModal([](QWidget &) { press(Qt::Key_Escape); });
        press(Qt::Key_Escape);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{question});
        EXPECT_TRUE(window.isOpen());
    }

    // Turns null when the windows are destroyed between two passes, where a plain pointer would
    // dangle.
    QPointer<Window> m_frame;
};

// The last argument names the runs, for example
// BothFrames/Keys.theAltKeysOfASheetsButtonsWork/Classic.
INSTANTIATE_TEST_SUITE_P(BothFrames, Keys, testing::Values(Frame::Main, Frame::Classic),
                         [](const auto &frame) { return frame.param == Frame::Main ? "Main" : "Classic"; });

// Each row: the window, what lies on top of it, the key, and what must happen.
TEST_P(Keys, escClosesWhatIsOnTopAndThenItsWindowWithItsQuestion)
{
    // The three texts only label a failure; what is done and checked stands in tryIt.
    const struct {
        const char *window;
        const char *onTop;
        const char *mustHappen;
        std::function<void()> tryIt;
    } rows[] = {
        {"record form", "its 类别 list",
         "the list closes, the typing is taken back, and a third Esc asks about the edits; 取消 stays",
         [this] {
             this->inProductForm([&](MasterForm &form) {
                 // The four Enters lead from the name to the 类别 cell, where wj brings up the list
                 // and stays as pending text.
                 type("六角螺栓\n\n\n\nwj");
                 escapeFromListThenTyping(*form.lookup, form, *form.dw_browse);
                 escapeAsksAndCancelKeeps(form, "数据已修改，是否需要保存");
                 this->dialogs.answer(Answer::No);
                 press(Qt::Key_Escape);
                 EXPECT_EQ(this->dialogs.takeTexts(), QStringList{"数据已修改，是否需要保存"});
                 EXPECT_TRUE(form.hasClosed());
             });
             // Answering No must have dropped the product instead of storing it.
             EXPECT_EQ(this->value("select count(*) from cp_tbl where cp_mc = '六角螺栓'"), Value(0));
         }},
        {"search list", "a typed row", "the typing is taken back, then Esc asks and 取消 keeps the rows",
         [this] {
             auto &list = this->open<w_onedw_parent>(206005);
             press(Qt::Key_A, Qt::AltModifier);
             type("箱");
             press(Qt::Key_Escape);
             EXPECT_TRUE(list.isOpen());
             EXPECT_EQ(list.dw_browse->editText(), "");
             // The Tab puts the text into the row. Text merely typed is taken back by Esc, as just
             // above, while a changed row makes Esc ask.
             type("箱\t");
             const int rows = list.dw_browse->rowCount();
             escapeAsksAndCancelKeeps(list, "数据修改过,保存吗?");
             EXPECT_EQ(list.dw_browse->rowCount(), rows);
             EXPECT_TRUE(list.dw_browse->hasChanges());
         }},
        {"category editor", "a typed name", "the typing is taken back, then Esc asks and 取消 keeps it",
         [this] {
             auto &list = this->open<w_onedw_parent>(206003);
             widgets::inNextModal<w_lb_edit_base>([&](w_lb_edit_base &dialog) {
                 type("劳保");
                 press(Qt::Key_Escape);
                 EXPECT_TRUE(dialog.isOpen());
                 // Text that was typed but never left its cell does not count as an edit, so
                 // nothing remains to ask about until the Tab below.
                 EXPECT_FALSE(dialog.holdsUserEdits());
                 type("劳保\t");
                 escapeAsksAndCancelKeeps(dialog, "数据已修改，是否需要保存");
                 this->dialogs.answer(Answer::No);
                 press(Qt::Key_Escape);
                 EXPECT_EQ(this->dialogs.takeTexts(), QStringList{"数据已修改，是否需要保存"});
                 EXPECT_TRUE(dialog.hasClosed());
             });
             toolbar::click(*list.dw_toolbar, "新增类别");
             EXPECT_EQ(this->value("select count(*) from cp_lb_tbl where lb_mc = '劳保'"), Value(0));
         }},
        {"list", "nothing", "it closes",
         [this] {
             const QPointer<Window> list = &open(206003);
             press(Qt::Key_Escape);
             EXPECT_FALSE(this->isOpen(list));
         }},
        {"picker", "every customer, as its button shows them", "the list closes, the note stays",
         [this] {
             w_delivery_note &note = this->note();
             // Opened by its button, the list has no typed text behind it, so a single Esc is the
             // whole check and the two-step helper does not fit.
             widgets::click(note.lookup_main->cb_cx);
             ASSERT_TRUE(note.lookup_main->isShown());
             press(Qt::Key_Escape);
             EXPECT_FALSE(note.lookup_main->isShown());
             EXPECT_TRUE(note.isOpen());
             EXPECT_EQ(this->dialogs.takeTexts(), QStringList());
         }},
        {"document", "the customer's lookup list",
         "the list closes, the note stays; a second Esc asks about the edits and 取消 stays",
         [this] {
             w_delivery_note &note = this->note();
             // Unlike the button, typing leaves pending text under the list, which the second Esc
             // then takes back.
             type("zs");
             escapeFromListThenTyping(*note.lookup_main, note, *note.dw_main);
         }},
        {"preview", "nothing", "it closes, and the list beneath stays",
         [this] {
             auto &list = this->open<w_onedw_parent>(206003);
             toolbar::click(*list.dw_toolbar, "预览");
             const QPointer<Window> preview = windows::find("w_print_preview");
             ASSERT_TRUE(preview);
             press(Qt::Key_Escape);
             EXPECT_FALSE(this->isOpen(preview));
             EXPECT_TRUE(list.isOpen());
         }},
        {"password dialog", "a typed password", "the typing is taken back, then it closes",
         [] {
             widgets::inNextModal<w_pwdmodify>([](w_pwdmodify &dialog) {
                 type("68");
                 press(Qt::Key_Escape);
                 EXPECT_TRUE(dialog.isOpen());
                 // Nothing has been entered once the typing is taken back, so this Esc closes the
                 // dialog without a question.
                 press(Qt::Key_Escape);
                 EXPECT_TRUE(dialog.hasClosed());
             });
             windows::open("w_pwdmodify");
         }},
        {"menu manager", "a typed name", "the typing is taken back, then Esc asks and 取消 keeps it",
         [this] {
             const QPointer<Window> manager = &open(207000);
             const QPointer<DataView> functions = dynamic_cast<w_menu_manager &>(*manager).dw_2;
             // A module is chosen first, so that its functions are listed when the next line
             // clicks one.
             views::click(*dynamic_cast<w_menu_manager &>(*manager).dw_1, 1, "modulename");
             views::click(*functions, 1, "funcname");
             // Selects the old name, so that the typed one replaces it instead of being added to
             // it.
             press(Qt::Key_A, Qt::ControlModifier);
             type("改名");
             press(Qt::Key_Escape);
             // Ends the row here if the manager has closed, before its list of functions is used
             // through a pointer that may be null.
             ASSERT_TRUE(this->isOpen(manager));
             EXPECT_FALSE(functions->holdsEdits());
             press(Qt::Key_A, Qt::ControlModifier);
             type("改名\t");
             escapeAsksAndCancelKeeps(*manager, "数据修改过,保存吗?");
             ASSERT_TRUE(this->isOpen(manager));
             EXPECT_TRUE(functions->holdsEdits());
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(QString("%1 under %2: %3").arg(row.window, row.onTop, row.mustHappen).toStdString());
        row.tryIt();
        // Leftover edits and windows of one row must not meet the keys of the next; what a row
        // stored in the database does stay.
        widgets::destroyWindows();
        SetUp();
    }
}

// Alt+A is 新增 in a sheet of either frame: a form for a product, a row for an auxiliary value or a receipt.
TEST_P(Keys, theAltKeysOfASheetsButtonsWork)
{
    for (const qint64 funcid : {206003, 206005, 202118}) {
        SCOPED_TRACE(funcid);
        auto &sheet = open<w_onedw_parent>(funcid);
        const int before = sheet.dw_browse->rowCount();
        bool formOpened = false;
        // Only the product's 新增 opens a form. For the other two a waiting handler would never be
        // used up.
        if (funcid == 206003) {
            widgets::inNextModal<MasterForm>([&](MasterForm &form) {
                formOpened = true;
                toolbar::click(*form.dw_toolbar, "关闭");
            });
        }
        press(Qt::Key_A, Qt::AltModifier);
        // For the product the form is the proof; for the others a list of, say, 4 rows must now
        // have 5.
        EXPECT_TRUE(formOpened || sheet.dw_browse->rowCount() == before + 1);
        widgets::destroyWindows();
        SetUp();
    }
}

// The letters that 菜单管理 lists for a document's buttons press them with Alt, and no menu of the frame
// takes one of them.
TEST_P(Keys, theLettersOfADocumentsButtonsPressThem)
{
    // Opened without note(), whose Ctrl+N would already have added the row that Alt+N has to add
    // here.
    auto &note = open<w_delivery_note>(delivery_notes::function);
    EXPECT_EQ(note.dw_main->rowCount(), 0);
    press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(note.dw_main->rowCount(), 1);
    press(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(note.dw_main->rowCount(), 0);
    // An open menu would be the active popup, so its absence shows that the frame's menu bar did
    // not take the letter.
    press(Qt::Key_E, Qt::AltModifier);
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
}

// A new note in the classic frame on a real display: it tells where the button of the customers' list lies,
// then whether the list came up, and then, once Esc has closed it, whether the note stayed.
const SideProgram::Entry customersOfANote("customers of a note in the classic frame", [] {
    Shop shop;
    ScriptedDialogs dialogs;
    delivery_notes::addMasterData(shop);
    ini::write(context().gs_inipath, "app_env", "tips", "0");
    const QPointer<Window> frame = windows::open(std::make_unique<w_frame>()).window;
    if (!frame || !QTest::qWaitForWindowExposed(frame))
        return EXIT_FAILURE;
    context().mainFrame->of_select_function(delivery_notes::function);
    QPointer note = dynamic_cast<w_delivery_note *>(context().mainFrame->of_getactivewindow());
    if (!note)
        return EXIT_FAILURE;
    // Told only once the note's window is there, because the test answers with Ctrl+N at once.
    SideProgram::tell("ready");
    // The two flags make the timer pass through its stages in order and tell each one once:
    // button, list shown, list closed.
    bool told = false;
    bool shown = false;
    QTimer look;
    look.callOnTimeout([&] {
        GridLookup &customers = *note->lookup_main;
        // The place of the button is told only when the new note has its row and the button can be
        // seen, since the test clicks exactly there.
        if (!told && note->dw_main->rowCount() == 1 && customers.cb_cx->isVisible()) {
            told = true;
            const QPoint button = customers.cb_cx->mapToGlobal(customers.cb_cx->rect().center());
            SideProgram::tell(QString("button %1 %2").arg(button.x()).arg(button.y()));
        } else if (told && !shown && customers.isShown()) {
            shown = true;
            SideProgram::tell("list shown");
        } else if (shown && !customers.isShown()) {
            // Counts as closed only after having been seen open, so a list that never came up is
            // not reported as closed.
            SideProgram::tell(QString("closed list, the note ") + (note->isOpen() ? "open" : "closed"));
            look.stop();
        }
    });
    look.start(20);
    return QApplication::exec();
});

TEST(KeysOnX, escClosesTheCustomersListThatTheButtonOpenedInTheClassicFrameUnderOpenbox)
{
    // Declared before the side program, so that it is destroyed after it and the program does not
    // lose its display while running.
    const VirtualDisplay display(VirtualDisplay::Desktop::Openbox);
    SideProgram side("customers of a note in the classic frame", display);
    ASSERT_EQ(side.await("ready").size(), 1) << side.silence().toStdString();
    display.press("ctrl+n");
    const QStringList button = side.await("button");
    // The line arrives split into words: "button 640 300" gives three, of which the last two are
    // the screen position to click.
    ASSERT_EQ(button.size(), 3) << side.silence().toStdString();
    display.click({button[1].toInt(), button[2].toInt()});
    ASSERT_EQ(side.await("list", 20'000), (QStringList{"list", "shown"})) << side.silence().toStdString();
    // A screenshot is kept only if the environment names a folder; the checks do not depend on it.
    if (const QString folder = qEnvironmentVariable("TABREL_SHOTS"); !folder.isEmpty())
        display.screen().save(folder + "/customers_on_x.png");
    display.press("Escape");
    EXPECT_EQ(side.await("closed", 20'000).join(' '), "closed list, the note open")
        << side.silence().toStdString();
}

} // namespace
