/*
 * Checks the tip window that shows a text for areas of a widget, as a plain tip and as a balloon.
 * Most tests feed it made-up mouse events through relay() and then ask which tool is shown, where
 * 0 stands for none. The last one needs real pixels: a side program puts a balloon over a window
 * of one colour on a virtual display and prints its place and colour, and the test compares these
 * with the screen.
 */
#include "platform/ui/tip_window.h"

#include "support/side_program.h"
#include "support/widgets.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

#include <iostream>

namespace {

class TipAreas : public testing::Test
{
protected:
    void SetUp() override
    {
        // The delay is static and so shared by all tip windows. At 0 a tip comes up within
        // settle(), and TearDown() sets it to 700 for the tests that follow.
        TipWindow::setDelay(0);
        host.resize(200, 100);
        widgets::show(&host);
    }
    void TearDown() override { TipWindow::setDelay(700); }

    // Hands the move straight to the tips with both its local and its global place; the real
    // pointer stays where it is.
    void moveTo(TipWindow &tips, const QPoint &at)
    {
        QMouseEvent move(QEvent::MouseMove, at, host.mapToGlobal(at), Qt::NoButton, {}, {});
        tips.relay(&host, move);
        widgets::settle();
    }

    QWidget host;
};

TEST_F(TipAreas, aRestingPointerShowsTheToolUnderItUntilItLeavesOrPresses)
{
    TipWindow tips;
    const int left = tips.add(&host, {0, 0, 100, 100}, "左边");
    const int right = tips.add(&host, {100, 0, 100, 100}, "右边 & <b>粗</b>");
    // Handles count from 1, which keeps 0 free for "no tool" in shownTool() and for a refused
    // add().
    EXPECT_EQ(std::pair(left, right), std::pair(1, 2));

    moveTo(tips, {10, 10});
    EXPECT_EQ(tips.shownText(), "左边");
    moveTo(tips, {150, 10});
    EXPECT_EQ(tips.shownTool(), right);
    EXPECT_EQ(tips.shownText(), "右边 & <b>粗</b>"); // plain text, as the database holds it

    QMouseEvent press(QEvent::MouseButtonPress, {150, 10}, host.mapToGlobal(QPoint(150, 10)), Qt::LeftButton,
                      Qt::LeftButton, {});
    tips.relay(&host, press);
    EXPECT_EQ(tips.shownTool(), 0);

    moveTo(tips, {150, 10});
    // The area now covers only the lower half, from y = 50, so the same point at y = 10 lies
    // outside it.
    tips.setArea(right, {100, 50, 100, 50});
    moveTo(tips, {150, 10});
    EXPECT_EQ(tips.shownTool(), 0) << "the area moved away from the pointer";
}

TEST_F(TipAreas, toolsOfADestroyedWidgetDoNotCountAndRemovedOnesHide)
{
    TipWindow tips;
    auto *child = new QWidget(&host);
    tips.add(child, {0, 0, 10, 10}, "子");
    const int own = tips.add(&host, {0, 0, 10, 10}, "主");
    EXPECT_EQ(tips.count(), 2);
    // The tool goes with its widget, without a call to remove().
    delete child;
    EXPECT_EQ(tips.count(), 1);

    EXPECT_EQ(tips.showAt(own, host.mapToGlobal(QPoint(5, 5))), 1);
    EXPECT_TRUE(tips.popup()->isVisible());
    tips.remove(own);
    EXPECT_EQ(tips.shownTool(), 0);
    // A removed handle gives -1, where the call above gave 1 for a tool that could be shown.
    EXPECT_EQ(tips.showAt(own, {}), -1);
    EXPECT_EQ(tips.add(nullptr, {}, "无"), 0);
}

TEST_F(TipAreas, aBalloonPointsItsStemAtThePlaceGiven)
{
    TipWindow balloon(TipWindow::Style::Balloon);
    const int id = balloon.add(&host, {0, 0, 200, 100}, "气球提示");
    const QPoint at = host.mapToGlobal(QPoint(50, 50));
    balloon.showAt(id, at);
    const QRect shown = balloon.popup()->geometry();
    // The place given falls within the popup's height, since the stem reaches to it. The next test
    // asks the opposite of a balloon that follows the pointer.
    EXPECT_LE(shown.top(), at.y());
    EXPECT_GT(shown.bottom(), at.y());
    EXPECT_GT(shown.width(), balloon.popup()->fontMetrics().horizontalAdvance("气球提示"));
    widgets::screenshot(balloon.popup(), "tip_balloon");
}

TEST_F(TipAreas, aBalloonForThePointerStaysClearOfItAndOfANewText)
{
    TipWindow balloon(TipWindow::Style::Balloon);
    const int id = balloon.add(&host, {0, 0, 200, 100}, "气球提示");
    moveTo(balloon, {50, 50});
    ASSERT_EQ(balloon.shownTool(), id);
    const QRect shown = balloon.popup()->geometry();
    EXPECT_GT(shown.top(), host.mapToGlobal(QPoint(50, 50)).y())
        << "it would take the pointer from the widget";
    // A new text may change the size, but the top left corner must not move while the balloon is
    // up.
    balloon.setText(id, "新的气球提示");
    EXPECT_EQ(balloon.popup()->geometry().topLeft(), shown.topLeft());
}

// Shows a balloon over the middle of a window of one colour, and tells where the balloon is and what colour
// its body has.
const QColor below(0x30, 0x60, 0xc0);

// The test below starts this by its name, so the two strings must be the same.
const SideProgram::Entry balloonOverAWindow("balloon over a window", [] {
    QWidget window;
    window.setWindowTitle("下面的窗口");
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, below);
    window.setPalette(colours);
    window.setAutoFillBackground(true);
    window.setGeometry(300, 150, 600, 400);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return EXIT_FAILURE;

    TipWindow balloon(TipWindow::Style::Balloon);
    const int id = balloon.add(&window, window.rect(), "气球提示：金额");
    balloon.showAt(id, window.mapToGlobal(window.rect().center()));
    if (!QTest::qWaitForWindowExposed(balloon.popup()))
        return EXIT_FAILURE;
    const QRect place = balloon.popup()->geometry();
    // Two pixels in from the left edge and half way down is inside the body, clear of the corners.
    // The test looks at the same spot on the screen.
    const QRgb body = balloon.popup()->grab().toImage().pixel(2, place.height() / 2);
    // The mask drops the alpha bits, so that the number can be compared with a screen pixel.
    // std::endl flushes the line, which the test waits for while this program runs on.
    std::cout << "balloon " << place.x() << ' ' << place.y() << ' ' << place.width() << ' ' << place.height()
              << ' ' << (body & RGB_MASK) << std::endl;
    return QApplication::exec(); // until it has been looked at
});

TEST(TipBalloonOnX, besideTheBalloonADesktopThatDoesNotComposeShowsTheWindowBelow)
{
    const VirtualDisplay display(VirtualDisplay::Desktop::Openbox);
    SideProgram side("balloon over a window", display);
    const QStringList told = side.await("balloon");
    // The word itself, four numbers for the place and one for the colour.
    ASSERT_EQ(told.size(), 6) << "the other side ended";
    const QRect place(told[1].toInt(), told[2].toInt(), told[3].toInt(), told[4].toInt());
    const QRgb body = told[5].toUInt();

    const QImage &screen = display.screen();
    const auto colourAt = [&](const QPoint &point) { return screen.pixel(point) & RGB_MASK; };
    const QRgb window = below.rgb() & RGB_MASK;
    const QPoint inBody(place.left() + 2, place.center().y());
    // Both colours are waited for, since a window that is exposed need not have been drawn on the
    // screen yet.
    ASSERT_TRUE(VirtualDisplay::waitUntil([&] {
        return colourAt(inBody) == body && colourAt(place.topLeft() - QPoint(5, 5)) == window;
    })) << "neither the balloon nor the window below it is shown";
    // Without a compositor a translucent corner cannot be blended with what lies beneath, so the
    // corners have the window's colour only if they are cut out of the popup's shape.
    for (const QPoint &outside : {place.topLeft(), place.topRight(), place.bottomLeft(), place.bottomRight()})
        EXPECT_EQ(colourAt(outside), window) << "at " << outside.x() << ", " << outside.y();

    if (const QString folder = qEnvironmentVariable("TABREL_SHOTS"); !folder.isEmpty())
        screen.copy(place.adjusted(-60, -40, 60, 40)).save(folder + "/tip_balloon_without_compositor.png");
}

} // namespace
