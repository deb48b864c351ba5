/*
 * Covers the behaviour of dw_keysearch2 in searching, clicking, deleting, saving, printing,
 * previewing and exporting. The tests work on the fixture's three rows, with ids 1 to 3 and
 * amounts 5, 9 and 7, and read results from the list, the database or the files produced. Answers
 * and file names for the scripted dialogs are queued before the call that will ask for them.
 */
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/dw_keysearch2.h"
#include "quillon/lists/list_fixture.h"
#include "quillon/print/w_print_preview.h"
#include "support/pdf.h"
#include "support/scripted_printer.h"

namespace {

using SecondList = ListFixture<dw_keysearch2>;

TEST_F(SecondList, EveryKeyNarrowsTheList)
{
    goTo(3, "name");
    widgets::type("ap");
    EXPECT_EQ(offered(), "Apple apricot");
    EXPECT_EQ(cell(), "ap");
    EXPECT_EQ(list->dropDownList("name")->nextHighlighted(), 1);
    // The row is added while the list is narrowed to two, and it shows up once the text is erased,
    // so the list must have been read from the table again.
    run("insert into fruit (name) values ('pear')");
    widgets::type("\b\b");
    EXPECT_EQ(offered(), "100%橙 Apple apricot O'Neil pear 苹果汁 青苹果");
    widgets::type("'");
    EXPECT_EQ(offered(), "O'Neil");
    EXPECT_EQ(list->dropDownList("name")->nextHighlighted(), 0); // a single row is left as it is
    // Backspace first takes the quote away. The sign then matches inside a value too, since 青苹果
    // does not begin with it.
    widgets::type("\b苹");
    EXPECT_EQ(offered(), "苹果汁 青苹果");
}

TEST_F(SecondList, CompletesAWholeNumberThatBackspaceRemoves)
{
    goTo(3, "price");
    widgets::type("12");
    EXPECT_EQ(cell(), "12[.75]");
    // The brackets mark the selected completion. One Backspace removes just that part, and the two
    // typed digits are not completed a second time.
    widgets::type("\b");
    EXPECT_EQ(cell(), "12");
}

TEST_F(SecondList, ClicksMarkSortAndColourTheCell)
{
    list->ib_manyrows = true;
    views::click(*list, 0, "amount_t");
    EXPECT_EQ(columnText(*list, "amount"), "9 7 5");
    // A plain click highlights nothing even with ib_manyrows on, yet the Shift click on row 2 that
    // follows covers rows 1 and 2.
    views::click(*list, 1, "id");
    EXPECT_EQ(highlighted(), QList<int>{});
    views::click(*list, 2, "amount", Qt::ShiftModifier);
    EXPECT_EQ(highlighted(), QList({1, 2}));
    EXPECT_EQ(list->object("amount_t")->color.value, 255u);

    // The cell colour is an expression on the whole column, so it has to be evaluated per row: row
    // 2, clicked last, gets the tint and row 1 stays white.
    const QString background = list->object("amount")->background.expression;
    EXPECT_EQ(list->evaluate(background, 2), colors::rgb(192, 255, 255));
    EXPECT_EQ(list->evaluate(background, 1), colors::white);
    EXPECT_EQ(list->object("id")->background.expression, "");
    views::click(*list, 3, "amount");
    widgets::screenshot(&window, "second_list");
}

TEST_F(SecondList, DeletesTheFirstHighlightedRowUnlessAHookObjects)
{
    list->highlight(2);
    list->highlight(3);
    bool allowed = false;
    // std::exchange returns the old value and stores true, so the hook objects in the first pass
    // and agrees in the second. Row 3 is highlighted as well but survives both.
    list->ue_beforedelete.replace([&] { return std::exchange(allowed, true); });
    for (const char *left : {"1,2,3", "1,3"}) {
        dialogs.answer(dialogs::Answer::Yes);
        list->ue_rowdelete();
        EXPECT_EQ(dialogs.lastText(), "确定要删除选中的第2行吗?\n2 O'Neil 9");
        EXPECT_EQ(storedIds(), left);
    }
    EXPECT_EQ(highlighted(), QList{list->currentRow()});
}

TEST_F(SecondList, ReportsInItsOwnWords)
{
    // Row 2 already has id 2, so the database refuses the save and ue_save returns 1.
    list->setItem(1, "id", 2);
    EXPECT_EQ(list->ue_save(), 1);
    EXPECT_EQ(dialogs.messages.value(0).title, "数据库错误:");
    EXPECT_TRUE(dialogs.messages.value(0).text.contains("重复记录"));
    EXPECT_EQ(list->uf_rejectedit("name", "梨"), DataView::ItemAnswer::RejectAndMoveOn);
    EXPECT_EQ(dialogs.lastText(), "你的输入名称梨不存在,请重新输入！");
    EXPECT_EQ(list->currentColumn(), "name");
}

TEST_F(SecondList, PrintsItsRowsInTheStoredLayoutAndStaysAsItIs)
{
    ScriptedPrinter printer;
    list->setFilter("id = 2");
    // The changed heading exists on the screen alone; the page must show 名称 from the stored
    // layout.
    list->modify("name_t").text = "改过";
    list->ue_print();
    // Printing twice and reading the second job shows that the first print left the list and its
    // filter usable.
    list->ue_print();
    ASSERT_EQ(printer.jobs.size(), 2);
    const pdf::Page page = pdf::read(printer.jobs[1].file).value(0);
    EXPECT_TRUE(page.has("名称") && page.has("O'Neil") && !page.has("Apple")) << page.text().toStdString();
    EXPECT_EQ(list->object("amount")->color.value, colors::rgb(0, 0, 255));
    EXPECT_EQ(list->rowCount(), 1);
}

TEST_F(SecondList, PrintsWhatItsDropDownsDisplay)
{
    ScriptedPrinter printer;
    Definition byCode = list->definition();
    byCode.name.clear();
    // The drop-down now displays the code, so the row of O'Neil must print ON.
    byCode.element("name")->edit.displayColumn = "code";
    list->setDefinition(byCode);
    list->retrieve();
    list->ue_print();
    EXPECT_TRUE(pdf::read(printer.jobs.value(0).file).value(0).has("ON"));
}

TEST_F(SecondList, PreviewsItselfAsItIsShownUnlessItIsEmpty)
{
    // Unlike printing, the preview takes over the layout on the screen, including this width.
    list->modify("name").width = 900;
    events::trigger(list, "ue_printpreview");
    auto *preview = qobject_cast<w_print_preview *>(windows::find("w_print_preview"));
    ASSERT_TRUE(preview);
    EXPECT_EQ(columnText(*preview->dw_print, "amount"), "5 9 7");
    EXPECT_EQ(preview->dw_print->object("name")->width, 900);
    EXPECT_EQ(preview->dw_print->object("amount")->color.value, colors::rgb(0, 0, 255));
    // The window has to be gone before the empty list is tried, or the search below would find the
    // old preview.
    preview->close();

    list->clear();
    list->ue_printpreview();
    EXPECT_EQ(windows::find("w_print_preview"), nullptr);
}

TEST_F(SecondList, SaysWhenTheXlsCopyWasNotMade)
{
    const auto exportHtml = [this] {
        dialogs.pickFile(folder.path("a.htm"));
        list->ue_export();
        // The first box of each export is left out, so the expectations cover what is told after
        // it.
        return dialogs.takeTexts().mid(1);
    };
    // Two boxes are shown for real, and each needs its own handler to press Return, registered in
    // the order in which the boxes appear.
    dialogs.showNextForReal();
    dialogs.showNextForReal();
    widgets::inNextModal([](QWidget &) { widgets::press(Qt::Key_Return); });
    widgets::inNextModal([](QWidget &box) {
        widgets::screenshot(&box, "export_names_its_files");
        widgets::press(Qt::Key_Return);
    });
    EXPECT_EQ(exportHtml(),
              QStringList{"导出文件成功\n" + folder.path("a.htm") + '\n' + folder.path("a.xls")});
    const std::optional<QByteArray> first = paths::readFile(folder.path("a.htm"));
    ASSERT_TRUE(first);
    // With one row fewer the second export differs from the first, and it meets an a.xls that is
    // already there. Comparing that file with the first a.htm shows it was left untouched.
    list->deleteRow(1);
    EXPECT_EQ(exportHtml(), (QStringList{"未能生成 a.xls,导出的内容在 a.htm 中。",
                                         "导出文件成功\n" + folder.path("a.htm")}));
    EXPECT_EQ(paths::readFile(folder.path("a.xls")), first);
}

} // namespace
