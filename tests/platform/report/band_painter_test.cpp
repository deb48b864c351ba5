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
    const auto outline = [&] {
        bands.refresh();
        QStringList parts;
        for (int i = 0; i < bands.count(); ++i) {
            const BandSequence::Entry band = bands.at(i);
            parts << (band.startsPage ? "|" : "") + QString("%1:%2").arg(band.height).arg(band.row);
        }
        return parts.join(' ');
    };
    EXPECT_EQ(outline(), "10:1 1:1 100:1 2:1 1:2 100:2 2:2 20:2 |10:3 1:3 100:3 100:4 2:4 20:4 30:4");
    EXPECT_EQ(bands.at(bands.indexOfRow(3)).top, 247);
    EXPECT_EQ(bands.indexAt(247), bands.indexOfRow(3));

    rows.discardRows(1, 3);
    EXPECT_EQ(outline(), "10:1 1:1 100:1 2:1 20:1 30:1");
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
    const auto pixel = [&](int row, bool interactive, int x, int y = 12) {
        QImage image(160, 24, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        BandPainter(painter, rows, {.interactive = interactive}).paint({Band::Detail, 0, row}, image.rect());
        return image.pixelColor(x, y);
    };
    EXPECT_EQ(pixel(1, true, 20), QColor(Qt::red));
    EXPECT_EQ(pixel(2, true, 20), shapes::accent);
    EXPECT_EQ(pixel(2, false, 20), QColor(Qt::green));
    EXPECT_EQ(pixel(3, true, 20), QColor(Qt::black));
    EXPECT_EQ(pixel(1, false, 140, 23), QColor(Qt::blue)) << "a line on the band's lower edge";
    EXPECT_NE(pixel(1, true, 110), QColor(Qt::black));
    EXPECT_EQ(pixel(1, false, 110), QColor(Qt::black));
}

} // namespace
