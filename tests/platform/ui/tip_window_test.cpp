#include "platform/ui/tip_window.h"

#include "support/widgets.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class TipAreas : public testing::Test
{
protected:
    void SetUp() override
    {
        TipWindow::setDelay(0);
        host.resize(200, 100);
        widgets::show(&host);
    }
    void TearDown() override { TipWindow::setDelay(700); }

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
    delete child;
    EXPECT_EQ(tips.count(), 1);

    EXPECT_EQ(tips.showAt(own, host.mapToGlobal(QPoint(5, 5))), 1);
    EXPECT_TRUE(tips.popup()->isVisible());
    tips.remove(own);
    EXPECT_EQ(tips.shownTool(), 0);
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
    balloon.setText(id, "新的气球提示");
    EXPECT_EQ(balloon.popup()->geometry().topLeft(), shown.topLeft());
}

} // namespace
