/*
 * Checks how the bands of a list are split into pages, which paper a print run uses and how a page
 * range is read. The pagination tests fill a numbered list, change its definition and build a new
 * Pagination, then write the first and last row of each page as one line of text. Rows are 96
 * units high unless a test changes that, and 42 fit on the default page.
 */
#include "platform/report/pagination.h"

#include "platform/report/page_range.h"
#include "platform/report/paper.h"
#include "support/numbered_list.h"
#include "support/scripted_printer.h"

#include <gtest/gtest.h>

namespace {

using Orientation = PrintSettings::Orientation;

// "1-42 43-50": the rows of each page.
QString rowsByPage(const RowStore &store)
{
    const Pagination pages(store);
    QStringList spans;
    for (int page = 1; page <= pages.pageCount(); ++page)
        spans << QString("%1-%2").arg(pages.firstRowOn(page)).arg(pages.lastRowOn(page));
    return spans.join(' ');
}

TEST(Pagination, followsPaperMarginsZoomAndRowLimit)
{
    // Each change is made alone to a fresh list of 90 rows. A top margin larger by 960 costs ten
    // rows of 96, so 42 become 32. A row limit of 50 changes nothing, as only 42 fit.
    const std::pair<std::function<void(PrintSettings &)>, QString> cases[] = {
        {[](PrintSettings &) {}, "1-42 43-84 85-90"},
        {[](PrintSettings &p) { p.orientation = Orientation::Landscape; }, "1-29 30-58 59-87 88-90"},
        {[](PrintSettings &p) { p.paperSize = 8; }, "1-62 63-90"},
        {[](PrintSettings &p) { p.marginTop += 960; }, "1-32 33-64 65-90"},
        {[](PrintSettings &p) { p.zoom = 50; }, "1-87 88-90"},
        {[](PrintSettings &p) { p.rowsPerPage = 30; }, "1-30 31-60 61-90"},
        {[](PrintSettings &p) { p.rowsPerPage = 50; }, "1-42 43-84 85-90"},
    };
    for (const auto &[change, expected] : cases) {
        RowStore list;
        fillNumberedList(list, 90);
        change(list.modifyDefinition().print);
        EXPECT_EQ(rowsByPage(list), expected);
    }
}

TEST(Pagination, copesWithNoRowsNoRoomAndBandsTallerThanAPage)
{
    RowStore list;
    EXPECT_EQ(rowsByPage(list), "0-0");
    fillNumberedList(list, 2);
    list.modifyDefinition().detailHeight = 5000;
    // A row taller than the page runs over two, and both name it. The page of row 2 is the one
    // where it starts, the third.
    EXPECT_EQ(rowsByPage(list), "1-1 1-1 2-2 2-2");
    EXPECT_EQ(Pagination(list).pageOfRow(2), 3);

    list.modifyDefinition().detailHeight = 96;
    // A margin larger than the paper leaves no room, but each page still takes one row, so paging
    // comes to an end.
    list.modifyDefinition().print.marginTop = 99999;
    EXPECT_EQ(rowsByPage(list), "1-1 2-2");
}

TEST(Pagination, keepsAGroupHeaderWithItsRowAndGivesTheSummaryRoom)
{
    RowStore list;
    fillNumberedList(list, 81);
    list.modifyDefinition().groups.push_back({.by = {"int((amount - 1) / 40)"}, .headerHeight = 96});
    // A header and 40 rows make 41 bands. The 42nd place would hold only the next header, so it
    // moves on with its row, and the first page ends at 41 * 96.
    EXPECT_EQ(rowsByPage(list), "1-40 41-80 81-81");
    EXPECT_EQ(Pagination(list).down(1).bottom, 41 * 96);

    list.modifyDefinition().groups = {{.by = {"int((amount - 1) / 39)"}, .newPage = true}};
    list.modifyDefinition().summaryHeight = 4000;
    // After rows 79 to 81 the summary of 4000 no longer fits and gets a page of its own, which
    // reports the last row, 81. A row number past the end gives the page of the last row.
    EXPECT_EQ(rowsByPage(list), "1-39 40-78 79-81 81-81");
    EXPECT_EQ(Pagination(list).pageOfRow(999), 3);
}

TEST(Pagination, theRunsPaperFillsInWhatADefinitionLeavesOpen)
{
    const ScriptedPrinter printer;
    ASSERT_TRUE(printers::setPaper({.size = 11, .orientation = Orientation::Landscape}));
    // Custom paper without a width is refused, and the paper set before stays in force, as the
    // cases below rely on it.
    EXPECT_FALSE(printers::setPaper({PrintSettings::customPaper, {0, 140}}));
    const std::pair<PrintSettings, QSizeF> cases[] = {
        {{}, {210, 148}},
        {{.paperSize = 77}, {210, 148}},
        {{.paperSize = 256}, {210, 148}},
        {{.paperSize = 9, .orientation = Orientation::Portrait}, {210, 297}},
        {{.paperSize = 256, .customWidth = 80, .customLength = 200}, {80, 200}},
        {{.paperSize = 256, .customWidth = 241, .customLength = 140, .orientation = Orientation::Landscape},
         {241, 140}},
    };
    // Settings without a usable size take the run's paper, 210 by 148. Complete custom measures
    // are used as given, and Landscape does not swap them.
    for (const auto &[settings, size] : cases)
        EXPECT_EQ(Paper::of(settings).millimetres(), size) << settings.paperSize;
}

TEST(Pagination, pageRanges)
{
    const PageRange range = PageRange::parse(" 1,3,5 - 12").value();
    for (const int page : {1, 3, 5, 12})
        EXPECT_TRUE(range.contains(page)) << page;
    for (const int page : {2, 4, 13})
        EXPECT_FALSE(range.contains(page)) << page;
    // A blank text means no restriction.
    EXPECT_TRUE(PageRange::parse(" ")->contains(7));
    // Refused as a whole, not read in part: page 0, a range that runs backwards, a trailing or
    // full-width comma, and a number too large for an int.
    for (const char *bad : {"5--,3", "0", "7-3", "1,", "1 2", "1，3", "1' x='", "-4", "99999999999"})
        EXPECT_FALSE(PageRange::parse(bad)) << bad;
}

} // namespace
