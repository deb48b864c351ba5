// Hostile texts as captions, formulas, defaults, page ranges and the names of functions.

#include "business/master_data/master_form.h"
#include "business/master_data/master_list.h"
#include "hostile/hostile_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/events.h"
#include "quillon/admin/w_menu_manager.h"
#include "quillon/print/w_print_setup.h"
#include "quillon/print/w_printsetup_nomal.h"
#include "quillon/sheets/layout/w_column_set_main.h"
#include "quillon/sheets/list/w_column_set.h"
#include "support/delivery_notes.h"
#include "support/numbered_list.h"
#include "support/scripted_printer.h"
#include "support/views.h"

using namespace hostile;

namespace {

// Fixture for the layout dialogs and the new delivery note that the tests below share. Each test
// feeds every hostile text through one setting and checks both outcomes: an accepted text must
// come back unchanged where the setting is used, and a refused one must not turn up there.
class HostileSettings : public Fixture
{
protected:
    // Raises the event, and enters the text in the layout dialog that opens. True when that has stored it.
    bool setInLayout(Window &sheet, const char *event, const QString &name, const QString &column,
                     const QString &text)
    {
        // Set by reference from inside the dialog's callback. It stays false when the cell refuses
        // the text or when the dialog refuses to close, so the caller sees both kinds of refusal
        // as one result.
        bool stored = false;
        // The callback is handed over before the event is raised, because the modal dialog holds
        // up the code below until it is closed.
        widgets::inNextModal<w_column_set>([&](w_column_set &dialog) {
            dialog.dw_1->scrollToRow(dialog.dw_1->findValue("col_en", name));
            if (enter(dialogs, *dialog.dw_1, column, text)) {
                widgets::clickButton(&dialog, "确定(&O)");
                // A dialog that is still open after 确定 has refused the text, and must have given
                // exactly one message for it.
                stored = !dialog.isOpen();
                EXPECT_EQ(messages().size(), stored ? 0 : 1);
            }
            // The dialog has to be cancelled here, or the event raised below would not return.
            if (!stored) {
                // A refused text that stands in a cell asks before it is dropped.
                const bool asks = dialog.dw_1->hasChanges();
                // The answer is prepared before the click, since the question comes up while 取消 is
                // being handled. A text refused at the cell can leave no change behind, and then
                // no question is expected.
                if (asks)
                    dialogs.answer(dialogs::Answer::No);
                widgets::clickButton(&dialog, "取消(&C)");
                EXPECT_EQ(messages(), asks ? QStringList{"数据已修改，是否需要保存"} : QStringList{});
            }
        });
        events::trigger(&sheet, event);
        widgets::settle();
        EXPECT_LE(messages().size(), 1); // the remark on formulas
        return stored;
    }

    // Opens the delivery note and starts a new record, so that there is a row for formulas to work
    // on.
    w_delivery_note &newNote()
    {
        auto &note = launch<w_delivery_note>(delivery_notes::function);
        click(note, "新增");
        return note;
    }
};

TEST_F(HostileSettings, Captions)
{
    forEachText([&](const QString &text) {
        auto &list = launch<MasterList>(206003);
        // The limit counts UTF-16 units, not visible characters: 49 emoji of two units each make
        // 98 and pass, 50 make 100 and do not.
        const bool fits = text.size() < 100 && fitsLines(text); // a caption may stand over two lines
        EXPECT_EQ(setInLayout(list, "ue_setcolumn", "cp_mc", "col_cn", text), fits);
        // Comparing the match with fits tests both directions: a caption that fits must be shown,
        // and a refused one must not have replaced the old heading.
        EXPECT_EQ(list.dw_browse->object("cp_mc_t")->text == text, fits);
        EXPECT_EQ(list.dw_cx->displayText(1, "col_cx") == text, fits);

        auto &note = launch<w_delivery_note>(delivery_notes::function);
        EXPECT_EQ(setInLayout(note, "ue_setcolumn_main", "bz", "col_cn", text), fits);
        // Only the beginning is compared, so the heading of a field on the main form may have
        // something after the caption; the column headings must match in full.
        EXPECT_EQ(note.dw_main->object("bz_t")->text.startsWith(text), fits);
        EXPECT_EQ(setInLayout(note, "ue_setcolumn", "cp_gg", "col_cn", text), fits);
        EXPECT_EQ(note.dw_detail->object("cp_gg_t")->text == text, fits);
    });
}

TEST_F(HostileSettings, CaptionsOfARecordForm)
{
    forEachText([&](const QString &text) {
        bool stored = false;
        // Two modal windows are nested here. The callback for the layout dialog is set up inside
        // that of the form, because the dialog opens only when the form's toolbar is clicked.
        widgets::inNextModal<MasterForm>([&](MasterForm &form) {
            widgets::inNextModal<w_column_set_main>([&](w_column_set_main &dialog) {
                dialog.dw_1->scrollToRow(dialog.dw_1->findValue("col_en", "cp_gg"));
                stored = enter(dialogs, *dialog.dw_1, "col_cn", text);
                // The button depends on whether the cell took the text, and the dialog must close
                // either way. Unlike in setInLayout, 确定 is not expected to refuse anything that
                // the cell has accepted.
                widgets::clickButton(&dialog, stored ? "确定(O)" : "取消(C)");
                EXPECT_EQ(dialog.isOpen(), false);
            });
            toolbar::click(*form.dw_toolbar, "栏目");
            EXPECT_EQ(form.dw_browse->object("cp_gg_t")->text.startsWith(text), stored);
            // The form must be closed here, or the click on 新增 that opened it would not return.
            toolbar::click(*form.dw_toolbar, "关闭");
        });
        click(launch<MasterList>(206003), "新增");
        EXPECT_EQ(stored, text.size() < 100 && fitsLines(text));
        // Drops the messages of refused texts, so that they are not counted against the next text.
        messages();
    });
}

TEST_F(HostileSettings, DefaultValues)
{
    forEachText([&](const QString &text) {
        auto &note = launch<w_delivery_note>(delivery_notes::function);
        const bool stored = setInLayout(note, "ue_set_default", "bz", "default_value", text);
        // The record is created after the default is set, because the default shows in a new row.
        // A refused text must not appear there.
        click(note, "新增");
        EXPECT_EQ(note.dw_main->text(note.dw_main->currentRow(), "bz") == text, stored);
    });
}

TEST_F(HostileSettings, Formulas)
{
    forEachText([&](const QString &text) {
        w_delivery_note &note = newNote();
        // Bare, it is no formula unless it is a number. As a literal it has to come out as it went in.
        const bool isNumber = text.toLongLong() != 0;
        EXPECT_EQ(setInLayout(note, "ue_setcolumn", "je", "dddw_disp", text), isNumber);
        // Quotes inside the literal are doubled, so it's becomes 'it''s'. The text is copied first
        // because replace changes the string it is called on.
        const QString literal = '\'' + QString(text).replace('\'', "''") + '\'';
        // A refused literal ends the work on this text only; the loop goes on with the next one.
        if (!setInLayout(note, "ue_setcolumn", "bz", "dddw_disp", literal))
            return;
        note.dw_detail->scrollToRow(1);
        enter(dialogs, *note.dw_detail, "quantity", "2");
        EXPECT_EQ(note.dw_detail->text(1, "bz"), text);
    });
}

TEST_F(HostileSettings, PageRanges)
{
    ScriptedPrinter printer;
    DataView list;
    fillNumberedList(list, 3);
    forEachText([&](const QString &text) {
        // A text that the field cannot hold is refused as it comes, once, and leaves the field as it was.
        const auto refusedAsPasted = [&](LineEdit *field) {
            if (fitsOneLine(text))
                return false;
            const QStringList told = messages();
            EXPECT_EQ(told.size(), 1) << qPrintable(told.join('|'));
            EXPECT_TRUE(told.value(0).startsWith("不能输入")) << qPrintable(told.value(0));
            EXPECT_EQ(field->text(), "");
            return true;
        };
        widgets::inNextModal<w_print_setup>([&](w_print_setup &dialog) {
            widgets::click(dialog.rb_range);
            pasteOver(dialog.sle_page_range, text);
            if (!refusedAsPasted(dialog.sle_page_range)) {
                widgets::click(dialog.cb_1);
                // A text that the field did hold is still no page range, so confirming it must
                // bring a message and leave the dialog to be closed below.
                EXPECT_FALSE(messages().isEmpty());
            }
            EXPECT_TRUE(dialog.close());
        });
        EXPECT_EQ(windows::open("w_print_setup", Parcel::of(&list)).result.text().count('&'), 0);

        widgets::inNextModal<w_printsetup_nomal>([&](w_printsetup_nomal &dialog) {
            widgets::click(dialog.rb_pages);
            pasteOver(dialog.sle_page_range, text);
            if (!refusedAsPasted(dialog.sle_page_range)) {
                widgets::click(dialog.cb_2);
                EXPECT_EQ(messages().size(), 1);
            }
            dialog.close();
        });
        windows::open("w_printsetup_nomal", Parcel::of(&list));
    });
    // Checked once after the loop, so it covers both dialogs and every text: none of them may have
    // started a print job.
    EXPECT_TRUE(printer.jobs.isEmpty());
}

TEST_F(HostileSettings, NamesOfModulesFunctionsAndButtons)
{
    constexpr int function = 206006;
    forEachText([&](const QString &text) {
        auto &manager = launch<w_menu_manager>(207000);
        views::click(*manager.dw_1, manager.dw_1->findValue("moduleid", 206), "modulename");
        // The calls to enter return the columns that took the text. Only those are looked up in
        // the database later, as a column may refuse what another accepts.
        const QStringList module = enter(dialogs, *manager.dw_1, QStringList{"modulename"}, text);
        views::click(*manager.dw_2, manager.dw_2->findValue("funcid", function), "funcname");
        const QStringList names = enter(dialogs, *manager.dw_2, {"funcname", "runpara", "micohelp"}, text);
        const QStringList button =
            enter(dialogs, *manager.dw_3, {"methname", "method", "uppict", "hint", "micohelp"}, text);
        if (names.isEmpty())
            return;
        widgets::clickButton(&manager, "保存");
        widgets::clickButton(&manager, "保存工具栏");
        // Two saves, one message: 保存 alone reports nothing, as WindowClassOfAFunction also
        // expects, so the 成功 belongs to 保存工具栏.
        EXPECT_EQ(messages(), QStringList{"成功"});
        expectStored("pub_t_groupfunc", module, text);
        expectStored("pub_t_func", names, text);
        expectStored("pub_t_funcmeth", button, text);

        // With the old windows gone, the button and title checked below come from what was stored.
        // The reference to the manager must not be used after this.
        widgets::destroyWindows();
        click(launch<w_sheet>(function), text);
        EXPECT_EQ(documentTitles().last(), text);
        EXPECT_EQ(messages(), QStringList());
    });
}

// A class that no window has opens nothing, and says so.
TEST_F(HostileSettings, WindowClassOfAFunction)
{
    constexpr int function = 206006;
    forEachText([&](const QString &text) {
        auto &manager = launch<w_menu_manager>(207000);
        views::click(*manager.dw_1, manager.dw_1->findValue("moduleid", 206), "modulename");
        views::click(*manager.dw_2, manager.dw_2->findValue("funcid", function), "funcname");
        if (enter(dialogs, *manager.dw_2, QStringList{"runwhat"}, text).isEmpty())
            return;
        widgets::clickButton(&manager, "保存");
        // Saving does not check that the class exists. The name is stored as typed and is turned
        // down only when the function is opened.
        EXPECT_EQ(messages(), QStringList());
        expectStored("pub_t_func", {"runwhat"}, text);

        widgets::destroyWindows();
        w_main2 &frame = mainWindow();
        const int before = int(windows::all().size());
        frame.of_select_function(function);
        // Pending events are handled before counting, so that a window opened with a delay would
        // be noticed too.
        widgets::settle();
        EXPECT_EQ(int(windows::all().size()), before);
        EXPECT_EQ(messages(), QStringList{"该功能没有配置相应的窗口，无法打开！"});
    });
}

} // namespace
