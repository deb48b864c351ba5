/*
 * Tests a picture button mostly by its pixels: bitmaps with known colours are written to a
 * temporary folder, a button is set up with them, and the colours are read back from a grab of it.
 * make() builds a window with an edit field and the button, applies the test's settings before the
 * window opens, and leaves the focus in the edit field. Pointer and key events mostly go to the
 * host's native window, while some tests call the button's own handlers directly. The helpers work
 * on the button made last, and the click counter runs on through the whole test.
 */
#include "quillon/controls/pub_u_button.h"

#include "platform/ui/events.h"
#include "platform/ui/tip_window.h"
#include "platform/ui/window.h"
#include "sordin/drawing/edges.h"
#include "support/program_folder.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr ColorCode red = colors::rgb(255, 0, 0);
constexpr ColorCode blue = colors::rgb(0, 0, 255);
constexpr ColorCode green = colors::rgb(0, 160, 0);

class PictureButton : public testing::Test
{
protected:
    void SetUp() override { TipWindow::setDelay(0); }
    void TearDown() override
    {
        widgets::destroyWindows();
        // The delay is shared by all tip windows and outlives the fixture, so the 0 set for these
        // tests must not be left behind.
        TipWindow::setDelay(700);
    }

    // A picture of `side` pixels: white, the key colour, with a blue dot at (1, 1) and a red block inside.
    QString picture(const QString &name, int side, ColorCode key = colors::white)
    {
        // This format has no alpha, so a transparent pixel on the button can only come from the
        // key colour. In a picture of 16 pixels the red block covers 4 to 11 both ways.
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(colors::toColor(key));
        // The unnamed painter ends with this statement, before the image is changed directly and
        // saved.
        QPainter(&image).fillRect(4, 4, side - 8, side - 8, colors::toColor(red));
        image.setPixelColor(1, 1, colors::toColor(blue));
        EXPECT_TRUE(image.save(folder.path(name)));
        return folder.path(name);
    }

    // The settings are applied before the window opens, because the button loads its pictures and
    // derives its size and colours during set-up. The window owns the edit field and the button,
    // so the returned reference is good only until the windows are destroyed. A further call
    // repoints host, edit and button, and all helpers with them.
    pub_u_button &make(const QSize &size, const std::function<void(pub_u_button &)> &setUp = {})
    {
        auto window = std::make_unique<Window>();
        window->resize(300, 200);
        edit = new QLineEdit(window.get());
        edit->setGeometry(10, 150, 100, 24);
        button = new pub_u_button(window.get());
        button->setGeometry(QRect({10, 10}, size));
        button->ue_click.replace([this] { ++clicks; });
        if (setUp)
            setUp(*button);
        host = widgets::open(std::move(window));
        // Without this the button could hold the focus and draw its focus rectangle over pixels
        // that the tests sample.
        widgets::focus(edit);
        return *button;
    }

    QPoint inWindow(const QPoint &at) const { return button->mapTo(host, at); }
    // The pointer goes there too, so that a window system sees no other way of it.
    void moveTo(const QPoint &at) { widgets::hover(host, inWindow(at)); }
    // Sent to the native window and not to the button, so that Qt itself finds the widget under
    // the pointer and keeps sending it the events of a drag.
    void press(const QPoint &at)
    {
        QTest::mousePress(host->windowHandle(), Qt::LeftButton, {}, inWindow(at));
    }
    void release(const QPoint &at)
    {
        QTest::mouseRelease(host->windowHandle(), Qt::LeftButton, {}, inWindow(at));
    }

    // Grabbing renders the button on the spot, so a changed field or state can be checked without
    // waiting for a paint event.
    QImage face() const { return button->grab().toImage(); }
    ColorCode colorAt(const QImage &image, const QPoint &at) const
    {
        // Positions are in logical pixels and the grab is in device pixels: at a ratio of 2, (4,
        // 4) is read at (8, 8).
        return colors::fromColor(image.pixelColor(at * button->devicePixelRatioF()));
    }
    ColorCode colorAt(const QPoint &at) const { return colorAt(face(), at); }
    // Whether some pixel of the area has nearly this colour, as the strokes of a caption do.
    bool showsColor(const QRect &area, ColorCode color) const
    {
        // Grabbed once for the whole search, as colorAt(at) would render the button again for
        // every pixel. The three channel differences may add up to 39, which lets slightly blended
        // strokes match.
        const QImage image = face();
        const QColor wanted = colors::toColor(color);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor seen = image.pixelColor(QPoint(x, y) * button->devicePixelRatioF());
                if (std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green()) +
                        std::abs(seen.blue() - wanted.blue()) <
                    40)
                    return true;
            }
        return false;
    }

    TempProgramFolder folder;
    QPointer<Window> host;
    QLineEdit *edit = nullptr;
    pub_u_button *button = nullptr;
    // Not reset by make(), so expected counts add up within a test.
    int clicks = 0;
};

} // namespace

TEST_F(PictureButton, derivesThePictureSizeInEightsOrGrowsForAFixedOne)
{
    // The size is the largest multiple of 8 that stays below the shorter side, here the height. A
    // side of 36 gives 32, but 40 also gives 32 since 40 itself does not fit below 40, and 8
    // leaves 0.
    const std::pair<int, int> sides[] = {{24, 16}, {36, 32}, {40, 32}, {9, 8}, {8, 0}};
    for (const auto &[side, expected] : sides) {
        pub_u_button &b = make({side + 30, side});
        EXPECT_EQ(b.pictureSize(), expected) << side;
        widgets::destroyWindows();
    }

    // A fixed picture of 32 does not fit a height of 24, so the button grows in height only. The
    // expected height is in layout units: 32 pixels converted, plus 2.
    pub_u_button &fixed = make({75, 24}, [](pub_u_button &b) { b.picsize = 32; });
    EXPECT_EQ(fixed.pictureSize(), 32);
    EXPECT_EQ(fixed.width(), 75);
    EXPECT_EQ(units::geometry(&fixed).height(), units::fromPixelsY(32) + 2);
    EXPECT_GE(fixed.height(), 32);
}

TEST_F(PictureButton, placesPictureAndCaptionByTheAlignment)
{
    struct Case {
        int align;
        QSize size;
        us_rect picture;
        us_rect text;
        QPoint at;
    };
    // The rectangles read left, top, right, bottom. The caption keeps one pixel away from the
    // picture's strip: with the picture at the left, the strip ends at 16 and the text starts at
    // 17. The last column is where the picture is really drawn, 4 pixels in from its edge: at the
    // right 75 - 16 - 4 = 55, at the bottom 50 - 32 - 4 = 14. Over the whole button it starts at
    // (0, 0).
    const Case cases[] = {
        {pub_u_button::PictureLeft, {75, 24}, {0, 0, 16, 24}, {17, 0, 75, 24}, {4, 4}},
        {pub_u_button::PictureRight, {75, 24}, {59, 0, 75, 24}, {0, 0, 58, 24}, {55, 4}},
        {pub_u_button::PictureTop, {40, 50}, {0, 0, 40, 32}, {0, 33, 40, 50}, {4, 4}},
        {pub_u_button::PictureBottom, {40, 50}, {0, 18, 40, 50}, {0, 0, 40, 17}, {4, 14}},
        {pub_u_button::PictureOver, {75, 24}, {0, 0, 75, 24}, {0, 0, 75, 24}, {0, 0}},
    };
    for (const Case &c : cases) {
        // In the 40 by 50 button the width is the shorter side, so the picture gets 32 and not 48.
        const int side = c.size.height() == 24 ? 16 : 32;
        const QString file = picture(QString("p%1.bmp").arg(c.align), side);
        pub_u_button &b = make(c.size, [&](pub_u_button &b) {
            b.is_bitmap = file;
            b.pic_align = c.align;
            b.border = false;
        });
        ASSERT_EQ(b.pictureSize(), side);
        us_rect picrect;
        us_rect textrect;
        pub_u_button::of_getrect(c.align, b.clientRect(), picrect, textrect, side);
        EXPECT_EQ(picrect, c.picture) << c.align;
        EXPECT_EQ(textrect, c.text) << c.align;

        // The blue dot sits at (1, 1) of the picture, so it shows exactly where the picture was
        // drawn. When pressed it is looked for at (2, 2).
        EXPECT_EQ(colorAt(c.at + QPoint(1, 1)), blue) << c.align;
        EXPECT_EQ(colorAt(c.at), b.color_bk_out) << "the key colour is transparent";
        EXPECT_EQ(colorAt(c.at + QPoint(side / 2, side / 2)), red);
        widgets::screenshot(host, QString("pub_u_button-align%1").arg(c.align));
        moveTo({30, 12});
        press({30, 12});
        EXPECT_EQ(colorAt(c.at + QPoint(2, 2)), blue) << "pressed, one pixel right and down";
        widgets::screenshot(host, QString("pub_u_button-align%1-pressed").arg(c.align));
        // Released before the windows go, so that no held mouse button runs into the next
        // alignment.
        release({30, 12});
        widgets::destroyWindows();
    }
}

TEST_F(PictureButton, aClickCountsOncePressedAndReleasedOverIt)
{
    pub_u_button &b = make({75, 24});
    moveTo({30, 12});
    press({30, 12});
    release({30, 12});
    // A click may reach its handler only through the event queue, so posted events are run before
    // the count is read.
    events::runPosted();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b.isHot()) << "no button is current after a release";
    EXPECT_TRUE(b.hasFocus());

    // The release above left the button not hot although the pointer never moved away. A press
    // must therefore work without a pointer move before it.
    widgets::click(&b, QPoint(30, 12));
    widgets::click(&b, QPoint(30, 12));
    EXPECT_EQ(clicks, 3) << "a second click without moving counts too";

    widgets::doubleClick(&b, QPoint(30, 12));
    EXPECT_EQ(clicks, 4) << "a double click counts once";

    press({30, 12});
    moveTo({200, 100});
    EXPECT_FALSE(b.isPushedDown());
    // Row 2 is the first one below the two lines of the frame, so it shows the plain background.
    EXPECT_EQ(colorAt({30, 2}), b.color_bk_out) << "normal from the moment the pointer leaves";
    release({200, 100});
    events::runPosted();
    EXPECT_EQ(clicks, 4) << "released elsewhere";

    // Leaving only suspends the press. Coming back with the mouse button still held restores it,
    // and the release then counts.
    press({30, 12});
    moveTo({200, 100});
    moveTo({30, 12});
    EXPECT_TRUE(b.isPushedDown()) << "pressed again on coming back";
    release({30, 12});
    events::runPosted();
    EXPECT_EQ(clicks, 5);
}

TEST_F(PictureButton, disabledItIgnoresClicksAndSaysSo)
{
    const QString file = picture("d.bmp", 16);
    pub_u_button &b = make({75, 24}, [&](pub_u_button &b) {
        b.is_bitmap = file;
        b.disablefontcolor = green;
    });
    b.of_setenabled(false);
    EXPECT_FALSE(b.of_enabled());
    widgets::click(&b, QPoint(30, 12));
    EXPECT_EQ(clicks, 0);
    // The search starts at x = 17, right of the picture's strip, so only the caption can supply
    // the green.
    EXPECT_TRUE(showsColor({17, 0, 58, 24}, green)) << "the caption in the disabled colour";
    // (12, 12) is the middle of the 16-pixel picture drawn from (4, 4), which is red while the
    // button is enabled.
    EXPECT_NE(colorAt({12, 12}), red) << "the picture greyed";
    widgets::screenshot(host, "pub_u_button-disabled");

    b.of_setenabled(true);
    EXPECT_TRUE(b.of_enabled());
    // The count goes to 1 and not 2: the click made while disabled was dropped, not saved up.
    widgets::click(&b, QPoint(30, 12));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PictureButton, paintsTheFaceOfEachState)
{
    pub_u_button &b = make({80, 24}, [](pub_u_button &b) {
        // Set to blue only to show that the value does not survive set-up; it is read back as
        // white below.
        b.bordercolor = blue;
        b.color_bk_in = colors::rgb(250, 240, 200);
        b.color_bk_down = colors::rgb(200, 220, 250);
        b.moveinfontcolor = red;
    });
    const QImage normal = face();
    constexpr ColorCode grey = colors::rgb(192, 192, 192);
    // The outer line is grey on all sides. The white line inside it runs along the top and left
    // only, so (78, 22), inside the bottom right corner, already has the background colour.
    for (const QPoint &at : {QPoint(0, 0), QPoint(40, 0), QPoint(40, 23), QPoint(0, 12), QPoint(79, 12)})
        EXPECT_EQ(colorAt(normal, at), grey);
    for (const QPoint &at : {QPoint(1, 1), QPoint(78, 1), QPoint(1, 22)})
        EXPECT_EQ(colorAt(normal, at), colors::white);
    EXPECT_EQ(colorAt(normal, {78, 22}), b.color_bk_out);
    EXPECT_EQ(b.bordercolor, colors::white) << "the frame's inner line is always white";

    moveTo({60, 12});
    ASSERT_TRUE(b.isHot());
    // (6, 6) lies inside the edges and the focus rectangle and clear of the caption, so it shows
    // the face colour alone.
    EXPECT_EQ(colorAt({6, 6}), b.color_bk_in);
    EXPECT_EQ(colorAt({0, 0}), edges::highlight) << "a raised inner edge";
    EXPECT_EQ(colorAt({79, 23}), edges::shadow);
    EXPECT_TRUE(showsColor({0, 0, 80, 24}, red)) << "the caption in the mouse-over colour";

    press({60, 12});
    EXPECT_EQ(colorAt({6, 6}), b.color_bk_down);
    // Light and shadow change places between hot and pressed: the top left corner goes from
    // highlight to shadow, the bottom right the other way.
    EXPECT_EQ(colorAt({0, 0}), edges::shadow) << "a sunken outer edge";
    EXPECT_EQ(colorAt({79, 23}), edges::highlight);
    release({60, 12});

    b.pic_align = pub_u_button::PictureOver;
    // The release left the button not hot with the pointer still at (60, 12). Going by way of
    // another point makes sure that a real move arrives.
    moveTo({61, 12});
    moveTo({60, 12});
    EXPECT_EQ(colorAt({6, 6}), b.color_bk_out);
    EXPECT_EQ(colorAt({0, 0}), b.color_bk_out) << "no edge over the whole button";

    b.border = false;
    moveTo({200, 100});
    EXPECT_EQ(colorAt({0, 0}), b.color_bk_out);

    pub_u_button &inherits = make({80, 24}, [](pub_u_button &b) { b.parentcolor = true; });
    // With parentcolor the window's background is copied into color_bk_out itself, so the field
    // and the painted face agree.
    EXPECT_EQ(inherits.color_bk_out, colors::fromColor(host->palette().color(QPalette::Window)));
    EXPECT_EQ(colorAt({6, 6}), inherits.color_bk_out);
}

TEST_F(PictureButton, aFocusRectangleFourPixelsInside)
{
    pub_u_button &b = make({75, 24});
    widgets::focus(&b);
    const QImage focused = face();
    // The rectangle's corners for 75 by 24 are (4, 4) and (75 - 1 - 4, 24 - 1 - 4) = (70, 19). The
    // points one pixel further out, at x = 3 and x = 71, must stay background.
    EXPECT_EQ(colorAt(focused, {4, 4}), b.fontcolor);
    EXPECT_EQ(colorAt(focused, {70, 19}), b.fontcolor);
    EXPECT_EQ(colorAt(focused, {4, 18}), b.fontcolor);
    EXPECT_EQ(colorAt(focused, {3, 4}), b.color_bk_out);
    EXPECT_EQ(colorAt(focused, {71, 19}), b.color_bk_out);

    // The rectangle needs both the focus and the flag: first the button has the focus without the
    // flag, then the flag without the focus.
    b.havefocusrect = false;
    b.update();
    EXPECT_EQ(colorAt({4, 4}), b.color_bk_out);
    widgets::focus(edit);
    b.havefocusrect = true;
    EXPECT_EQ(colorAt({4, 4}), b.color_bk_out);
}

TEST_F(PictureButton, spaceAndEnterPressItLikeTheMouse)
{
    pub_u_button &b = make({75, 24});
    widgets::focus(&b);
    // The key goes down and up in separate steps so that the pressed state between them can be
    // seen; the click is counted after the release.
    QTest::keyPress(host->windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(b.isPushedDown());
    QTest::keyRelease(host->windowHandle(), Qt::Key_Space);
    EXPECT_FALSE(b.isPushedDown());
    events::runPosted();
    EXPECT_EQ(clicks, 1);

    widgets::press(Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(b.isPushedDown());
}

TEST_F(PictureButton, keepsOneTipToolHoweverOftenThePointerMoves)
{
    pub_u_button &b = make({75, 24}, [](pub_u_button &b) { b.is_tooltip = "查找货品"; });
    for (int i = 0; i < 1000; ++i)
        b.ue_mousemove({}, i % 70, 12);
    EXPECT_EQ(b.tooltip.toolCount(), 1);
    EXPECT_EQ(b.tooltipId(), 1);
    ASSERT_TRUE(b.tooltip.window());
    EXPECT_EQ(b.tooltip.window()->style(), TipWindow::Style::Balloon);

    // Both fields are changed after the tool exists. The new text is shown on the next move,
    // whereas the style stays as it was registered.
    b.is_tooltip = "新的提示";
    b.tooltiptype = pub_u_button::PlainTooltip;
    moveTo({20, 12});
    moveTo({21, 12});
    widgets::settle();
    EXPECT_EQ(b.tooltip.window()->shownText(), "新的提示");
    EXPECT_EQ(b.tooltip.window()->style(), TipWindow::Style::Balloon) << "chosen at the first registration";
    widgets::screenshot(host, "pub_u_button-tip");
    moveTo({200, 100});
    EXPECT_EQ(b.tooltip.window()->shownTool(), 0);

    pub_u_button &silent = make({75, 24}, [](pub_u_button &b) {
        b.is_tooltip = "不显示";
        b.tooltiptype = pub_u_button::NoTooltip;
    });
    moveTo({20, 12});
    // Without a tip type no tip window is created at all, even though a text is set.
    EXPECT_EQ(silent.tooltip.window(), nullptr);
}

TEST_F(PictureButton, pointerBoundsAreExclusiveRightAndInclusiveBelow)
{
    pub_u_button &b = make({75, 24}, [](pub_u_button &b) { b.tooltiptype = pub_u_button::NoTooltip; });
    // For 75 by 24, y = 24 is one past the last row and still counts as inside, while x = 75 is
    // outside.
    b.ue_mousemove({}, 10, 24);
    EXPECT_TRUE(b.isHot());
    b.ue_mousemove({}, 75, 10);
    EXPECT_FALSE(b.isHot());

    // No press came first: the held mouse button reported with the move is enough to push the
    // button down, and the release then counts as a click.
    b.ue_mousemove(Qt::LeftButton, 10, 10);
    EXPECT_TRUE(b.isPushedDown()) << "entered with the button held from elsewhere";
    b.ue_lbuttonup();
    events::runPosted();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PictureButton, picturesByNameKindAndSize)
{
    const QString bmp = picture("Plain.Bmp", 16);
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixelColor(10, 10, Qt::blue);
    ASSERT_TRUE(icon.save(folder.path("own.ICO"), "ICO"));
    ASSERT_TRUE(icon.save(folder.path("pic.icons.png"), "PNG"));
    ASSERT_TRUE(icon.save(folder.path("pic.png"), "PNG"));

    struct Case {
        QString name;
        int size;
        QSize expected; // empty: no picture
    };
    // Upper and lower case in the extension make no difference. pic.icons.png loads and pic.png
    // does not, so .ico may stand anywhere in the name. Size 0 keeps the file's own 32 pixels,
    // other sizes scale. A name ending in ! is looked up among the stock pictures, and an unknown
    // one gives an empty image.
    const Case cases[] = {
        {folder.path("own.ICO"), 24, {24, 24}},
        {bmp, 24, {24, 24}},
        {folder.path("pic.icons.png"), 0, {32, 32}},
        {folder.path("pic.png"), 16, {}},
        {"", 16, {}},
        {"save!", 16, {16, 16}},
        {"nosuchpicture!", 16, {}},
        {folder.path("missing.ico"), 16, {}},
    };
    for (const Case &c : cases) {
        const QImage loaded = pub_u_button::of_geticonhandle(c.name, c.size);
        EXPECT_EQ(loaded.isNull() ? QSize() : loaded.size(), c.expected) << qPrintable(c.name);
    }

    const QImage masked = pub_u_button::of_geticonhandle(bmp, 24);
    // Scaling from 16 to 24 moves the red block from 4 to 11 out to about 6 to 17. (12, 12) is
    // therefore well inside it, and (23, 12) in the white margin.
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0) << "every pixel of the top-left colour is transparent";
    EXPECT_EQ(qAlpha(masked.pixel(23, 12)), 0);
    EXPECT_EQ(masked.pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(pub_u_button::of_getmaskcolor(QImage(bmp)), qint64(colors::white));
    EXPECT_EQ(pub_u_button::of_getmaskcolor(QImage()), -1);
    EXPECT_EQ(qAlpha(pub_u_button::of_geticonhandle(folder.path("own.ICO"), 32).pixel(0, 0)), 0)
        << "a file's own transparency stays";

    // Starts at a value of its own so that an untouched kind can be recognised. An empty name
    // gives -1 and leaves it alone; an unknown name gives 0.
    int kind = 7;
    EXPECT_EQ(pub_u_button::of_getstockicon("", kind), -1);
    EXPECT_EQ(kind, 7);
    EXPECT_GT(pub_u_button::of_getstockicon("Save!", kind), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(pub_u_button::of_getstockicon("nosuchpicture!", kind), 0);

    pub_u_button &stock = make({75, 24}, [](pub_u_button &b) {
        b.is_bitmap = "Save!";
        b.setText("保存");
    });
    ASSERT_TRUE(stock.hasPicture());
    int drawn = 0;
    const QImage shown = face();
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 20; ++x)
            drawn += colorAt(shown, {x, y}) != stock.color_bk_out;
    // The exact look depends on the theme, so it is enough that more than 64 of the 256 pixels
    // differ from the background.
    EXPECT_GT(drawn, 16 * 16 / 4) << "the theme's picture in the picture's place";
    widgets::screenshot(host, "pub_u_button-stock");
}

TEST_F(PictureButton, setUpTakesThePictureFromIsBitmapAndASizeChangeLoadsItAgain)
{
    pub_u_button &bare = make({75, 24});
    EXPECT_FALSE(bare.hasPicture()) << "the initial find.ico is replaced by the empty is_bitmap";

    const QString small = picture("small.bmp", 16);
    pub_u_button &b = make({75, 24}, [&](pub_u_button &b) { b.is_bitmap = small; });
    ASSERT_TRUE(b.hasPicture());
    const QString background = picture("back.bmp", 30, blue);
    // Puts the new file in as background straight away and records its name as the normal picture.
    // The resize then loads everything by name again: the picture comes from that name, and the
    // background goes because bkbmpname is empty.
    b.of_setbitmap(background);
    EXPECT_EQ(b.normalpicname, background);
    EXPECT_TRUE(b.hasBackgroundBitmap());
    b.resize(75, 40);
    widgets::settle();
    EXPECT_EQ(b.pictureSize(), 32);
    EXPECT_FALSE(b.hasBackgroundBitmap()) << "bkbmpname is not set";
    EXPECT_EQ(colorAt({4 + 12, 4 + 12}), red) << "the new name's picture at the new size";
}

TEST_F(PictureButton, aBackgroundBitmapRepeatsToCoverTheButton)
{
    // Column 0 of the bitmap is green and column 1 red, the rest blue; row 0 is white.
    const auto bitmap = [&](const QString &name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colors::toColor(blue));
        QPainter painter(&image);
        painter.fillRect(0, 0, 1, size.height(), colors::toColor(green));
        painter.fillRect(1, 0, 1, size.height(), colors::toColor(red));
        painter.fillRect(0, 0, size.width(), 1, Qt::white);
        // The painter must be finished with the image before it is saved.
        painter.end();
        EXPECT_TRUE(image.save(folder.path(name)));
        return folder.path(name);
    };
    const QString narrow = bitmap("narrow.bmp", {30, 40});
    pub_u_button &b = make({100, 30}, [&](pub_u_button &b) {
        b.bkbmpname = narrow;
        b.border = false;
        // An empty caption keeps text strokes off the sampled pixels.
        b.setText("");
    });
    ASSERT_EQ(b.backgroundSize(), QSize(30, 40));
    const QImage normal = face();
    // Copies 30 wide stand side by side, so the green column 0 returns at 0, 30, 60 and 90.
    for (const int x : {0, 30, 60, 90})
        EXPECT_EQ(colorAt(normal, {x, 10}), green) << x;
    moveTo({50, 15});
    press({50, 15});
    const QImage pressed = face();
    // Column 1 at 29, 58 and 87 means copies starting at 28, 57 and 86: the step is 29 when
    // pressed, one less than the bitmap's width.
    for (const int x : {29, 58, 87})
        EXPECT_EQ(colorAt(pressed, {x, 10}), red) << "pressed, one column further left: " << x;
    release({50, 15});

    const QString low = bitmap("low.bmp", {200, 10});
    pub_u_button &tiled = make({100, 30}, [&](pub_u_button &b) {
        b.bkbmpname = low;
        b.border = false;
        b.setText("");
    });
    const QImage rows = face();
    EXPECT_EQ(colorAt(rows, {50, 0}), colors::white);
    // Copies ten rows high set nine apart would begin at these rows. Blue there shows that the
    // white row 0 is not repeated.
    for (const int y : {9, 18, 27})
        EXPECT_EQ(colorAt(rows, {50, y}), blue) << "the first row shows at the top only: " << y;
    // Row 29 is the last one, so the copies reach the bottom of the button.
    EXPECT_EQ(colorAt(rows, {0, 29}), green);
    EXPECT_FALSE(tiled.hasPicture());

    pub_u_button &missing = make({100, 30}, [&](pub_u_button &b) { b.bkbmpname = folder.path("none.bmp"); });
    EXPECT_FALSE(missing.hasBackgroundBitmap());
    EXPECT_EQ(colorAt({6, 6}), missing.color_bk_out);
}
