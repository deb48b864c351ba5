/*
 * Works the print dialog on a list of 12 numbered pages and checks what reaches the printer, what
 * the dialog remembers and what it says when it cannot print. The fixture opens the dialog on its
 * own list, and the settings chosen there are read back from that list's definition. Printed files
 * are read back as row numbers, so page choice, order and copies show up as one list of numbers.
 * Printers are names in the fixture's printer object, which the tests change to let one disappear.
 */
#include "sordin/printing/w_print_select.h"

#include "platform/core/ini.h"
#include "platform/ui/printer_setup_dialog.h"
#include "quillon/print/print_fixture.h"

#include <QRegularExpression>

using namespace widgets;

namespace {

// A list of 12 pages, one row each: page n shows 货品n.
class PrintSelection : public PrintFixture
{
protected:
    // With one row to a page, page number and row number are the same, so a printed 货品6 stands for
    // page 6.
    PrintSelection()
    {
        list->clear();
        fillNumberedList(*list, 12);
        list->modifyDefinition().print.rowsPerPage = 1;
    }

    // The dialog is modal, so the action is registered before it opens and has to close it. The
    // list goes in as a pointer, and OK leaves its settings in the list's definition.
    void inWindow(std::function<void(w_print_select &)> action)
    {
        inNextModal<w_print_select>(action);
        windows::open("w_print_select", Parcel::of<RowStore *>(list), host);
    }
    // The pages of a PDF file by the row that each shows.
    static QList<int> printedRows(const QString &file)
    {
        // Only a word that is nothing but 货品 and a number counts, so other text on the page is
        // passed over. Rows are kept in the order of the pages, repeats included.
        static const QRegularExpression row("^货品(\\d+)$");
        QList<int> rows;
        for (const pdf::Page &page : pdf::read(file)) {
            for (const pdf::Word &word : page.words) {
                if (const auto match = row.match(word.text); match.hasMatch())
                    rows << match.captured(1).toInt();
            }
        }
        return rows;
    }
    // The key has to be spelled exactly like this, as the dialog reads and writes it under this
    // name.
    static QString remembered() { return ini::read("config.ini", "boot", "printer_defalut", "missing"); }
};

TEST_F(PrintSelection, PrintsTheEvenPagesOfARangeInCopiesCollatedOrNot)
{
    const QString file = folder.path("list.pdf");
    for (const bool collated : {true, false}) {
        SCOPED_TRACE(collated);
        // Printing to PDF asks for a file name, so the answer has to be ready before OK is
        // clicked.
        dialogs.pickFile(file);
        inWindow([&](w_print_select &window) {
            window.ddplb_printer->setText(printers::pdfOutput());
            click(window.rb_pagerange);
            EXPECT_TRUE(window.sle_pagerange->isEnabled());
            focus(window.sle_pagerange);
            // The range gives 1, 3 and 5 to 12; item 2 of the list below keeps the even pages,
            // which leaves 6, 8, 10 and 12.
            type("1, 3, 5-12");
            window.ddlb_printselect->selectItem(2);
            // Alt+F moves to the number of copies and Up raises it from 1 to 2.
            press(Qt::Key_F, Qt::AltModifier);
            press(Qt::Key_Up);
            // The box is ticked whenever the dialog opens, so only the uncollated run has to click
            // it.
            if (!collated)
                click(window.cbx_pagecollate);
            screenshot(&window, collated ? "print_select" : "print_select_uncollated");
            EXPECT_EQ(window.p_1->isVisible(), collated);
            EXPECT_EQ(window.p_7->isVisible(), !collated);
            click(window.cb_ok);
            EXPECT_TRUE(window.hasClosed());
        });
        // Collated, the whole set comes out twice; uncollated, each page comes out twice before
        // the next one.
        EXPECT_EQ(printedRows(file), collated ? (QList<int>{6, 8, 10, 12, 6, 8, 10, 12})
                                              : (QList<int>{6, 6, 8, 8, 10, 10, 12, 12}));
    }
    // These are the settings of the second, uncollated run, which replaced those of the first.
    const PrintSettings &kept = list->definition().print;
    EXPECT_EQ(kept.pageRange, "1, 3, 5-12");
    EXPECT_EQ(kept.pages, PrintSettings::Pages::Even);
    EXPECT_EQ(kept.copies, 2);
    EXPECT_FALSE(kept.collate);
    EXPECT_EQ(remembered(), printers::pdfOutput());
    EXPECT_EQ(printers::current(), printers::pdfOutput());
}

// A remembered printer that has gone is named, and none is chosen in its place.
TEST_F(PrintSelection, OpensOnTheRememberedPrinterOrElseTheDefault)
{
    // Two names differ only by a leading blank. The stored "仓库打印机 " finds the fourth and not the
    // second, so a blank at the end is ignored and one at the front is not.
    printer.names = {"前台打印机", " 仓库打印机", "后台", "仓库打印机"};
    const struct {
        // Positions count from 1, and 0 means that no printer is chosen. An empty entry gives the
        // default printer, here the first.
        QString stored;
        int selected;
    } cases[] = {{"", 1}, {"仓库打印机 ", 4}, {"后台", 3}, {"后台 2", 0}, {"前台打印机X", 0}};
    for (const auto &[stored, selected] : cases) {
        SCOPED_TRACE(stored.toStdString());
        ASSERT_TRUE(ini::write("config.ini", "boot", "printer_defalut", stored));
        inWindow([&](w_print_select &window) {
            EXPECT_EQ(window.ddplb_printer->count(), 5);
            // itemText() counts from 0, so this is the fifth entry: the PDF output comes after the
            // four printers.
            EXPECT_EQ(window.ddplb_printer->itemText(4), printers::pdfOutput());
            EXPECT_EQ(window.ddplb_printer->selectedItem(), selected);
            EXPECT_TRUE(window.rb_pageall->isChecked());
            EXPECT_FALSE(window.sle_pagerange->isEnabled());
            EXPECT_EQ(window.em_pagecopy->text(), "1");
            EXPECT_TRUE(window.cbx_pagecollate->isChecked());
            EXPECT_EQ(window.ddlb_printselect->text(), "所选页面");
            click(window.cb_printer_property);
            EXPECT_EQ(window.ddplb_printer->selectedItem(), selected);
            click(window.cb_cancel);
        });
        // The message gives the stored name in full, and it appears only if no printer was found
        // for it.
        EXPECT_EQ(dialogs.takeTexts(),
                  selected ? QStringList()
                           : QStringList{QString("找不到打印机“%1”，请另选一台。").arg(stored)});
    }
    EXPECT_TRUE(printer.jobs.isEmpty());
    // The property button asks for the setup once in each case, even when no printer is selected.
    EXPECT_EQ(printer.setUpCount, int(std::size(cases)));
}

// The property sheet sets up the printer shown; only OK changes the printer that takes the run's jobs.
TEST_F(PrintSelection, ThePropertySheetLeavesTheRunsPrinterAlone)
{
    // Without a prepared answer the real setup dialog opens, so the test can look into it.
    printer.setUpAnswer = std::nullopt;
    const QString before = printers::current();
    inWindow([&](w_print_select &window) {
        window.ddplb_printer->setText("仓库打印机");
        // This is registered while the print dialog is already open, so it applies to the sheet
        // that opens on top of it.
        inNextModal<PrinterSetupDialog>([](PrinterSetupDialog &sheet) {
            EXPECT_EQ(sheet.printerList->text(), "仓库打印机");
            clickButton(&sheet, "确定");
            EXPECT_TRUE(sheet.hasClosed());
        });
        click(window.cb_printer_property);
        EXPECT_EQ(window.ddplb_printer->text(), "仓库打印机");
        click(window.cb_cancel);
    });
    EXPECT_EQ(printers::current(), before);
    EXPECT_TRUE(printer.jobs.isEmpty());
}

TEST_F(PrintSelection, TheTypedRangeCountsOnlyWhileItIsChosen)
{
    // Row 7 is on page 7, which makes that the current page.
    list->setCurrentRow(7);
    inWindow([&](w_print_select &window) {
        click(window.rb_pagerange);
        focus(window.sle_pagerange);
        type("2-3");
        // The typed 2-3 stays visible in the disabled field but no longer counts: page 7 is
        // printed, and "7" is kept as the range.
        click(window.rb_currentpage);
        EXPECT_FALSE(window.sle_pagerange->isEnabled());
        EXPECT_EQ(window.sle_pagerange->text(), "2-3");
        focus(window.em_pagecopy);
        // Selecting everything and deleting it leaves the number of copies empty, which is taken
        // as 1.
        press(Qt::Key_A, Qt::ControlModifier);
        type("\b");
        click(window.cb_ok);
    });
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printedRows(printer.jobs[0].file), QList<int>{7});
    EXPECT_EQ(list->definition().print.pageRange, "7");
    EXPECT_EQ(list->definition().print.copies, 1);
    EXPECT_EQ(remembered(), "前台打印机");

    inWindow([&](w_print_select &window) {
        click(window.rb_pagerange);
        // The range is not offered again, although the list's definition still holds "7".
        EXPECT_EQ(window.sle_pagerange->text(), "");
        focus(window.sle_pagerange);
        type("2-3");
        click(window.rb_pageall);
        // Item 3 stands for the odd pages, so all 12 pages come down to 1, 3, 5, 7, 9 and 11.
        window.ddlb_printselect->selectItem(3);
        click(window.cb_ok);
    });
    EXPECT_EQ(printedRows(printer.jobs.last().file), (QList<int>{1, 3, 5, 7, 9, 11}));
}

TEST_F(PrintSelection, AFailureIsToldAndNothingGoesToAnotherPrinter)
{
    inWindow([&](w_print_select &window) {
        window.ddplb_printer->setText("仓库打印机");
        // The printer disappears after it was chosen and before OK, so the dialog has to notice
        // this at the moment of printing.
        printer.names.removeOne("仓库打印机");
        click(window.cb_ok);
        EXPECT_TRUE(window.isOpen());
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"打印机“仓库打印机”不可用。"});

        // The same window goes on with a printer that exists, which shows that a failed OK leaves
        // the dialog usable.
        window.ddplb_printer->setText("前台打印机");
        click(window.rb_pagerange);
        focus(window.sle_pagerange);
        // The list ends at page 12, so the range is well formed but matches no page.
        type("20");
        click(window.cb_ok);
        EXPECT_TRUE(window.isOpen());
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"所选范围内没有可打印的页"});
        click(window.cb_cancel);
    });
    EXPECT_TRUE(printer.jobs.isEmpty());
}

} // namespace
