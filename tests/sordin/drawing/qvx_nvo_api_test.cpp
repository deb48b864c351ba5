/*
 * Checks the picture cache and the drawing routines pixel by pixel on images a few pixels wide.
 * Pictures are built from lists of colours, drawn onto a green canvas, and read back either as
 * colours or as a sketch in characters, so an expected result can be read straight from the test.
 * The cache tests share a fixture with one api object, a temporary folder and the size that the
 * last load reported; the drawing tests need no cache.
 */
#include "sordin/drawing/qvx_nvo_api.h"

#include "sordin/drawing/edges.h"
#include "sordin/drawing/lnv_nvo_gradient.h"
#include "sordin/drawing/qvx_nvo_bitmap.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using colors::rgb;

constexpr ColorCode red = rgb(255, 0, 0);
constexpr ColorCode green = rgb(0, 255, 0);
constexpr ColorCode blue = rgb(0, 0, 255);
constexpr ColorCode key = rgb(192, 192, 192);

// The image is one pixel high, with element x at column x. It has an alpha channel, so a test can
// make single pixels transparent afterwards.
QImage strip(const std::vector<ColorCode> &pixels)
{
    QImage image(int(pixels.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x)
        image.setPixelColor(x, 0, colors::toColor(pixels[x]));
    return image;
}

Bitmap bitmap(const std::vector<ColorCode> &pixels)
{
    return std::make_shared<const QImage>(strip(pixels));
}

ColorCode at(const QImage &image, int x, int y)
{
    return colors::fromColor(image.pixelColor(x, y));
}

std::vector<ColorCode> row(const QImage &image, int y = 0)
{
    std::vector<ColorCode> pixels;
    for (int x = 0; x < image.width(); ++x)
        pixels.push_back(at(image, x, y));
    return pixels;
}

std::vector<ColorCode> grays(std::initializer_list<int> levels)
{
    std::vector<ColorCode> pixels;
    for (int level : levels)
        pixels.push_back(rgb(level, level, level));
    return pixels;
}

// Green is the colour of untouched canvas, so a test that draws in green itself could not tell its
// pixels from the background.
QImage painted(int width, int height, const std::function<void(QPainter &)> &draw)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colors::toColor(green));
    QPainter dc(&image);
    draw(dc);
    // The painting has to end before the return, which may move the image out while dc is still
    // alive.
    dc.end();
    return image;
}

// Untouched pixels are dots; the highlight is "o" and anything else "#".
QStringList sketch(const QImage &image)
{
    QStringList lines;
    for (int y = 0; y < image.height(); ++y) {
        lines << QString();
        for (ColorCode pixel : row(image, y))
            lines.last() += pixel == green ? '.' : pixel == edges::highlight ? 'o' : '#';
    }
    return lines;
}

class BitmapCache : public testing::Test
{
protected:
    // Stock pictures such as "Save!" and PNG files load only while this is switched on.
    BitmapCache() { api.of_registerresource(true); }

    QString file(const QString &name, const QImage &image)
    {
        EXPECT_TRUE(image.save(folder.filePath(name)));
        return folder.filePath(name);
    }
    // The call writes the picture's size into the fixture's width and height, so each load
    // replaces what the one before reported.
    Bitmap load(const QString &name) { return api.of_loadresource(name, width, height); }

    QTemporaryDir folder;
    qvx_nvo_api api;
    // No picture has the size -1, so a load that leaves the size alone can be told from one that
    // reports 0.
    int width = -1;
    int height = -1;
};

} // namespace

TEST_F(BitmapCache, sharesAPictureAndItsMaskUntilTheLastHolderLetsGo)
{
    Bitmap first = load("Save!");
    ASSERT_TRUE(first);
    EXPECT_EQ(QSize(width, height), QSize(16, 16));
    Bitmap second = load("Save!");
    EXPECT_EQ(first, second);
    // Names are compared with their case, so "save!" does not get the picture shared under
    // "Save!".
    EXPECT_NE(first, load("save!"));
    Bitmap mask = api.of_maskbitmap(first, 16, 16, key);
    EXPECT_EQ(mask, api.of_maskbitmap(second, 16, 16, key));

    // Two loads need two frees. The record outlives both, because its mask is still held.
    EXPECT_TRUE(api.of_freeresource(first));
    EXPECT_TRUE(api.of_freeresource(second));
    EXPECT_EQ(api.of_mm(), 1);
    EXPECT_TRUE(load("Save!")) << "a record that is kept for its mask alone";
    // A single free of the mask empties the cache here, though the mask was asked for twice and
    // the picture has been loaded once more.
    EXPECT_TRUE(api.of_freeresource(mask));
    EXPECT_EQ(api.of_mm(), 0);

    // A bitmap that did not come from the cache is refused, and refused again on a second try.
    Bitmap foreign = bitmap({red});
    EXPECT_FALSE(api.of_freeresource(foreign));
    EXPECT_FALSE(api.of_freeresource(foreign));
}

TEST_F(BitmapCache, keepsNothingOfAPictureThatCannotBeRead)
{
    // A blank name returns before the size is touched, unlike the unreadable names below, which
    // set it to 0 by 0.
    EXPECT_FALSE(load("   "));
    EXPECT_EQ(width, -1);
    QFile broken(folder.filePath("broken.bmp"));
    // The file holds the two letters of a bitmap header and no more. The flush puts them on disk
    // while the file is still open, so the load meets a damaged file and not an empty one.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("BM") == 2 && broken.flush());
    for (const QString &name :
         {broken.fileName(), folder.filePath("missing.bmp"), QString("NoSuchPicture!")}) {
        EXPECT_FALSE(load(name)) << name.toStdString();
        EXPECT_EQ(QSize(width, height), QSize(0, 0));
    }
    EXPECT_EQ(api.of_mm(), 0);
}

TEST_F(BitmapCache, readsOnlyBitmapFilesWithoutARegisteredUser)
{
    const QString png = file("picture.png", strip({red, blue}));
    EXPECT_TRUE(load(png));
    // The PNG was loaded a moment ago, yet it is refused as soon as the registration is gone; only
    // the .bmp file still loads.
    api.of_registerresource(false);
    EXPECT_FALSE(load(png));
    EXPECT_FALSE(load("Save!"));
    EXPECT_TRUE(load(file("picture.bmp", strip({red, blue, red}))));
    EXPECT_EQ(QSize(width, height), QSize(3, 1));
}

TEST_F(BitmapCache, drawsWithTheKeyColourAndThePicturesOwnAlphaTransparent)
{
    QImage picture = strip({red, key, red});
    // The third pixel keeps its red but gets alpha 0, so it can disappear only through its alpha
    // and not through the key colour.
    picture.setPixel(2, 0, qRgba(255, 0, 0, 0));
    const Bitmap loaded = load(file("picture.png", picture));
    const Bitmap mask = api.of_maskbitmap(loaded, 3, 1, key);
    const QImage drawn =
        painted(4, 1, [&](QPainter &dc) { api.of_drawtransparent(dc, 1, 0, 3, 1, loaded, mask, true); });
    // The picture starts at x = 1: red lands there, the key colour at 2 and the transparent pixel
    // at 3 leave the green canvas, and 0 lies outside.
    EXPECT_EQ(row(drawn), (std::vector{green, red, green, green}));
    const QImage embossed =
        painted(4, 2, [&](QPainter &dc) { api.of_drawtransparent(dc, 0, 0, 3, 1, loaded, mask, false); });
    // With false the picture becomes an embossed shape: a dark pixel at (0, 0) and its highlight
    // one pixel to the right and down.
    EXPECT_EQ(sketch(embossed), QStringList({"#...", ".o.."}));
}

TEST_F(BitmapCache, keysNoColourOutOfAStockPicture)
{
    const Bitmap stock = load("Save!");
    ASSERT_TRUE(stock);
    const QPoint middle = stock->rect().center();
    // The key is the picture's own middle colour, which would turn that pixel white in the mask if
    // stock pictures were keyed like others.
    const Bitmap mask = api.of_maskbitmap(stock, width, height, at(*stock, middle.x(), middle.y()));
    EXPECT_EQ(at(*mask, middle.x(), middle.y()), colors::black);
}

TEST(Drawing, derivesGreyCopiesAndSilhouettes)
{
    qvx_nvo_api api;
    const Bitmap colored = bitmap({rgb(100, 0, 0), rgb(0, 100, 0), rgb(0, 0, 100), red, blue});
    // Red, green and blue weigh 30, 59 and 11 percent, so 100 becomes 30, 59 and 11. The key
    // colour red stays as it is, and the width of 4 leaves out the fifth pixel.
    EXPECT_EQ(row(*api.of_graybitmap(colored, 4, 1, red)),
              (std::vector{rgb(30, 30, 30), rgb(59, 59, 59), rgb(11, 11, 11), red}));
    const Bitmap shades = bitmap({rgb(192, 192, 192), rgb(191, 191, 191), rgb(255, 255, 0), blue, red});
    // Light pixels turn white and dark ones black, with the border for greys between 191 and 192.
    // Yellow counts as light and blue as dark; the key colour turns white.
    EXPECT_EQ(row(*api.of_disablebitmap(shades, 5, 1, red)), grays({255, 0, 255, 0, 255}));
    EXPECT_FALSE(api.of_maskbitmap(nullptr, 16, 16, key));
}

TEST(Drawing, tilesFromAnOffsetInsideTheTile)
{
    const Bitmap tile = bitmap({red, blue, key, colors::black});
    const QImage image = painted(7, 2, [&](QPainter &dc) {
        // The tile is 3 wide, so its black fourth pixel never shows. Offset 4 wraps round to 1,
        // and the five pixels from x = 1 run blue, key, red, blue, key.
        qvx_nvo_api::of_copyrect(dc, 1, 0, 5, 2, tile, 4, 0, 3, 1);
        // A tile of width 0 draws nothing; otherwise this call would cover the whole canvas.
        qvx_nvo_api::of_copyrect(dc, 0, 0, 7, 2, tile, 0, 0, 0, 1);
    });
    EXPECT_EQ(row(image, 1), (std::vector{green, blue, key, red, blue, key, green}));
}

TEST(Drawing, drawsArrowsEdgesAndDitherToThePixel)
{
    const QImage image = painted(22, 4, [](QPainter &dc) {
        qvx_nvo_api::of_drawarrow(dc, 0, 0, 3, colors::black, true);
        qvx_nvo_api::of_drawarrow(dc, 6, 0, -2, colors::black, false);
        edges::draw(dc, {11, 0, 15, 3}, edges::sunkenOuter);
        qvx_nvo_api::of_fillrect(dc, {16, 0, 20, 2});
    });
    // Size 3 gives rows of 5, 3 and 1 pixels, size -2 rows of 1 and 3 pointing the other way. The
    // arrow drawn with false has a highlight copy one pixel right and down, of which only the
    // lowest row shows. Right and bottom of a rectangle are exclusive: the edge from 11 to 15 ends
    // in column 14. The dither alternates dark and light like a chessboard.
    EXPECT_EQ(sketch(image), QStringList({"#####..#...###o.o#o#..", //
                                          ".###..###..#..o.#o#o..", //
                                          "..#....ooo.oooo.......", //
                                          "......................"}));
}

TEST(Drawing, bitmapHolderDrawsOpaqueMaskedOrDisabled)
{
    // The holder takes the picture, its disabled form, the mask and the size. Black in the mask
    // lets a pixel through and white keeps the canvas, so once ib_transparent is set the second
    // pixel of each draw stays green. After of_free() a draw leaves no mark.
    qvx_nvo_bitmap holder{bitmap({red, key}), bitmap({blue, blue}), bitmap({colors::black, colors::white}), 2,
                          1};
    const QImage image = painted(8, 1, [&](QPainter &dc) {
        holder.of_draw(dc, 0, 0, true);
        holder.ib_transparent = true;
        holder.of_draw(dc, 2, 0, true);
        holder.of_draw(dc, 4, 0, false);
        holder.of_free();
        holder.of_draw(dc, 6, 0, true);
    });
    EXPECT_EQ(row(image), (std::vector{red, key, red, green, blue, green, green, green}));
}

TEST(Drawing, gradientsRunBetweenTheirColours)
{
    const auto paint = [](const std::vector<ColorCode> &stops, int type, int width, int height) {
        lnv_nvo_gradient gradient;
        gradient.of_init(stops);
        return painted(width, height, [&](QPainter &dc) { gradient.of_paint(dc, type); });
    };
    using G = lnv_nvo_gradient;
    // Each step is the distance divided by the width, 255 / 5 = 51, so the last pixel is one step
    // short of the end colour.
    EXPECT_EQ(row(paint(grays({0, 255}), G::h_single, 5, 1)), grays({0, 51, 102, 153, 204}));
    EXPECT_EQ(row(paint(grays({0, 255}), G::v_single, 2, 5), 4), grays({204, 204}));
    // A double gradient reaches its second colour in the middle. With two colours it then runs
    // back to the first, 100 to 50; with three, as in the next check, it goes on to the third, 100
    // to 150.
    EXPECT_EQ(row(paint(grays({0, 100}), G::h_double, 4, 1)), grays({0, 50, 100, 50}));
    EXPECT_EQ(row(paint(grays({0, 100, 200}), G::v_double, 1, 4), 3), grays({150}));
    // One colour and an unknown type paint nothing.
    EXPECT_EQ(row(paint({red}, 9, 1, 1)), std::vector{green});

    // The four colours go clockwise round the corners, starting at the top right.
    const QImage corners = paint(grays({0, 20, 40, 60}), G::c_top_right, 200, 200);
    EXPECT_EQ(
        (std::vector{at(corners, 199, 0), at(corners, 199, 199), at(corners, 0, 199), at(corners, 0, 0)}),
        grays({0, 20, 40, 60}));
}
