/*
 * Checks which font a request ends up with, where drawn text leaves ink, and whether a PDF gives
 * back the characters it was written with. The layout tests draw on a white image and compare the
 * rectangle around the dark pixels with the box given. The PDF test writes the same text with and
 * without the drawing function and compares the rendered pages.
 */
#include "platform/report/fonts.h"

#include "support/pdf.h"
#include "support/printers.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Where the text leaves ink.
QRect ink(const QRect &box, const QString &text, int flags = Qt::AlignLeft)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(fonts::standard());
    fonts::drawText(painter, box, text, flags);
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pale pixels at the edge of a glyph are left out. The rectangle starts null and stays
            // so if nothing is drawn.
            if (qGray(image.pixel(x, y)) < 200)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST(Fonts, AMissingFaceAndBothKindsOfHeightGiveTheStandardFaceAt96Dpi)
{
    // A negative height is in points: 9 * 96 / 72 gives 12 pixels. A positive one is in layout
    // units, four to the pixel, so 64 below gives 16.
    const QFontInfo points(fonts::font("宋体", -9));
    EXPECT_EQ(points.family(), "Noto Sans CJK SC");
    EXPECT_EQ(points.pixelSize(), 12);
    EXPECT_FALSE(points.bold());
    const QFontInfo layoutUnits(fonts::font("", 64, 700));
    EXPECT_EQ(layoutUnits.pixelSize(), 16);
    EXPECT_TRUE(layoutUnits.bold());
}

TEST(Fonts, ChineseTextIsWholeAndCentredInABoxNoHigherThanTheFont)
{
    // The height of the ink in a roomy box is the measure for the tighter boxes below, where a
    // clipped glyph would come out shorter.
    const int whole = ink({10, 10, 100, 60}, "送货单").height();
    for (const int height : {12, 13, 19, 40}) {
        const QRect box(10, 20, 100, height);
        const QRect drawn = ink(box, "送货单");
        EXPECT_EQ(drawn.height(), whole) << height;
        EXPECT_TRUE(box.contains(drawn)) << height;
        // An odd remainder cannot be split evenly, so the gaps above and below may differ by a
        // pixel.
        EXPECT_NEAR(drawn.top() - box.top(), box.bottom() - drawn.bottom(), 1) << height;
    }
}

TEST(Fonts, TextStaysWithinItsBoxAndLosesWholeLinesOnly)
{
    const QString text = "一二三四五六七八九十國國國國國";
    const QRect box(50, 20, 60, 30);
    // Five characters fill the width of 60, and "\r\n" counts as a single line break.
    EXPECT_EQ(fonts::lines(fonts::standard(), text + "\r\nx", 60),
              QStringList({"一二三四五", "六七八九十", "國國國國國", "x"}));
    // The box has room for two lines. The third must be missing altogether, so the ink equals that
    // of the first ten characters alone.
    EXPECT_EQ(ink(box, text, Qt::TextWordWrap), ink(box, text.left(10), Qt::TextWordWrap));
    for (const int flags :
         std::initializer_list<int>{Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::TextWordWrap})
        EXPECT_TRUE(box.contains(ink(box, text, flags))) << flags;
    EXPECT_NEAR(ink(box, "國", Qt::AlignRight).right(), box.right(), 2);
}

// The standard face draws these with the glyphs of radicals and of extension A (胶 as 㬵), and a PDF would
// name them so.
TEST(Fonts, aPdfReadsAsTheCharactersDrawnAndLooksAsTheStandardFaceDraws)
{
    const QString text = "金行日人大户色水火支角页白乳胶 1,234.50";
    const QTemporaryDir folder;
    const auto written = [&folder, &text](const QString &name, bool bold, bool ours) {
        const QString path = folder.filePath(name);
        QPdfWriter writer(path);
        // At 96 dpi a PDF unit matches a screen pixel, so the box holds the text at the size it
        // was made for.
        writer.setResolution(96);
        QPainter painter(&writer);
        painter.setFont(fonts::standard(12, bold));
        const QRectF box(20, 20, 400, 30);
        if (ours)
            fonts::drawText(painter, box, text);
        else
            painter.drawText(QPointF(box.left(), fonts::centredBaseline(painter.font(), box)), text);
        // Finishes the PDF; the file is not complete for reading before this.
        painter.end();
        return path;
    };
    for (const bool bold : {false, true}) {
        const QString ours = written("ours.pdf", bold, true), plain = written("plain.pdf", bold, false);
        EXPECT_EQ(pdf::read(ours).value(0).text(), text) << bold;
        const QImage drawn = pdf::render(ours, 1, 150);
        // Two blank pages would also be equal, so the page must have ink for the comparison below
        // to mean something.
        EXPECT_FALSE(pdf::inkBox(drawn, 150).isNull()) << bold;
        EXPECT_TRUE(drawn == pdf::render(plain, 1, 150)) << bold;
    }
}

} // namespace
