#include "platform/ui/data_view/view_fixture.h"

namespace {

using DataViewPainting = ViewFixture;

// Cut at either end, a number would read as another one.
TEST_F(DataViewPainting, aNumberTooWideForItsCellShowsHashesAndItsTipGivesItWhole)
{
    start(2);
    // The run at scale 2 is to have that screen.
    EXPECT_EQ(grid->devicePixelRatioF(), std::max(1.0, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()));
    grid->setItem(1, "qty", Decimal(qint64(9'999'999'999)));
    for (const qreal scale : {1.0, 2.0}) {
        const QString shown = views::paintedText(*grid, scale);
        EXPECT_EQ(shown.count("###"), 2) << "the cell and the total, at scale " << scale;
        EXPECT_FALSE(shown.contains("999")) << qPrintable(shown);
        EXPECT_TRUE(shown.contains("2.00")) << qPrintable(shown);
    }
    EXPECT_EQ(views::tipOf(*grid, 1, "qty"), "9,999,999,999.00");
    EXPECT_EQ(views::tipOf(*grid, 1, "qty_sum"), "10,000,000,001.00");
    EXPECT_EQ(views::tipOf(*grid, 2, "qty"), "");

    grid->setItem(1, "qty", Decimal(99'999));
    EXPECT_TRUE(views::paintedText(*grid).contains("99,999.00"));
    EXPECT_EQ(views::tipOf(*grid, 1, "qty"), "");
}

} // namespace
