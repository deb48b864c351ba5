/*
 * Checks how rows and a definition become a sequence of bands, and what painting one band leaves
 * on an image. The sequence tests write all bands as one line of text, while the painting tests
 * read single pixels or measure runs of dark ones. Positions in the definitions are in units of
 * which four make a pixel at scale 1, so a column 320 wide covers 80 pixels.
 */
#include "platform/report/band_painter.h"
#include "platform/report/shapes.h"
#include "support/printers.h"
#include "support/views.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(BandSequences, nestGroupsAndFollowTheRows)
{
    RowStore rows;
    rows.setDefinition(views::definition(R"({
        "columns": [{"name": "a"}, {"name": "b"}], "detail": 100, "summary": 30,
        "groups": [{"by": ["a"], "header": 10, "trailer": 20, "newPage": true},
                   {"by": ["b"], "header": 1, "trailer": 2}],
        "rows": [["x", "1"], ["x", "2"], ["y", "2"], ["y", "2"]]})"));
    BandSequence bands(rows);
    // Writes each band as height:row, with a bar before one that starts a page. It refreshes
    // first, because the rows change between calls.
    const auto outline = [&] {
        bands.refresh();
        QStringList parts;
        for (int i = 0; i < bands.count(); ++i) {
            const BandSequence::Entry band = bands.at(i);
            parts << (band.startsPage ? "|" : "") + QString("%1:%2").arg(band.height).arg(band.row);
        }
        return parts.join(' ');
    };
    // Headers carry the first row of their group and trailers the last. Rows 2 and 3 both have "2"
    // in b, yet the inner group closes and opens again between them because the outer one changes.
    // The first group gets no bar although it asks for a new page.
    EXPECT_EQ(outline(), "10:1 1:1 100:1 2:1 1:2 100:2 2:2 20:2 |10:3 1:3 100:3 100:4 2:4 20:4 30:4");
    // The heights before row 3 add up: 10+1+100+2+1+100+2+20 is 236 for the first outer group, and
    // the two headers of the next add 11.
    EXPECT_EQ(bands.at(bands.indexOfRow(3)).top, 247);
    EXPECT_EQ(bands.indexAt(247), bands.indexOfRow(3));

    rows.discardRows(1, 3);
    EXPECT_EQ(outline(), "10:1 1:1 100:1 2:1 20:1 30:1");
    // Without rows no group is left, only the summary, which then carries row 0.
    rows.clear();
    EXPECT_EQ(outline(), "30:0");
}

TEST(BandPainting, followsPerRowPropertiesAndPrintsNeitherHighlightsNorButtons)
{
    RowStore rows;
    rows.setDefinition(views::definition(R"json({"style": "tabular", "rows": [[1], [2], [3]],
        "columns": [{"name": "n", "type": "long", "width": 320,
                     "background": "if(n = 1, 255, 65280)", "visible": "n < 3"}],
        "objects": [{"kind": "button", "text": "", "x": 400, "width": 200},
                    {"kind": "line", "x": 0, "y": 96, "x2": 700, "color": "#0000ff"}]})json"));
    rows.highlight(2);
    // Paints one detail band on black, so a pixel that is still black was not painted. The button
    // covers x from 100 to 150 and the line lies at y = 24, just below the last pixel row, 23.
    const auto pixel = [&](int row, bool interactive, int x, int y = 12) {
        QImage image(160, 24, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        BandPainter(painter, rows, {.interactive = interactive}).paint({Band::Detail, 0, row}, image.rect());
        return image.pixelColor(x, y);
    };
    // The background numbers hold red in the lowest byte: 255 is red and 65280, which is 255 *
    // 256, is green.
    EXPECT_EQ(pixel(1, true, 20), QColor(Qt::red));
    EXPECT_EQ(pixel(2, true, 20), shapes::accent);
    EXPECT_EQ(pixel(2, false, 20), QColor(Qt::green));
    // The row fails "n < 3", so the column is hidden and its background goes with it.
    EXPECT_EQ(pixel(3, true, 20), QColor(Qt::black));
    EXPECT_EQ(pixel(1, false, 140, 23), QColor(Qt::blue)) << "a line on the band's lower edge";
    EXPECT_NE(pixel(1, true, 110), QColor(Qt::black));
    EXPECT_EQ(pixel(1, false, 110), QColor(Qt::black));
}

TEST(BandPainting, linesKeepTheirPenWidthOnPaper)
{
    RowStore rows;
    rows.setDefinition(views::definition(R"json({"rows": [[1]], "detail": 400, "columns": [{"name": "n"}],
        "objects": [{"kind": "line", "x": 0, "y": 100, "x2": 700, "penWidth": 20},
                    {"kind": "line", "x": 0, "y": 200, "x2": 700},
                    {"kind": "line", "x": 0, "y": 300, "x2": 700, "penWidth": 1},
                    {"kind": "line", "x": 320, "y": 0, "y2": 400, "penWidth": 5},
                    {"kind": "line", "x": 480, "y": 0, "y2": 400, "penWidth": 1}]})json"));
    // How thick the lines are that cross the column x = 20 and the row y = 90, in pixels of the device.
    const auto thicknesses = [&](qreal scale) {
        // Image and painter grow by the same factor, so the layout stays the same and only the
        // pixels get finer.
        QImage image(QSize(160, 100) * scale, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        BandPainter(painter, rows, {}).paint({Band::Detail, 0, 1}, QRect(0, 0, 160, 100));
        painter.end();
        QList<int> runs;
        const auto measure = [&](int length, const std::function<QRgb(int)> &pixel) {
            // Runs one step past the end, without reading a pixel there, so that a line touching
            // the edge is still counted.
            for (int i = 0, run = 0; i <= length; ++i) {
                if (i < length && qGray(pixel(i)) < 128)
                    ++run;
                else if (run > 0)
                    runs << std::exchange(run, 0);
            }
        };
        // The column x = 20 crosses the three level lines at y = 25, 50 and 75; the row y = 90
        // lies clear of them and crosses the upright ones at x = 80 and 120. The list therefore
        // follows the order of the definition.
        measure(image.height(), [&](int y) { return image.pixel(int(20 * scale), y); });
        measure(image.width(), [&](int x) { return image.pixel(x, int(90 * scale)); });
        return runs;
    };
    // A screen shows them all at least a pixel thick, the thin ones alike.
    EXPECT_EQ(thicknesses(1), QList({5, 1, 1, 1, 1}));
    // At 600 dpi a pen of 1 is a hairline, one of 5 some six times as thick; no pen given stays as it was.
    const QList<int> paper = thicknesses(6.25);
    ASSERT_EQ(paper.size(), 5);
    // 6.25 is 600 / 96. A pen of 20 is 5 pixels at scale 1 and about 31 here; a pen of 5 is 1.25
    // and becomes 7.8; a pen of 1 comes to 1.6.
    EXPECT_NEAR(paper[0], 31, 1);
    EXPECT_NEAR(paper[1], 6, 1);
    EXPECT_LE(paper[2], 2);
    EXPECT_NEAR(paper[3], 7, 1);
    EXPECT_LE(paper[4], 2);
}

} // namespace
