/*
 * Prints a list of 100 numbered rows and reads the resulting PDF back, to check page breaks, page
 * choice, placement, text and the messages on failure. A scripted printer keeps its jobs as files
 * and scripted dialogs answer the questions for a file, so an answer has to be set before the call
 * that asks. Settings are changed in the list's own definition and add up within a test. The last
 * tests work the real printer dialog, which comes up once the scripted answer to it has been
 * reset.
 */
#include "platform/ui/printing.h"

#include "platform/core/paths.h"
#include "platform/core/units.h"
#include "platform/ui/controls.h"
#include "platform/ui/printer_setup_dialog.h"
#include "support/numbered_list.h"
#include "support/pdf.h"
#include "support/program_folder.h"
#include "support/scripted.h"
#include "support/scripted_printer.h"
#include "support/views.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

namespace {

using printing::Outcome;

class Printing : public testing::Test
{
protected:
    Printing() { fillNumberedList(list, 100); }

    PrintSettings &settings() { return list.modifyDefinition().print; }
    // Prints the list and reads back the newest job. The expectation inside does not end the test,
    // and without a job the result is empty, so a caller checks the size or uses value() before it
    // relies on a page.
    QList<pdf::Page> printed()
    {
        EXPECT_EQ(printing::print(list), Outcome::Printed);
        return printer.jobs.isEmpty() ? QList<pdf::Page>() : pdf::read(printer.jobs.last().file);
    }
    // Takes the last character before the first slash of each page's text, so "8/9" gives 8. One
    // digit is enough only while the list has fewer than ten pages, and each page needs some text
    // before its slash.
    QString printedPageNumbers()
    {
        QString numbers;
        for (const pdf::Page &page : printed())
            numbers += page.text().section('/', 0, 0).back();
        return numbers;
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    ScriptedPrinter printer;
    RowStore list;
};

TEST_F(Printing, eachPageHasItsHeaderRowsAndFooter)
{
    const QList<pdf::Page> pages = printed();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(printer.jobs[0].printer, "前台打印机");
    EXPECT_EQ(pages[1].size.toSize(), QSize(210, 297));
    // Page 2 holds rows 43 to 84, and its subtotal is their sum: 42 rows × (43 + 84) / 2 = 2667.
    for (const char *word : {"名称", "货品43", "货品84", "2/3", "小计2667"})
        EXPECT_TRUE(pages[1].has(word)) << word << " in " << qPrintable(pages[1].text());
    EXPECT_FALSE(pages[1].has("货品42") || pages[1].has("货品85"));
    // The last page has only 16 rows, yet its footer stays at the height it has on a full page.
    EXPECT_EQ(pages[2].boxOf("3/3").top(), pages[0].boxOf("1/3").top());
}

TEST_F(Printing, aWideGridContinuesByWholeColumns)
{
    // The name column now fills a page's width, so the amounts go to a page of their own: 3 pages
    // of rows × 2 of columns = 6. Pages[2] and pages[3] are the left and right halves of rows 43
    // to 84.
    list.modify("name").width = 3000;
    const QList<pdf::Page> pages = printed();
    ASSERT_EQ(pages.size(), 6);
    EXPECT_TRUE(pages[2].has("货品43") && pages[2].has("3/6"));
    EXPECT_FALSE(pages[2].has("43"));
    EXPECT_TRUE(pages[3].has("金额") && pages[3].has("43"));
    // On the continuation page the amount column starts again near the left edge, not at its place
    // behind the 3000 units of the name column.
    EXPECT_LT(pages[3].boxOf("43").right(), (110 + 600) / units::perMillimetreX);
}

TEST_F(Printing, rangeParityCopiesAndCollation)
{
    // 12 rows to a page make 9 pages of the 100 rows. The range leaves 1, 3, 5, 6, 7 and 8; parity
    // then picks from these, so Even gives 6 and 8, not 2 or 4.
    settings().rowsPerPage = 12;
    settings().pageRange = "1,3,5 - 8";
    EXPECT_EQ(printedPageNumbers(), "135678");
    settings().pages = PrintSettings::Pages::Odd;
    EXPECT_EQ(printedPageNumbers(), "1357");
    settings().pages = PrintSettings::Pages::Even;
    settings().copies = 2;
    EXPECT_EQ(printedPageNumbers(), "6868");
    // Collated copies repeat the whole run, 68 68; without collation each page is repeated before
    // the next, 66 88.
    settings().collate = false;
    EXPECT_EQ(printedPageNumbers(), "6688");
}

TEST_F(Printing, aFormLandsWhereItWasPlacedOnPrinterAndInPdf)
{
    list.setDefinition(views::definition(R"({
        "style": "tabular",
        "columns": [{"name": "goods"}],
        "rows": [["螺丝"], ["螺母"], ["垫片"]],
        "header": 601, "detail": 121, "footer": 203,
        "objects": [
            {"name": "title", "band": "header", "text": "送货单", "x": 1703, "y": 51, "width": 600, "height": 96},
            {"name": "line", "expression": "goods", "x": 207, "y": 10, "width": 600, "height": 96},
            {"name": "sign", "band": "footer", "text": "收货人", "x": 3601, "y": 33, "width": 400, "height": 96}
        ],
        "print": {"paperSize": 256, "customWidth": 241, "customLength": 140, "rowsPerPage": 2,
                  "marginLeft": 100, "marginTop": 50, "marginBottom": 70}
    })"));
    const QList<pdf::Page> onPrinter = printed();
    settings().printer = printers::pdfOutput();
    dialogs.pickFile(paths::resolve("form.pdf"));
    ASSERT_EQ(printing::print(list), Outcome::Printed);

    // The reader's box spans the font's ascent and descent, whose middle is 0.056 em above that of the
    // glyphs.
    const qreal aboveMiddle = 0.056 * 9 * 25.4 / 72;
    // The footer band hangs from the bottom of the page: the length of 140 mm in layout units,
    // less the bottom margin of 70 and the band's height of 203.
    const qreal footer = 140 * units::perMillimetreY - 70 - 203;
    // Each place is a page index, a word, and the left edge and middle line expected of it in
    // layout units. The 48 is half the object height of 96. 螺母 is the second row, so one detail of
    // 121 lies above it: 50 + 601 + 121 + 10 + 48 = 830. 垫片 is the third row and, at two rows to a
    // page, comes first on page 2, at 709.
    const std::tuple<int, QString, QPointF> places[] = {
        {0, "送货单", {100 + 1703, 50 + 51 + 48}},
        {0, "螺母", {100 + 207, 50 + 601 + 121 + 10 + 48}},
        {1, "垫片", {100 + 207, 50 + 601 + 10 + 48}},
        {1, "收货人", {100 + 3601, footer + 33 + 48}},
    };
    for (const QList<pdf::Page> &pages : {onPrinter, pdf::read(paths::resolve("form.pdf"))}) {
        ASSERT_EQ(pages.size(), 2);
        EXPECT_NEAR(pages[0].size.width(), 241, 0.2);
        EXPECT_NEAR(pages[0].size.height(), 140, 0.2);
        for (const auto &[page, word, place] : places) {
            const QRectF box = pages[page].boxOf(word);
            EXPECT_NEAR(box.left(), place.x() / units::perMillimetreX, 0.2) << qPrintable(word);
            EXPECT_NEAR(box.center().y() + aboveMiddle, place.y() / units::perMillimetreY, 0.2)
                << qPrintable(word);
            // An ideograph is one em wide, so at 9 points the three of 送货单 take 3 × 3.175 = 9.525
            // mm.
            EXPECT_NEAR(box.width(), word.size() * 9 * 25.4 / 72, 0.2) << qPrintable(word);
        }
    }
}

TEST_F(Printing, withoutPrintersItAsksForAPdfFile)
{
    // With no printer to be had, print() turns to a file by itself; cancelling that question
    // counts as Cancelled, not as a failure, and shows no message.
    printer.names.clear();
    EXPECT_FALSE(printers::choose("前台打印机"));
    dialogs.cancelFile();
    EXPECT_EQ(printing::print(list), Outcome::Cancelled);
    EXPECT_TRUE(dialogs.fileRequests[0].path.endsWith("/货品清单.pdf"));

    settings().orientation = PrintSettings::Orientation::Landscape;
    dialogs.pickFile(paths::resolve("list.pdf"));
    EXPECT_EQ(printing::print(list), Outcome::Printed);
    // The lower landscape page holds fewer rows, so there is a fourth page; value() would give an
    // empty page if there were none, and the size would not match.
    EXPECT_EQ(pdf::read(paths::resolve("list.pdf")).value(3).size.toSize(), QSize(297, 210));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The standard face draws these with the glyphs of radicals; a search of the PDF finds them as drawn, in the
// regular and the bold face, printed and in a file.
TEST_F(Printing, aPdfsTextGivesTheIdeographsThatWereDrawn)
{
    const QString drawn = "金行日人大户色水火支角页白乳胶";
    list.setItem(1, "name", drawn);
    Element bold{.kind = Element::Kind::Text,
                 .name = "bold",
                 .band = Band::Footer,
                 .x = 1300,
                 .width = 1500,
                 .height = 80,
                 .text = "合计" + drawn};
    bold.font.weight = 700;
    ASSERT_TRUE(list.addObject(bold));
    settings().pageRange = "1";

    const QString file = paths::resolve("list.pdf");
    settings().printer = printers::pdfOutput();
    dialogs.pickFile(file);
    ASSERT_EQ(printing::print(list), Outcome::Printed);
    // Without a printer name the job goes to the scripted printer again, so printed() finds it
    // there.
    settings().printer.clear();
    const QList<pdf::Page> pages = {pdf::read(file).value(0), printed().value(0)};
    for (const pdf::Page &page : pages) {
        for (const QString &word : {QString("金额"), drawn, "合计" + drawn})
            EXPECT_TRUE(page.has(word)) << qPrintable(word) << " in " << qPrintable(page.text());
    }
    if (const QString shots = qEnvironmentVariable("TABREL_SHOTS"); !shots.isEmpty())
        pdf::render(file, 1, 150).save(QDir(shots).filePath("pdf_ideographs.png"));
}

TEST_F(Printing, failuresAreReported)
{
    const auto expectFailure = [this](const QString &reason) {
        EXPECT_EQ(printing::print(list), Outcome::Failed);
        EXPECT_TRUE(dialogs.takeTexts().join("").contains(reason)) << qPrintable(reason);
    };
    printer.succeeds = false;
    expectFailure("无法在打印机");
    // An unknown printer is reported as such even though succeeds is still false: the name is
    // looked up before a job is tried.
    settings().printer = "搬走的打印机";
    expectFailure("找不到打印机");
    settings().printer = printers::pdfOutput();
    dialogs.pickFile(paths::resolve("missing/list.pdf"));
    expectFailure("无法写入文件");
    // The list has only three pages, so page 9 leaves nothing to print.
    settings().pageRange = "9";
    expectFailure("没有可打印的页");
    // A range without an end is an error; it does not run to the last page.
    settings().pageRange = "2-";
    expectFailure("页码范围");
}

TEST_F(Printing, theSetUpDialogChoosesPrinterAndPaperOfTheRun)
{
    printer.setUpAnswer.reset();
    // The handler is set up first because setUp() does not return until the dialog has closed.
    // Down moves on to the second printer and End to the last paper, whose size is typed in. A
    // width of 2 is refused with one message and the dialog stays open, so the field can be filled
    // anew with 241 and the length with 140.
    widgets::inNextModal<PrinterSetupDialog>([this](PrinterSetupDialog &dialog) {
        widgets::screenshot(&dialog, "printer_setup");
        widgets::focus(dialog.printerList);
        widgets::press(Qt::Key_Down);
        widgets::press(Qt::Key_Tab);
        widgets::press(Qt::Key_End);
        widgets::type("\t2\n");
        EXPECT_EQ(dialogs.takeTexts().size(), 1);
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type("241\t140\n");
    });
    EXPECT_TRUE(printing::setUp());

    widgets::inNextModal<PrinterSetupDialog>([](PrinterSetupDialog &dialog) {
        EXPECT_EQ(dialog.printerList->text(), printers::pdfOutput());
        EXPECT_EQ(dialog.paperLength->text(), "140.0");
        widgets::press(Qt::Key_Escape);
    });
    // The argument only proposes a printer. Leaving with Esc changes nothing, so the print below
    // still goes to 仓库打印机 on the paper of 241 by 140.
    EXPECT_FALSE(printing::setUp(printers::pdfOutput()));

    EXPECT_EQ(printed().value(0).size.toSize(), QSize(241, 140));
    EXPECT_EQ(printer.jobs[0].printer, "仓库打印机");
}

} // namespace

namespace {

// A print system that names no default of its own.
class WithoutDefault : public ScriptedPrinter
{
    printers::Listing listing() override { return {names, {}, {}}; }
};

// 系统默认打印机 stands beside a queue only where the print system names it its default.
TEST(PrinterSetUp, theDefaultIsNamedOnlyWhereThePrintSystemNamesOne)
{
    const TempProgramFolder folder;
    const auto described = [](PrinterSetupDialog &dialog) {
        QStringList texts;
        for (const Label *label : dialog.findChildren<Label *>())
            texts << label->text();
        return texts.contains("系统默认打印机");
    };
    // The dialog starts at 前台打印机 in both turns; only the words about the default differ.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        std::unique_ptr<ScriptedPrinter> printer =
            named ? std::make_unique<ScriptedPrinter>() : std::make_unique<WithoutDefault>();
        printer->setUpAnswer.reset();
        widgets::inNextModal<PrinterSetupDialog>([&](PrinterSetupDialog &dialog) {
            EXPECT_EQ(dialog.printerList->text(), "前台打印机");
            EXPECT_EQ(described(dialog), named);
            widgets::press(Qt::Key_Escape);
        });
        EXPECT_FALSE(printing::setUp());
    }
}

} // namespace
